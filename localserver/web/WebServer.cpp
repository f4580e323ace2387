#include "localserver/web/WebServer.h"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <list>
#include <set>

#include <sys/resource.h>

namespace Brim::LocalServer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using WireRequest = http::request<http::string_body>;

constexpr size_t kMaxSocketMessageBytes = size_t{64} << 10;
constexpr std::chrono::milliseconds kTickInterval{20};
/// A connection that brings no whole request in this time is closed, as is one that does not take its answer.
constexpr std::chrono::seconds kIdleTimeout{10};
/// After a failed accept, most likely for want of file descriptors, before the next.
constexpr std::chrono::milliseconds kAcceptPause{50};
/// Descriptors kept back from connections, for the store, the logs and the server's own files.
constexpr rlim_t kReservedDescriptors = 48;
constexpr size_t kMostConnectionsEver = 1024;

/// The connections that wait for a request, oldest first. When there are too many open, the one that has waited
/// longest is closed to make room: a crowd of silent connections must not shut out the client that speaks.
class Connections {
public:
    using Entry = std::list<beast::tcp_stream*>::iterator;

    Connections() {
        rlimit limit{};
        const rlim_t descriptors = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
        m_most = descriptors == RLIM_INFINITY || descriptors > kMostConnectionsEver + kReservedDescriptors
                     ? kMostConnectionsEver
                     : std::max<size_t>(4, descriptors > kReservedDescriptors ? descriptors - kReservedDescriptors : 0);
    }

    /// Counts the connection as open until `Closed`.
    void Opened() {
        if (++m_open > m_most) CloseLongestWaiting();
    }
    void Closed() { --m_open; }

    Entry StartWaiting(beast::tcp_stream* stream) { return m_waiting.insert(m_waiting.end(), stream); }
    void StopWaiting(Entry entry) { m_waiting.erase(entry); }

    /// A connection whose request has arrived but is not read yet is speaking, not waiting: the silent go first.
    void CloseLongestWaiting() {
        if (m_waiting.empty()) return;
        auto victim = std::ranges::find_if(m_waiting, [](beast::tcp_stream* stream) {
            beast::error_code error;
            return stream->socket().available(error) == 0 || error;
        });
        if (victim == m_waiting.end()) victim = m_waiting.begin();
        beast::tcp_stream* longest = *victim;
        m_waiting.erase(victim);
        longest->close();
        m_closedEarly.insert(longest);
    }
    /// Whether the connection was closed to make room, which its wait then reports.
    bool WasClosedEarly(beast::tcp_stream* stream) { return m_closedEarly.erase(stream) > 0; }

private:
    size_t m_most = kMostConnectionsEver;
    size_t m_open = 0;
    std::list<beast::tcp_stream*> m_waiting;
    std::set<beast::tcp_stream*> m_closedEarly;
};

/// Makes an operation report into `error` instead of throwing.
auto Into(beast::error_code& error) { return asio::redirect_error(use_awaitable, error); }

// The coroutines below take what outlives them by pointer, so that each call shows what it lends.

HttpRequest FromWire(WireRequest& wire) {
    HttpRequest request;
    request.method = wire.method_string();
    request.SetTarget(wire.target());
    for (const auto& field : wire) request.headers.emplace_back(field.name_string(), field.value());
    request.body = std::move(wire.body());
    return request;
}

template <class Body>
http::response<Body> WireHeader(const HttpResponse& response, bool keepAlive) {
    http::response<Body> wire;
    wire.result(static_cast<unsigned>(response.status));
    wire.set(http::field::content_type, response.contentType);
    for (const auto& [name, value] : response.headers) wire.set(name, value);
    wire.keep_alive(keepAlive);
    return wire;
}

/// The answer to a HEAD request tells the length of the body that a GET would get, and leaves the body out.
awaitable<void> Write(beast::tcp_stream* stream, HttpResponse response, bool keepAlive, bool headOnly = false) {
    stream->expires_after(kIdleTimeout);
    if (headOnly) {
        auto wire = WireHeader<http::empty_body>(response, keepAlive);
        wire.content_length(response.body.size());
        co_await http::async_write(*stream, wire, use_awaitable);
        co_return;
    }
    auto wire = WireHeader<http::string_body>(response, keepAlive);
    wire.body() = std::move(response.body);
    wire.prepare_payload();
    co_await http::async_write(*stream, wire, use_awaitable);
}

/// Closing with input unread would reset the connection, and the peer would never see why it was refused.
awaitable<void> RefuseUnreadable(beast::tcp_stream* stream, beast::error_code reason) {
    const int status = reason == http::error::body_limit ? TOO_LARGE : BAD_REQUEST;
    co_await Write(stream, {status, reason.message(), "text/plain"}, false);
    stream->socket().shutdown(tcp::socket::shutdown_send);
    std::array<char, 4096> discarded{};
    stream->expires_after(kIdleTimeout);
    for (beast::error_code end; !end;) co_await stream->async_read_some(asio::buffer(discarded), Into(end));
}

awaitable<HttpResponse> Ask(IWebSite* site, HttpRequest request, tcp::socket::executor_type executor) {
    struct Pending {
        asio::steady_timer wakeUp;
        std::optional<HttpResponse> response;
    };
    asio::steady_timer never(executor, asio::steady_timer::time_point::max());
    const auto pending = std::make_shared<Pending>(Pending{std::move(never), std::nullopt});

    site->OnRequest(request, [weak = std::weak_ptr(pending)](HttpResponse response) {
        const auto waiting = weak.lock();
        if (!waiting) return;
        waiting->response = std::move(response);
        waiting->wakeUp.cancel();
    });
    std::optional<HttpResponse>& answer = pending->response;
    for (beast::error_code woken; !answer;) co_await pending->wakeUp.async_wait(Into(woken));
    co_return std::move(*answer);
}

class Socket : public ISocket, public std::enable_shared_from_this<Socket> {
public:
    explicit Socket(tcp::socket socket) : m_stream(std::move(socket)) {}

    void Send(std::string text) override { Enqueue(std::move(text)); }
    void Close() override { Enqueue(std::nullopt); }

    awaitable<void> Serve(IWebSite* site, const WireRequest* upgrade, HttpRequest request) {
        m_stream.read_message_max(kMaxSocketMessageBytes);
        // Pings keep an open socket alive, and one that answers none is closed.
        m_stream.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        co_await m_stream.async_accept(*upgrade, use_awaitable);
        site->OnSocketOpened(*this, request);
        beast::error_code error;
        for (beast::flat_buffer buffer; !error; buffer.clear()) {
            co_await m_stream.async_read(buffer, Into(error));
            if (!error && m_stream.got_text()) site->OnSocketText(*this, beast::buffers_to_string(buffer.data()));
        }
        site->OnSocketClosed(*this);
    }

private:
    void Enqueue(std::optional<std::string> text) {
        m_outbox.push_back(std::move(text));
        if (m_outbox.size() == 1) asio::co_spawn(m_stream.get_executor(), Flush(shared_from_this()), asio::detached);
    }

    static awaitable<void> Flush(std::shared_ptr<Socket> self) {
        for (; !self->m_outbox.empty(); self->m_outbox.pop_front()) {
            if (const std::optional<std::string>& text = self->m_outbox.front())
                co_await self->m_stream.async_write(asio::buffer(*text), use_awaitable);
            else
                co_await self->m_stream.async_close(websocket::close_code::normal, use_awaitable);
        }
    }

    websocket::stream<tcp::socket> m_stream;
    std::deque<std::optional<std::string>> m_outbox;  ///< An empty entry is the closing frame.
};

awaitable<void> ServeUpgrade(IWebSite* site, beast::tcp_stream* stream, const WireRequest* wire, HttpRequest request) {
    if (const std::optional<HttpResponse> refusal = site->OnSocketRequest(request)) {
        co_await Write(stream, *refusal, false);
        co_return;
    }
    stream->expires_never();
    const auto webSocket = std::make_shared<Socket>(stream->release_socket());
    co_await webSocket->Serve(site, wire, std::move(request));
}

/// A connection that breaks throws, which ends it and nothing else.
awaitable<void> ServeConnection(IWebSite* site, Connections* connections, tcp::socket socket) {
    socket.set_option(tcp::no_delay(true));
    beast::tcp_stream stream(std::move(socket));
    connections->Opened();
    const struct Counted {
        Connections* connections;
        ~Counted() { connections->Closed(); }
    } counted{connections};

    beast::flat_buffer buffer;
    for (bool keepAlive = true; keepAlive;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(WebServer::kMaxBodyBytes);
        beast::error_code error;
        stream.expires_after(kIdleTimeout);
        const Connections::Entry waiting = connections->StartWaiting(&stream);
        co_await http::async_read(stream, buffer, parser, Into(error));
        if (connections->WasClosedEarly(&stream)) co_return;
        connections->StopWaiting(waiting);
        if (error == http::error::end_of_stream || error == beast::error::timeout) co_return;
        if (error) co_return co_await RefuseUnreadable(&stream, error);
        stream.expires_never();

        WireRequest& wire = parser.get();
        HttpRequest request = FromWire(wire);
        if (websocket::is_upgrade(wire)) co_return co_await ServeUpgrade(site, &stream, &wire, std::move(request));

        HttpResponse response = co_await Ask(site, std::move(request), stream.get_executor());
        if (response.status == NO_ANSWER) co_return;
        keepAlive = wire.keep_alive();
        co_await Write(&stream, std::move(response), keepAlive, wire.method() == http::verb::head);
    }
}

awaitable<void> Accept(IWebSite* site, tcp::acceptor* acceptor, Connections* connections) {
    asio::steady_timer pause(acceptor->get_executor());
    for (beast::error_code error;;) {
        tcp::socket socket = co_await acceptor->async_accept(Into(error));
        if (!error) {
            asio::co_spawn(acceptor->get_executor(), ServeConnection(site, connections, std::move(socket)),
                           asio::detached);
            continue;
        }
        // Out of descriptors, most likely: make room, and try again a little later rather than at once.
        connections->CloseLongestWaiting();
        pause.expires_after(kAcceptPause);
        co_await pause.async_wait(Into(error));
    }
}

awaitable<void> Tick(IWebSite* site, asio::steady_timer timer) {
    for (;; site->OnTick()) {
        timer.expires_after(kTickInterval);
        co_await timer.async_wait(use_awaitable);
    }
}

}  // namespace

struct WebServer::Listener {
    explicit Listener(int port) : acceptor(io, {asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)}) {}

    asio::io_context io;
    tcp::acceptor acceptor;
    asio::signal_set endSignals{io, SIGINT, SIGTERM};
    Connections connections;
};

WebServer::WebServer(int port) : m_listener(std::make_unique<Listener>(port)) {}

WebServer::~WebServer() = default;

std::string WebServer::Authority() const {
    const tcp::endpoint endpoint = m_listener->acceptor.local_endpoint();
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

void WebServer::Run(IWebSite& site) {
    asio::io_context& io = m_listener->io;
    m_listener->endSignals.async_wait([&io](beast::error_code, int) { io.stop(); });
    asio::co_spawn(io, Accept(&site, &m_listener->acceptor, &m_listener->connections), asio::detached);
    asio::co_spawn(io, Tick(&site, asio::steady_timer(io)), asio::detached);
    io.run();
}

}  // namespace Brim::LocalServer
