#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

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

Dictionary Control(const LocalServerProcess& server, const std::string& name, const Dictionary& fields = {}) {
    const HttpReply reply =
        HttpExchange::Fetch({.url = server.Url() + "test/" + name, .method = "POST", .body = Json::Write(fields)});
    const std::optional<Value> answer = Json::Parse(reply.body);
    if (reply.status != 200 || !answer || !answer->IsDictionary())
        throw std::runtime_error("the server refused the control " + name);
    return answer->AsDictionary();
}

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

/// Eight players ask for the same kind of request, each as fast as the answers come, on a server of their own. They
/// do so in a few rounds, and the figures are those of the middle round, so that a pause of a busy machine's other
/// work in one round does not decide them.
void LocalServerUnderLoad(benchmark::State& state, Load load) {
    const TemporaryFolder folder;
    const LocalServerProcess server({.dataDir = folder.Path(), .testControls = true});
    std::vector<double> rates;
    std::vector<double> slowest;
    for (auto _ : state) {
        std::vector<Client> clients;
        clients.reserve(kClients);
        for (int i = 0; i < kClients; ++i) clients.emplace_back(server, load.request);
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<double> times;
            double seconds = 0;
            const auto start = WallClock::now();
            while ((seconds = std::chrono::duration<double>(WallClock::now() - start).count()) < kRoundSeconds) {
                for (Client& client : clients)
                    if (const std::optional<double> time = client.Poll()) times.push_back(*time);
                HttpExchange::WaitForActivity(std::chrono::milliseconds(1));
            }
            total += seconds;
            rates.push_back(static_cast<double>(times.size()) / seconds);
            slowest.push_back(Percentile(times, 0.99));
        }
        state.SetIterationTime(total);
    }
    const double perSecond = Median(rates);
    const double slow = Median(slowest);
    state.counters["per_second"] = perSecond;
    state.counters["least_per_second"] = *std::ranges::min_element(rates);
    state.counters["p99_ms"] = 1000 * slow;
    state.counters["min_per_second"] = load.minPerSecond;
    if (perSecond < load.minPerSecond || slow > kMaxSlowSeconds)
        state.SkipWithError(
            fmt::format("{:.0f} {} a second, {:.1f} ms at the 99th percentile", perSecond, load.request, 1000 * slow)
                .c_str());
}

BENCHMARK_CAPTURE(LocalServerUnderLoad, Light, kLight)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LocalServerUnderLoad, MatchSetUp, kMatchSetUp)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Brim
