/*
 * Measures how long a local server takes to pair 64 live clients that ask for a match together,
 * and checks that the pairing is exact. Each iteration connects and signs in fresh clients with
 * timing paused, then times the requests up to the last "joined" reply. The steps must follow that
 * order, because each wait discards the other messages it reads on the way.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <thread>

#include "apps/brim-bench/ServerControl.h"
#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/LiveLink.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"

namespace Brim {
namespace {

using namespace Engine;
using WallClock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr double kBudgetSeconds = 2;  ///< From the last request to the last answer.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr int kPollMs = 1;

/// One player's link to the session service, signed in.
struct LiveClient {
    std::unique_ptr<LiveLink> link;
    std::string playerId;
    std::string session;  ///< Once joined.

    void Send(const Dictionary& message) {
        link->Send(link->Server(), Json::Write(message), true);
        link->Flush();
    }
    /// Takes what has arrived; true once the op has come.
    bool Read(std::string_view op) {
        // Goes through the whole batch even after a match, because Poll hands over everything that
        // has arrived. Messages with another op are dropped, so a caller must wait for ops in the
        // order in which they come.
        bool arrived = false;
        for (const LiveLink::Event& event : link->Poll()) {
            // The connection is an event of the link and not a message, so it is matched here
            // under the name "connected", before the JSON is looked at.
            if (event.type == LiveLink::eEvent::Connected) arrived |= op == "connected";
            if (event.type != LiveLink::eEvent::Message) continue;
            // Text that does not parse falls back to an empty Value, so it is passed over like a
            // message with another op.
            const Dictionary message = Json::Parse(event.text).value_or(Value()).To<Dictionary>();
            if (message.Get("op").ToString() != op) continue;
            if (op == "joined") session = message.Get("name").ToString();
            arrived = true;
        }
        return arrived;
    }
};

/// Waits until every client has had the op; throws when one has not in time.
void AwaitAll(std::vector<LiveClient>& clients, std::string_view op) {
    // A client that is done is not read again during this wait, which leaves its later messages
    // for the next one.
    std::vector<bool> done(clients.size(), false);
    const auto deadline = WallClock::now() + kPatience;
    for (size_t left = clients.size(); left > 0;) {
        if (WallClock::now() > deadline) throw std::runtime_error(fmt::format("{} clients had no \"{}\"", left, op));
        for (size_t index = 0; index < clients.size(); ++index)
            if (!done[index] && clients[index].Read(op)) done[index] = true, --left;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

/// 64 players ask for a match at once, by the same values, and each must be paired with exactly one other.
void LivePairing64(benchmark::State& state) {
    // The folder is declared first, so it is removed only after the server that uses it is gone.
    const TemporaryFolder folder;
    const LocalServerProcess server({.dataDir = folder.Path(), .testControls = true});
    const int port = Control(server, "live").Get("port").ToInt();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<LiveClient> clients(kClients);
        for (LiveClient& client : clients) client.link = LiveLink::Connect("127.0.0.1", port);
        AwaitAll(clients, "connected");
        for (LiveClient& client : clients) {
            const Dictionary account = Control(server, "account");
            client.playerId = account.At("player_id").ToString();
            client.Send({{"op", "auth"},
                         {"auth", Dictionary{{"player_id", client.playerId}, {"token", account.At("authtoken")}}}});
        }
        AwaitAll(clients, "auth");
        state.ResumeTiming();

        // Taken before the first request goes out, so the figure includes sending all 64 as well
        // as waiting for the answers.
        const auto start = WallClock::now();
        const Dictionary props{{"lobby_id", "bench"}, {"band", 7}};
        for (LiveClient& client : clients)
            client.Send({{"op", "start"}, {"lobby_id", "bench"}, {"random", true}, {"create", true}, {"props", props}});
        AwaitAll(clients, "joined");
        const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
        state.SetIterationTime(seconds);

        state.PauseTiming();
        std::map<std::string, int> sizes;
        for (const LiveClient& client : clients) ++sizes[client.session];
        // The number of sessions alone would not prove the pairing: 30 pairs, one group of three
        // and one player alone also make 32 sessions, but only 30 pairs.
        const int pairs =
            static_cast<int>(std::ranges::count_if(sizes, [](const auto& entry) { return entry.second == 2; }));
        state.counters["pairs"] = pairs;
        state.counters["sessions"] = static_cast<double>(sizes.size());
        if (pairs != kClients / 2 || std::ssize(sizes) != kClients / 2)
            state.SkipWithError(fmt::format("{} pairs in {} sessions", pairs, sizes.size()).c_str());
        else if (seconds > kBudgetSeconds)
            state.SkipWithError(fmt::format("{:.2f} s to pair them", seconds).c_str());
        // Closes the links while timing is still paused.
        clients.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(LivePairing64)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace Brim
