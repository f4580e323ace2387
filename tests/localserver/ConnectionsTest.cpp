/*
 * Starts a server that may open at most 128 descriptors, then holds 200 connections to it that
 * never send a byte. The tests check that a ping is still answered, that waiting costs little
 * processor time and that silent connections get closed. Processor time is read from /proc, so
 * this runs on Linux only.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Text.h"
#include "engine/net/FileDescriptor.h"
#include "engine/platform/Files.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using namespace std::chrono_literals;

/// A server started with few file descriptors to spare.
class Connections : public testing::Test {
protected:
    static constexpr rlim_t kDescriptors = 128;

    // A child process inherits the limit, so it is lowered just while the server starts. The test
    // needs its own limit back, as it holds 200 sockets itself.
    static TestServer StartedWithFewDescriptors() {
        rlimit saved{};
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit few = saved;
        // Only ever lowers the limit: 1024 becomes 128, while 64 would stay 64.
        few.rlim_cur = std::min(saved.rlim_cur, kDescriptors);
        setrlimit(RLIMIT_NOFILE, &few);
        // Its destructor runs after the returned server has been built, and also if starting it
        // throws.
        const struct Restore {
            rlimit limit;
            ~Restore() { setrlimit(RLIMIT_NOFILE, &limit); }
        } restore{saved};
        return TestServer();
    }

    /// A connection that says nothing.
    int OpenSilently() const {
        // The caller owns the descriptor and has to close it; the tests wrap it in a
        // FileDescriptor.
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(Port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        return socket;
    }

    uint16_t Port() const {
        const std::string& url = m_server.Url();
        // stoi stops at the first character that is no digit, so a URL ending in ":8080/" gives
        // 8080.
        return static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    }

    /// Seconds of processor time that the server has used.
    double ProcessorSeconds() const {
        // The server is recognised by its data folder, which appears in its command line.
        for (const auto& process : std::filesystem::directory_iterator("/proc")) {
            const std::string command = Engine::ReadFile(process.path() / "cmdline").value_or("");
            if (!Engine::Contains(command, m_server.DataDir().string())) continue;
            std::istringstream stat(Engine::ReadFile(process.path() / "stat").value_or(""));
            std::string field;
            // The 14th and 15th fields are user and system time in clock ticks. At 100 ticks a
            // second, 30 ticks are 0.3 seconds.
            for (int skipped = 0; skipped < 13; ++skipped) stat >> field;
            long user = 0, system = 0;
            stat >> user >> system;
            return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
        throw std::runtime_error("The server's process is not to be found");
    }

    bool Answers() const {
        const Engine::HttpReply reply = Engine::HttpExchange::Fetch(
            {.url = m_server.Url() + "ping", .method = "POST", .body = "{}", .timeLimit = 3s});
        return reply.status == 200;
    }

    TestServer m_server = StartedWithFewDescriptors();
};

// Never blocks. An open, silent connection has nothing to read, so poll returns 0; a closed one
// becomes readable and recv gives 0, or -1 after a reset.
bool IsClosedByPeer(int socket) {
    pollfd polled{.fd = socket, .events = POLLIN};
    char byte = 0;
    return poll(&polled, 1, 0) == 1 && recv(socket, &byte, 1, MSG_DONTWAIT) <= 0;
}

TEST_F(Connections, SilentConnectionsNeitherShutOutOthersNorKeepTheServerBusy) {
    std::vector<Engine::FileDescriptor> silent;
    for (int connection = 0; connection < 200; ++connection) silent.emplace_back(OpenSilently());
    std::this_thread::sleep_for(200ms);

    const double before = ProcessorSeconds();
    EXPECT_TRUE(Answers());
    std::this_thread::sleep_for(1s);
    // A server spinning on connections it cannot accept would use close to the full second.
    EXPECT_LT(ProcessorSeconds() - before, 0.3);

    // Those that still wait are closed once they have said nothing for a while.
    std::this_thread::sleep_for(10s);
    EXPECT_TRUE(std::ranges::all_of(silent, [](const auto& socket) { return IsClosedByPeer(socket.Get()); }));
    EXPECT_TRUE(Answers());
}

TEST_F(Connections, ACrowdThatOpensAgainEachConnectionThatIsClosedDelaysNoOtherRequestForLong) {
    std::vector<Engine::FileDescriptor> crowd;
    for (int connection = 0; connection < 200; ++connection) crowd.emplace_back(OpenSilently());
    // Shared with the thread below, which alone touches the crowd until it is joined.
    std::atomic<bool> done = false;
    std::thread reopener([&] {
        while (!done) {
            for (auto& socket : crowd)
                if (IsClosedByPeer(socket.Get())) socket = Engine::FileDescriptor(OpenSilently());
            std::this_thread::sleep_for(1ms);
        }
    });
    std::this_thread::sleep_for(500ms);
    for (int request = 0; request < 5; ++request) {
        const auto start = std::chrono::steady_clock::now();
        // An ASSERT here could return before the join, and destroying a running thread ends the
        // program.
        EXPECT_TRUE(Answers()) << request;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << request;
    }
    done = true;
    reopener.join();
}

}  // namespace
}  // namespace Brim::LocalServer
