#include "engine/net/WebSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/ScopeGuard.h"
#include "engine/net/BeforeSending.h"

namespace Engine {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

/// A loopback peer that takes one connection as far as `eUpTo` and never answers again. It counts the bytes that come
/// after that, reading no more than `readLimit` of them until it is destroyed, and sees whether the client ends it.
class StalledServer {
public:
    enum class eUpTo { TCP, WEBSOCKET };

    StalledServer(eUpTo upTo, size_t readLimit) : m_readLimit(readLimit), m_thread([this, upTo] { Serve(upTo); }) {}

    ~StalledServer() {
        {
            const std::lock_guard lock(m_mutex);
            m_readLimit = kUnlimited;
        }
        m_changed.notify_all();
        // Wakes a read or an accept that is still waiting.
        ::shutdown(m_peer, SHUT_RDWR);
        ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
    }

    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) + "/"; }

    bool WaitForBytes(size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_received >= count; });
    }

    /// Reads all that is left, to see the end.
    bool WaitForEnd() {
        std::unique_lock lock(m_mutex);
        m_readLimit = kUnlimited;
        m_changed.notify_all();
        return m_changed.wait_for(lock, 10s, [&] { return m_ended; });
    }

private:
    void Serve(eUpTo upTo) {
        boost::system::error_code error;
        asio::ip::tcp::socket socket = m_acceptor.accept(error);
        if (!error) m_peer = socket.native_handle();
        if (!error && upTo == eUpTo::WEBSOCKET)
            boost::beast::websocket::stream<asio::ip::tcp::socket&>(socket).accept(error);
        for (char bytes[4096]; !error;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_received < m_readLimit; });
            const size_t wanted = std::min(sizeof bytes, m_readLimit - m_received);
            lock.unlock();
            const size_t size = socket.read_some(asio::buffer(bytes, wanted), error);
            lock.lock();
            m_received += size;
            m_changed.notify_all();
        }
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }

    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor{m_io, {asio::ip::address_v4::loopback(), 0}};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_received = 0;
    size_t m_readLimit;
    bool m_ended = false;
    std::atomic<int> m_peer = -1;
    std::jthread m_thread;
};

/// What a WebSocket told its listener, each happening marked "late" if it came once the socket's destruction began.
class Heard {
public:
    WebSocket::Listener Listener() {
        return {.opened = [this] { Note("opened"); },
                .received = [this](std::string text) { Note(std::move(text)); },
                .closed = [this](uint16_t code) { Note("closed " + std::to_string(code)); },
                .failed = [this](std::string) { Note("failed"); }};
    }

    bool WaitFor(const std::string& happening) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return std::ranges::count(m_happenings, happening) > 0; });
    }

    void Destroy(std::unique_ptr<WebSocket>& socket) {
        m_destroying = true;
        socket.reset();
    }

    std::vector<std::string> Happenings() {
        const std::lock_guard lock(m_mutex);
        return m_happenings;
    }

private:
    void Note(std::string happening) {
        const std::lock_guard lock(m_mutex);
        m_happenings.push_back(m_destroying ? "late " + happening : happening);
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_happenings;
    std::atomic<bool> m_destroying = false;
};

// Each stage leaves operations under way inside the socket. Destroying it there must free all they hold, the connection
// included (the test program also checks for leaks after every test), and tell the listener nothing more.
TEST(WebSocket, DestroyedWithOperationsUnderWayFreesThemQuietly) {
    using eUpTo = StalledServer::eUpTo;
    struct Stage {
        const char* name;
        eUpTo upTo;
        size_t readLimit;
        std::function<void(WebSocket&, Heard&, StalledServer&)> reach;
        std::vector<std::string> heard;
        bool reachesPeer = true;
    };
    const auto open = [](WebSocket&, Heard& heard, StalledServer&) { ASSERT_TRUE(heard.WaitFor("opened")); };
    const Stage stages[] = {
        {"connecting", eUpTo::TCP, kUnlimited, [](WebSocket&, Heard&, StalledServer&) {}, {}, false},
        {"awaiting the handshake's answer",
         eUpTo::TCP,
         kUnlimited,
         [](WebSocket&, Heard&, StalledServer& server) { ASSERT_TRUE(server.WaitForBytes(1)); },
         {}},
        {"open and idle", eUpTo::WEBSOCKET, kUnlimited, open, {"opened"}},
        {"awaiting the answer to its closing frame",
         eUpTo::WEBSOCKET,
         kUnlimited,
         [&](WebSocket& socket, Heard& heard, StalledServer& server) {
             open(socket, heard, server);
             socket.Close();
             // A masked closing frame with a code: two bytes of head, four of mask, two of code.
             ASSERT_TRUE(server.WaitForBytes(8));
         },
         {"opened"}},
        {"writing more than the peer reads",
         eUpTo::WEBSOCKET,
         1,
         [&](WebSocket& socket, Heard& heard, StalledServer& server) {
             open(socket, heard, server);
             socket.Send(std::string(size_t{12} << 20, 'x'));
             socket.Close();
             ASSERT_TRUE(server.WaitForBytes(1));
         },
         {"opened"}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        StalledServer server(stage.upTo, stage.readLimit);
        Heard heard;
        auto socket = std::make_unique<WebSocket>(server.Url(), heard.Listener());
        socket->Connect();
        stage.reach(*socket, heard, server);
        const auto destroying = std::chrono::steady_clock::now();
        heard.Destroy(socket);
        // Far sooner than any of its timeouts: the operations ended as the socket closed.
        EXPECT_LT(std::chrono::steady_clock::now() - destroying, 1s);
        EXPECT_EQ(heard.Happenings(), stage.heard);
        if (stage.reachesPeer) EXPECT_TRUE(server.WaitForEnd()) << "The connection was left open";
    }
}

// A listener that answers what it heard sends from the connection's own thread. The hook that runs before a send
// belongs to the main thread, where it may be running at that moment, so only the main thread's sends run it.
TEST(WebSocket, SendsFromItsOwnThreadRunNoHook) {
    std::mutex mutex;
    std::vector<std::thread::id> hookedOn;
    SetBeforeSending([&] {
        const std::lock_guard lock(mutex);
        hookedOn.push_back(std::this_thread::get_id());
    });
    const ScopeGuard unhook([] { SetBeforeSending(nullptr); });
    StalledServer server(StalledServer::eUpTo::WEBSOCKET, kUnlimited);
    WebSocket* self = nullptr;
    WebSocket socket(server.Url(), {.opened = [&] { self->Send("from the connection"); },
                                    .received = {},
                                    .closed = [](uint16_t) {},
                                    .failed = [](std::string) {}});
    self = &socket;
    socket.Connect();
    // A masked text frame of 19 bytes: two bytes of head, four of mask.
    ASSERT_TRUE(server.WaitForBytes(25)) << "the listener's text did not go out";
    socket.Send("from the main thread");
    ASSERT_TRUE(server.WaitForBytes(25 + 26));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(hookedOn, std::vector(2, std::this_thread::get_id())) << "once to connect, once to send";
}

}  // namespace
}  // namespace Engine
