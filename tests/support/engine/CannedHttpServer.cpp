/*
 * Serves HTTP on a loopback port from one background thread, one connection at a time. A test
 * queues answers, and the thread reads a request, records it and takes the next answer from the
 * front of the queue. m_mutex guards the queue and the recorded requests, which both threads use.
 * An entry without a value keeps the client waiting, while an empty queue gives a 404.
 */
#include "tests/support/engine/CannedHttpServer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <sys/socket.h>

#include <sstream>
#include <stdexcept>

namespace Tests {
namespace {

std::string UrlOfPort(int port) { return fmt::format("http://127.0.0.1:{}/", port); }

std::string FormatAnswer(int status, const std::string& body, const std::vector<std::string>& headers) {
    std::string head =
        fmt::format("HTTP/1.1 {} Canned\r\nConnection: close\r\nContent-Length: {}\r\n", status, body.size());
    for (const std::string& header : headers) head += header + "\r\n";
    return head + "\r\n" + body;
}

// False means that the client closed the connection, the read failed or the receive timeout
// passed.
bool ReadMore(int socket, std::string& bytes) {
    char buffer[4096];
    const ssize_t size = recv(socket, buffer, sizeof buffer, 0);
    if (size > 0) bytes.append(buffer, static_cast<size_t>(size));
    return size > 0;
}

CannedHttpServer::Request ParseHead(const std::string& head) {
    CannedHttpServer::Request request;
    std::istringstream lines(head);
    std::string name, value;
    lines >> request.method >> request.target >> value;
    // For "Host: x" the name is read up to the colon and the value up to the carriage return, then
    // one leading space is dropped. std::ws skips the line feed, and after the last header it runs
    // into the end of the text, which stops the loop.
    while (std::getline(lines >> std::ws, name, ':') && std::getline(lines, value, '\r'))
        request.headers.Set(name, value.substr(value.starts_with(' ') ? 1 : 0));
    return request;
}

std::optional<CannedHttpServer::Request> ReadRequest(int socket) {
    constexpr std::string_view kEndOfHead = "\r\n\r\n";
    std::string bytes;
    while (bytes.find(kEndOfHead) == std::string::npos)
        if (!ReadMore(socket, bytes)) return std::nullopt;

    const size_t headSize = bytes.find(kEndOfHead) + kEndOfHead.size();
    CannedHttpServer::Request request = ParseHead(bytes.substr(0, headSize));
    // Reads don't stop at the end of the head, so the first part of the body may already be here.
    request.body = bytes.substr(headSize);
    while (request.body.size() < std::stoul(request.headers.Find("Content-Length").value_or("0")))
        if (!ReadMore(socket, request.body)) return std::nullopt;
    return request;
}

}  // namespace

// The port is left 0, so the system picks a free one at bind, and getsockname then tells which.
LoopbackSocket::LoopbackSocket(int type) : socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(socket.Get(), generic, size) != 0 || getsockname(socket.Get(), generic, &size) != 0)
        throw std::runtime_error("Cannot bind a loopback socket");
    port = ntohs(address.sin_port);
}

std::vector<std::string> CannedHttpServer::Request::HeaderNames() const {
    std::vector<std::string> names;
    for (const auto& header : headers) names.push_back(header.first);
    return names;
}

CannedHttpServer::CannedHttpServer() : m_listener(SOCK_STREAM) {
    // Listening starts before the thread does, so a client that connects early waits in the
    // backlog.
    listen(m_listener.socket.Get(), SOMAXCONN);
    m_thread = std::jthread([this] { Serve(); });
}

// The shutdown makes the blocked accept4 fail, which ends Serve. m_thread is declared last, so it
// is joined before the members it uses are destroyed.
CannedHttpServer::~CannedHttpServer() { shutdown(m_listener.socket.Get(), SHUT_RDWR); }

std::string CannedHttpServer::Url() const { return UrlOfPort(m_listener.port); }

std::string CannedHttpServer::DeadUrl() {
    // Bound but not listening, so that nobody else can take the port.
    static const LoopbackSocket deaf(SOCK_STREAM);
    return UrlOfPort(deaf.port);
}

void CannedHttpServer::Answer(int status, const std::string& body, const std::vector<std::string>& headers) {
    AnswerWithBytes(FormatAnswer(status, body, headers));
}

void CannedHttpServer::AnswerWithBytes(std::string bytes) {
    const std::scoped_lock lock(m_mutex);
    m_answers.emplace_back(std::move(bytes));
}

void CannedHttpServer::NeverAnswer() {
    const std::scoped_lock lock(m_mutex);
    // An optional without a value; an empty string would instead send no bytes and close the
    // connection.
    m_answers.emplace_back();
}

std::vector<CannedHttpServer::Request> CannedHttpServer::Requests() const {
    const std::scoped_lock lock(m_mutex);
    return m_requests;
}

void CannedHttpServer::Serve() {
    // Holds the unanswered connections open until Serve ends, as closing one would end its
    // client's wait.
    std::vector<Engine::FileDescriptor> leftWaiting;
    while (Engine::FileDescriptor client{accept4(m_listener.socket.Get(), nullptr, nullptr, SOCK_CLOEXEC)}) {
        // A client that is abandoned half way through its request must not hold up the end of the test.
        const timeval patience{.tv_sec = 5, .tv_usec = 0};
        setsockopt(client.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::optional<Request> request = ReadRequest(client.Get());
        if (!request) continue;
        if (const std::optional<std::string> answer = TakeAnswer(std::move(*request)))
            send(client.Get(), answer->data(), answer->size(), MSG_NOSIGNAL);
        else
            leftWaiting.push_back(std::move(client));
    }
}

std::optional<std::string> CannedHttpServer::TakeAnswer(Request request) {
    const std::scoped_lock lock(m_mutex);
    // Recorded before the answer goes out, so whoever has the answer finds its request in
    // Requests().
    m_requests.push_back(std::move(request));
    if (m_answers.empty()) return FormatAnswer(404, "", {});
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

}  // namespace Tests
