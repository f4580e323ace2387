#include "engine/net/WebSocket.h"

#include <curl/curl.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <future>
#include <optional>
#include <thread>
#include <variant>

#include "engine/net/BeforeSending.h"
#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// curl is called through the loaded library, so that a program that sends no request of its own never loads it.
BRIM_LOADED_FUNCTION(Curl, curl_free);
BRIM_LOADED_FUNCTION(Curl, curl_url);
BRIM_LOADED_FUNCTION(Curl, curl_url_cleanup);
BRIM_LOADED_FUNCTION(Curl, curl_url_get);
BRIM_LOADED_FUNCTION(Curl, curl_url_set);

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::use_awaitable;

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

constexpr std::chrono::seconds kHandshakeTimeout{10};
constexpr std::chrono::seconds kIdleTimeout{60};  ///< A ping goes out half-way through.
constexpr size_t kMaxMessageBytes = size_t{16} << 20;
/// How long a connection being destroyed lets its operations end. Only a lookup of the address should take any time.
constexpr std::chrono::seconds kDropWait{2};

struct Address {
    bool secure = false;
    std::string host;  ///< An IPv6 address keeps its brackets.
    std::string port;
    std::string target;

    std::string BareHost() const { return host.starts_with('[') ? host.substr(1, host.size() - 2) : host; }
};

Address ParseAddress(const std::string& text) {
    const std::unique_ptr<CURLU, decltype(&::curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    const auto part = [&](CURLUPart which, const char* absent) {
        char* value = nullptr;
        curl_url_get(url.get(), which, &value, 0);
        const std::unique_ptr<char, decltype(&::curl_free)> owner(value, curl_free);
        return std::string(value ? value : absent);
    };

    curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    const std::string scheme = part(CURLUPART_SCHEME, "");
    // The address carries the player's token, so the error leaves it out.
    if (scheme != "ws" && scheme != "wss") throw std::invalid_argument("Malformed WebSocket address");

    const bool secure = scheme == "wss";
    const std::string query = part(CURLUPART_QUERY, "");
    return {secure, part(CURLUPART_HOST, ""), part(CURLUPART_PORT, secure ? "443" : "80"),
            part(CURLUPART_PATH, "/") + (query.empty() ? "" : "?" + query)};
}

}  // namespace

/// Everything but the three requests and the destructor runs on `m_thread`.
class WebSocket::Connection {
public:
    Connection(std::string url, Listener listener) : m_url(std::move(url)), m_listener(std::move(listener)) {}

    /// Every operation under way is ended by closing the socket and then let finish. One merely stopped would be freed
    /// with the context, after the stream, and one the stream had set aside holds the stream's state in a cycle.
    ~Connection() {
        m_dropping = true;
        if (!m_thread.joinable()) return;
        asio::post(m_io, [this] { Abandon(); });
        if (m_ran.get_future().wait_for(kDropWait) == std::future_status::timeout) m_io.stop();
        m_thread.join();
    }

    void RequestConnect() {
        if (m_thread.joinable()) return;
        asio::co_spawn(m_io, Run(), asio::detached);
        m_thread = std::thread([this] {
            m_io.run();
            m_ran.set_value();
        });
    }

    void RequestSend(std::string text) {
        asio::post(m_io, [this, text = std::move(text)]() mutable {
            if (m_open && !m_closing) Enqueue(std::move(text));
        });
    }

    void RequestClose() {
        asio::post(m_io, [this] {
            if (std::exchange(m_closing, true)) return;
            if (m_open) return Enqueue(std::nullopt);
            Abandon();
        });
    }

private:
    asio::awaitable<void> Run() {
        try {
            const Address address = ParseAddress(m_url);
            if (address.secure) m_stream.emplace<SecureStream>(m_io, MakeTlsContext(address));
            co_await std::visit([&]<class Stream>(Stream&) { return Converse<Stream>(address); }, m_stream);
        } catch (const boost::system::system_error& error) {
            Finish(error.code() == websocket::error::closed ? "" : error.code().message());
        } catch (const std::exception& error) {
            Finish(error.what());
        }
    }

    asio::ssl::context& MakeTlsContext(const Address& address) {
        m_tls.emplace(asio::ssl::context::tls_client);
        m_tls->set_default_verify_paths();
        m_tls->set_verify_mode(asio::ssl::verify_peer);
        m_tls->set_verify_callback(asio::ssl::host_name_verification(address.BareHost()));
        return *m_tls;
    }

    /// Ends by throwing, a clean close included. Stream is the kind that `m_stream` holds.
    template <class Stream>
    asio::awaitable<void> Converse(Address address) {
        Stream& stream = std::get<Stream>(m_stream);
        const std::string host = address.BareHost();
        const auto endpoints = co_await m_resolver.async_resolve(host, address.port, use_awaitable);
        if (m_closing) throw boost::system::system_error(asio::error::operation_aborted);

        beast::tcp_stream& tcp = beast::get_lowest_layer(stream);
        tcp.expires_after(kHandshakeTimeout);
        co_await tcp.async_connect(endpoints, use_awaitable);
        tcp.socket().set_option(asio::ip::tcp::no_delay(true));
        if constexpr (std::is_same_v<Stream, SecureStream>) {
            SSL_set_tlsext_host_name(stream.next_layer().native_handle(), host.c_str());
            co_await stream.next_layer().async_handshake(asio::ssl::stream_base::client, use_awaitable);
        }

        tcp.expires_never();
        stream.set_option(websocket::stream_base::timeout{kHandshakeTimeout, kIdleTimeout, true});
        stream.read_message_max(kMaxMessageBytes);
        co_await stream.async_handshake(address.host + ":" + address.port, address.target, use_awaitable);
        m_open = true;
        if (!m_dropping) m_listener.opened();

        for (beast::flat_buffer buffer;; buffer.clear()) {
            co_await stream.async_read(buffer, use_awaitable);
            if (stream.got_text() && !m_dropping) m_listener.received(beast::buffers_to_string(buffer.data()));
        }
    }

    void Finish(const std::string& error) {
        DropSocket();
        if (m_dropping) return;
        if (!error.empty() && !m_closing) m_listener.failed(error);
        if (!std::exchange(m_open, false) && !m_closing) return;

        const uint16_t code = std::visit([](auto& stream) { return stream.reason().code; }, m_stream);
        m_listener.closed(code == websocket::close_code::none ? kNormalClosure : code);
    }

    /// Gives up the attempt or the connection under way; the coroutines end as their operations fail.
    void Abandon() {
        m_closing = true;
        m_resolver.cancel();
        DropSocket();
    }

    /// Its timeouts go too, as a wait left on the stream's timer would keep `m_io` busy until it ran out.
    void DropSocket() {
        std::visit(
            [](auto& stream) {
                beast::get_lowest_layer(stream).close();
                stream.set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                                  websocket::stream_base::none(), false});
            },
            m_stream);
    }

    void Enqueue(std::optional<std::string> text) {
        m_outbox.push_back(std::move(text));
        if (m_outbox.size() > 1) return;
        std::visit([this]<class Stream>(Stream&) { asio::co_spawn(m_io, Flush<Stream>(), asio::detached); }, m_stream);
    }

    /// A write that fails is left to the reader to report. Stream is the kind that `m_stream` holds.
    template <class Stream>
    asio::awaitable<void> Flush() {
        Stream& stream = std::get<Stream>(m_stream);
        for (; !m_outbox.empty(); m_outbox.pop_front()) {
            if (const std::optional<std::string>& text = m_outbox.front())
                co_await stream.async_write(asio::buffer(*text), use_awaitable);
            else
                co_await stream.async_close(websocket::close_code::normal, use_awaitable);
        }
    }

    const std::string m_url;
    const Listener m_listener;
    asio::io_context m_io;
    asio::ip::tcp::resolver m_resolver{m_io};
    std::optional<asio::ssl::context> m_tls;
    std::variant<PlainStream, SecureStream> m_stream{std::in_place_type<PlainStream>, m_io};
    std::deque<std::optional<std::string>> m_outbox;  ///< An empty entry is the closing frame.
    bool m_open = false;
    bool m_closing = false;
    std::atomic<bool> m_dropping = false;  ///< Set by the destructor: the listener hears no more.
    std::promise<void> m_ran;              ///< Kept once `m_io` has run out of work.
    std::thread m_thread;
};

WebSocket::WebSocket(std::string url, Listener listener)
    : m_connection(std::make_unique<Connection>(std::move(url), std::move(listener))) {}

WebSocket::~WebSocket() = default;

void WebSocket::Connect() {
    RunBeforeSending();
    m_connection->RequestConnect();
}

void WebSocket::Send(std::string text) {
    RunBeforeSending();
    m_connection->RequestSend(std::move(text));
}

void WebSocket::Close() { m_connection->RequestClose(); }

}  // namespace Engine
