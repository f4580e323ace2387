/*
 * Gets an authorization code out of the system's browser by playing a tiny web server on the
 * loopback interface. SignIn starts a Listener, then opens the service's page with the listener's
 * address as the place to return to. The listener's thread parses the browser's request and stores
 * the answer under a mutex; Step, on the main thread, takes it out and runs the callback. The
 * callback is therefore not touched by the listener's thread. The redirect address and the
 * verifier outlive the listener, because the trade needs them afterwards.
 */
#include "game/app/account/FusionAuth_Editor.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <istream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "framework/core/http/HttpEncoder.h"
#include "framework/core/http/HttpUtils.h"

namespace Brim {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr size_t kVerifierBytes = 32;  ///< 43 characters once encoded, the shortest that is allowed.
// 128 random bits, which make 22 characters once encoded.
constexpr size_t kStateBytes = 16;
// The limit of a connection's buffer. Longer headers make the read fail, and nothing is kept from
// them.
constexpr size_t kLongestRequest = 8192;
// No length is given, so the browser knows the end of the page by the closing of the connection.
constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\n\r\nPlease close this windows and return to the application";

std::string RandomText(size_t bytes) { return Engine::ToBase64Url(Engine::RandomBytes(bytes)); }

}  // namespace

/// Answers every connection with the same page, and keeps the first answer that carries the sign-in's own state.
struct FusionAuth_Editor::Listener {
    explicit Listener(std::string state) : m_state(std::move(state)) {}

    ~Listener() {
        asio::post(m_io, [this] { m_acceptor.close(); });
        // Stopping makes run() return, and the join waits for that: the handlers use this object,
        // so the thread must be gone before the members are. After a failed Start there is no
        // thread to join.
        m_io.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    /// Returns the port, or 0 when none could be had.
    int Start(int port) {
        // First the port asked for, then 0, with which the system picks a free one.
        for (const int candidate : {port, 0}) {
            boost::system::error_code error;
            m_acceptor.open(tcp::v4(), error);
            if (!error)
                m_acceptor.bind({asio::ip::address_v4::loopback(), static_cast<unsigned short>(candidate)}, error);
            if (!error) m_acceptor.listen(10, error);
            if (!error) break;
            // An acceptor that is still open can't be opened again for the second candidate.
            // Closed after the last one, it also tells the check below that both failed.
            m_acceptor.close(error);
        }
        if (!m_acceptor.is_open()) return 0;
        // Must come before the thread starts: run() returns at once when the context has no work.
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
        // Asked of the socket, since candidate 0 doesn't say which port was given.
        return m_acceptor.local_endpoint().port();
    }

    std::optional<Answer> Take() {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_answer, std::nullopt);
    }

private:
    // Shared by the handlers of one exchange, so that socket and buffer last until the final one
    // is done.
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)), request(kLongestRequest) {}
        tcp::socket socket;
        asio::streambuf request;
    };

    void Accept() {
        m_acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !m_acceptor.is_open()) return;
            if (!error) Serve(std::make_shared<Connection>(std::move(socket)));
            // Goes on after a failed connection too, and doesn't wait for the served one to
            // finish.
            Accept();
        });
    }

    void Serve(const std::shared_ptr<Connection>& connection) {
        asio::async_read_until(connection->socket, connection->request, "\r\n\r\n",
                               [this, connection](boost::system::error_code error, size_t) {
                                   if (!error) Keep(RequestLine(connection->request));
                                   // The page is sent whatever the read brought, so a request that
                                   // was not kept gets the same words.
                                   asio::async_write(connection->socket, asio::buffer(kAnswer),
                                                     [connection](boost::system::error_code, size_t) {
                                                         boost::system::error_code ignored;
                                                         connection->socket.shutdown(tcp::socket::shutdown_both,
                                                                                     ignored);
                                                         connection->socket.close(ignored);
                                                     });
                               });
    }

    static std::string RequestLine(asio::streambuf& buffer) {
        std::istream stream(&buffer);
        std::string line;
        std::getline(stream, line);
        return line;
    }

    /// "GET /?code=...&state=... HTTP/1.1". Anything without the sign-in's state comes from elsewhere.
    void Keep(const std::string& requestLine) {
        // In "GET /?code=a&state=b HTTP/1.1" the spaces are at 3 and 20, so the target is the 16
        // characters from 4. A line with fewer than two spaces is dropped.
        const size_t start = requestLine.find(' ');
        const size_t end = requestLine.rfind(' ');
        if (start == std::string::npos || end <= start) return;
        const std::string target = requestLine.substr(start + 1, end - start - 1);
        if (KW::HttpUtils::GetQueryValue(target, "state") != m_state) return;
        const std::scoped_lock lock(m_mutex);
        // The flag stays set after Take has emptied m_answer, so a page that is reloaded can't
        // bring a second answer.
        if (m_isAnswered) return;
        m_isAnswered = true;
        m_answer = Answer{KW::HttpUtils::GetQueryValue(target, "code"), KW::HttpUtils::GetQueryValue(target, "error")};
        // Callers read an empty error as success, so an answer with neither value needs a word of
        // its own.
        if (m_answer->code.empty() && m_answer->error.empty()) m_answer->error = "no_code";
    }

    const std::string m_state;
    asio::io_context m_io;
    tcp::acceptor m_acceptor{m_io};
    std::thread m_thread;
    std::mutex m_mutex;
    std::optional<Answer> m_answer;  ///< Guarded by the mutex, as is the flag.
    bool m_isAnswered = false;
};

FusionAuth_Editor::FusionAuth_Editor() = default;
FusionAuth_Editor::~FusionAuth_Editor() { Shutdown(); }

void FusionAuth_Editor::Init(const std::string& fusionAuthUrl, const std::string& clientId, int localPort) {
    // The paths added later begin with a slash, so those at the end go. A URL of slashes alone
    // ends up empty, which counts as not initialised.
    m_fusionAuthUrl = fusionAuthUrl;
    while (m_fusionAuthUrl.ends_with('/')) m_fusionAuthUrl.pop_back();
    m_clientId = clientId;
    m_localPort = localPort;
}

void FusionAuth_Editor::SignIn(Engine::Callback<Answer> callback) {
    // The earlier sign-in's callback is dropped here, even if no port can be had below.
    CancelSignIn();
    const std::string state = RandomText(kStateBytes);
    m_listener = std::make_unique<Listener>(state);
    const int port = m_listener->Start(m_localPort);
    if (port == 0) {
        m_listener.reset();
        Engine::Log::Warning("No loopback port is free for the sign-in's answer");
        // Runs before SignIn returns, unlike an answer from the browser, which waits for Step.
        callback(Answer{.code = "", .error = "no_port"});
        return;
    }
    m_signInCallback = std::move(callback);
    m_redirectUrl = "http://localhost:" + std::to_string(port) + "/";
    m_codeVerifier = RandomText(kVerifierBytes);
    // The page gets just the hash; the verifier itself stays here until the trade. Challenge and
    // state are base64url text, so they go into the address without encoding.
    const std::string challenge = Engine::ToBase64Url(Engine::Hash(Engine::eHash::SHA256, m_codeVerifier));
    using KW::HttpEncoder::UrlEncode;
    KW::HttpUtils::OpenWebPage(m_fusionAuthUrl + "/oauth2/authorize?client_id=" + UrlEncode(m_clientId) +
                               "&scope=offline_access&response_type=code&redirect_uri=" + UrlEncode(m_redirectUrl) +
                               "&code_challenge=" + challenge + "&code_challenge_method=S256&state=" + state);
}

void FusionAuth_Editor::CancelSignIn() {
    m_listener.reset();
    m_signInCallback = {};
}

void FusionAuth_Editor::SignOut() {
    if (!IsInitialised()) return;
    // Until a first sign-in has had its port there is no redirect address, and the service's root
    // stands in.
    const std::string redirect = m_redirectUrl.empty() ? m_fusionAuthUrl + "/" : m_redirectUrl;
    KW::HttpUtils::OpenWebPage(m_fusionAuthUrl + "/oauth2/logout?client_id=" + KW::HttpEncoder::UrlEncode(m_clientId) +
                               "&post_logout_redirect_uri=" + KW::HttpEncoder::UrlEncode(redirect));
}

void FusionAuth_Editor::Step() {
    if (!m_listener) return;
    const std::optional<Answer> answer = m_listener->Take();
    if (!answer) return;
    // The port closes once the one answer has come.
    m_listener.reset();
    // Moved out before it runs, so that a callback which starts another sign-in doesn't have its
    // new callback wiped.
    if (const Engine::Callback<Answer> callback = std::exchange(m_signInCallback, {})) callback(*answer);
}

void FusionAuth_Editor::Shutdown() { CancelSignIn(); }

}  // namespace Brim
