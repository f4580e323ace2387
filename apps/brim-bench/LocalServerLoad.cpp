#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "apps/brim-bench/Cores.h"

#include "apps/brim-bench/ServerControl.h"
#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"
#include "framework/core/encoding/Hmac.h"

namespace Brim {
namespace {

using namespace Engine;
using WallClock = std::chrono::steady_clock;

constexpr int kClients = 8;
constexpr int kRounds = 5;                 ///< For each kind of request; the figures are the rounds' medians.
constexpr double kRoundSeconds = 1;        ///< Of wall time.
constexpr double kMaxSlowSeconds = 0.100;  ///< At the 99th percentile.

struct Load {
    const char* request;
    double minPerSecond;
};

/// What the server must answer each second, with eight players asking at once.
constexpr Load kLight{"fetchMail", 3300};
constexpr Load kMatchSetUp{"setupQuickMatch", 280};

/// One player, who sends the next request as soon as the last is answered.
class Client {
public:
    Client(const LocalServerProcess& server, const char* request)
        : m_server(server), m_request(request), m_account(Control(server, "account")) {}

    /// Sends the next request when the last has been answered, and returns its wall time then.
    std::optional<double> Poll() {
        if (m_exchange && !m_exchange->Poll()) return std::nullopt;
        std::optional<double> answered;
        if (m_exchange) {
            if (m_exchange->Reply().status != 200)
                throw std::runtime_error(fmt::format("{} was refused: {}", m_request, m_exchange->Reply().body));
            answered = std::chrono::duration<double>(WallClock::now() - m_sent).count();
        }
        Send();
        return answered;
    }

private:
    void Send() {
        const Dictionary body{{"nonce", ++m_nonce},
                              {"session_ts", 1000.0},
                              {"player_id", m_account.At("player_id")},
                              {"authtoken", m_account.At("authtoken")},
                              {"node_index", 0}};
        HttpCall call{.url = m_server.Url() + "api/" + m_request, .method = "POST", .body = Json::Write(body)};
        const std::string nonce = std::to_string(m_nonce);
        call.headers.Set("x-kw-developer", kLocalDevToken);
        call.headers.Set("x-kw-nonce", nonce);
        call.headers.Set("x-kw-sig", KW::hmac::MD5(kLocalAppSecret, *call.body + nonce));
        m_sent = WallClock::now();
        m_exchange = std::make_unique<HttpExchange>(std::move(call));
    }

    const LocalServerProcess& m_server;
    std::string m_request;
    Dictionary m_account;
    int m_nonce = 0;
    std::unique_ptr<HttpExchange> m_exchange;
    WallClock::time_point m_sent;
};

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::ranges::nth_element(samples, at);
    return *at;
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

/// The processor time that a process has had, all its threads together, in seconds: user and system time from its
/// `stat`, fields 14 and 15, counted after its name, which may hold spaces.
double ProcessSeconds(int process) {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    const std::string stat{std::istreambuf_iterator<char>(file), {}};
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// A brim-server of its own on the last core that this process may use, its players on the others, or beside it on
/// the only one: whatever the cores given, the server has one, as it would on a machine that runs nothing else.
struct PinnedServer {
    explicit PinnedServer(const TemporaryFolder& folder) : server(Start(folder)), playersCores(PlayersCores()) {}

    static LocalServerProcess Start(const TemporaryFolder& folder) {
        cpu_set_t serverCore;
        CPU_ZERO(&serverCore);
        CPU_SET(LastOfOurCores(), &serverCore);
        const OnCores starter(serverCore);
        return LocalServerProcess({.dataDir = folder.Path(), .testControls = true});
    }
    static cpu_set_t PlayersCores() {
        cpu_set_t cores = OurCores();
        if (CPU_COUNT(&cores) > 1) CPU_CLR(LastOfOurCores(), &cores);
        return cores;
    }

    LocalServerProcess server;
    OnCores playersCores;
};

/// Eight players ask for the same kind of request, each as fast as the answers come, on a server of their own. They
/// do so in a few rounds, and the figures are those of the middle round, so that a pause of a busy machine's other
/// work in one round does not decide them. The budget holds the answers to the server's own processor time, which is
/// what the server answers a second on a core that it has to itself: the rest of the machine can take its core, not
/// its time.
void LocalServerUnderLoad(benchmark::State& state, Load load) {
    const TemporaryFolder folder;
    const PinnedServer pinned(folder);
    const LocalServerProcess& server = pinned.server;
    std::vector<double> rates;
    std::vector<double> slowest;
    double answered = 0;
    double serverSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        std::vector<Client> clients;
        clients.reserve(kClients);
        for (int i = 0; i < kClients; ++i) clients.emplace_back(server, load.request);
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<double> times;
            double seconds = 0;
            const double serverBefore = ProcessSeconds(server.ProcessId());
            const auto start = WallClock::now();
            while ((seconds = std::chrono::duration<double>(WallClock::now() - start).count()) < kRoundSeconds) {
                for (Client& client : clients)
                    if (const std::optional<double> time = client.Poll()) times.push_back(*time);
                HttpExchange::WaitForActivity(std::chrono::milliseconds(1));
            }
            serverSeconds += ProcessSeconds(server.ProcessId()) - serverBefore;
            answered += static_cast<double>(times.size());
            total += seconds;
            rates.push_back(static_cast<double>(times.size()) / seconds);
            slowest.push_back(Percentile(times, 0.99));
        }
        state.SetIterationTime(total);
        wallSeconds += total;
    }
    const double perServerSecond = answered / serverSeconds;
    const double slow = Median(slowest);
    state.counters["per_second"] = Median(rates);
    state.counters["least_per_second"] = *std::ranges::min_element(rates);
    state.counters["per_server_second"] = perServerSecond;
    state.counters["server_busy"] = serverSeconds / wallSeconds;
    state.counters["p99_ms"] = 1000 * slow;
    state.counters["min_per_second"] = load.minPerSecond;
    if (perServerSecond < load.minPerSecond || slow > kMaxSlowSeconds)
        state.SkipWithError(fmt::format("{:.0f} {} a second of the server's time, {:.1f} ms at the 99th percentile",
                                        perServerSecond, load.request, 1000 * slow)
                                .c_str());
}

constexpr int kSteadyRequests = 100'000;
constexpr int kSteadyBlock = 1000;         ///< Requests a rate is taken over.
constexpr int kSteadyBlocksCompared = 10;  ///< At each end.
constexpr double kSteadyMinShare = 0.8;    ///< Of the rate at the start, that the rate at the end must reach.

/// Eight clients without a player send a request that needs none, one after another, 100,000 in all, which the server
/// remembers for retries like any other. The rate over the last ten thousand must be that over the first ten, after
/// the first thousand, in which the server reads its game data: what it keeps must not slow what it answers.
void LocalServerSteadyRate(benchmark::State& state, bool testControls) {
    const TemporaryFolder folder;
    cpu_set_t serverCore;
    CPU_ZERO(&serverCore);
    CPU_SET(LastOfOurCores(), &serverCore);
    std::optional<OnCores> starter(std::in_place, serverCore);
    const LocalServerProcess server({.dataDir = folder.Path(), .testControls = testControls});
    starter.reset();
    const OnCores playersCores(PinnedServer::PlayersCores());
    std::vector<double> blockRates;
    for (auto _ : state) {
        std::vector<std::unique_ptr<HttpExchange>> exchanges(kClients);
        int sent = 0;
        int answered = 0;
        auto blockStart = WallClock::now();
        const auto start = blockStart;
        const auto send = [&](std::unique_ptr<HttpExchange>& exchange) {
            const int nonce = ++sent;
            const Dictionary body{{"nonce", nonce}, {"session_ts", 1000.0}};
            HttpCall call{.url = server.Url() + "api/getGameParams", .method = "POST", .body = Json::Write(body)};
            call.headers.Set("x-kw-developer", kLocalDevToken);
            call.headers.Set("x-kw-nonce", std::to_string(nonce));
            call.headers.Set("x-kw-sig", KW::hmac::MD5(kLocalAppSecret, *call.body + std::to_string(nonce)));
            exchange = std::make_unique<HttpExchange>(std::move(call));
        };
        for (auto& exchange : exchanges) send(exchange);
        while (answered < kSteadyRequests) {
            for (auto& exchange : exchanges) {
                if (!exchange || !exchange->Poll()) continue;
                if (exchange->Reply().status != 200)
                    throw std::runtime_error("getGameParams was refused: " + exchange->Reply().body);
                exchange.reset();
                if (++answered % kSteadyBlock == 0) {
                    const auto now = WallClock::now();
                    blockRates.push_back(kSteadyBlock / std::chrono::duration<double>(now - blockStart).count());
                    blockStart = now;
                }
                if (sent < kSteadyRequests) send(exchange);
            }
            HttpExchange::WaitForActivity(std::chrono::milliseconds(1));
        }
        state.SetIterationTime(std::chrono::duration<double>(WallClock::now() - start).count());
    }
    const auto first = blockRates.begin() + 1;
    const double atStart = Median({first, first + kSteadyBlocksCompared});
    const double atEnd = Median({blockRates.end() - kSteadyBlocksCompared, blockRates.end()});
    state.counters["start_per_second"] = atStart;
    state.counters["end_per_second"] = atEnd;
    state.counters["least_per_second"] = *std::ranges::min_element(first, blockRates.end());
    state.counters["end_share"] = atEnd / atStart;
    if (atEnd < kSteadyMinShare * atStart)
        state.SkipWithError(fmt::format("{:.0f} a second at the start, {:.0f} at the end", atStart, atEnd).c_str());
}

BENCHMARK_CAPTURE(LocalServerSteadyRate, WithTestControls, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LocalServerSteadyRate, Plain, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_CAPTURE(LocalServerUnderLoad, Light, kLight)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LocalServerUnderLoad, MatchSetUp, kMatchSetUp)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Brim
