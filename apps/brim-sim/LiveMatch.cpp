#include "apps/brim-sim/LiveMatch.h"

#include <array>
#include <chrono>
#include <iostream>
#include <memory>

#include "engine/assets/AssetFolders.h"
#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"

namespace Brim {

using namespace Engine;

namespace {

using WallClock = std::chrono::steady_clock;

constexpr double kPatience = 600;  ///< Wall seconds for both matches.
constexpr double kHubPatience = 120;
constexpr double kLookInterval = 0.25;
constexpr double kFirstUtc = 1'800'000'000;  ///< Where the driver's clock starts.
constexpr double kClockApart = 0.25;         ///< Seconds between the two clients' clocks.
/// From the hub to the live event's match, played by the bot, and to its results. "server live" prints a line of
/// JSON, by which the simulation knows that the match has begun, and then that its results are in.
constexpr std::string_view kSteps = R"(wait-screen GameHUBScreen
tap Events
wait-screen EventsScreen
tap Content/1/Button
wait-screen EventPreviewScreen
tap Register
wait-screen EditTeamScreen
tap AutoFill
wait 0.5
tap Enter
wait-screen LeagueScreen
wait 1
tap Play
wait 0.5
tap PlayOpponent
wait-screen MatchUpScreen
wait 0.5
tap KickOff
wait-screen PreGamePvpScreen
tap Play
wait-screen GameScreen
server live
autoplay
wait-screen ResultsScreen
server live
)";

class LocalServer {
public:
    explicit LocalServer(const std::filesystem::path& folder) : m_process({.dataDir = folder, .testControls = true}) {}

    const std::string& Url() const { return m_process.Url(); }

    Dictionary Control(const std::string& name, const Dictionary& fields = {}) const {
        const HttpReply reply = HttpExchange::Fetch(
            {.url = m_process.Url() + "test/" + name, .method = "POST", .body = Json::Write(fields)});
        if (reply.status != 200) throw std::runtime_error("the server refused the control " + name + ": " + reply.body);
        const std::optional<Value> answer = Json::Parse(reply.body);
        return answer && answer->IsDictionary() ? answer->AsDictionary() : Dictionary{};
    }

private:
    LocalServerProcess m_process;
};

/// One client, driven by a script, on the shared server.
class Client {
public:
    Client(const LocalServer& server, const std::filesystem::path& script, const std::filesystem::path& data,
           std::uint64_t seed)
        : m_process(ProgramFolder() / "brim-drive", {script.string(), "--server", server.Url(), "--data-dir",
                                                     data.string(), "--seed", std::to_string(seed)}) {}

    /// Reads what it has printed; true while it runs.
    bool Poll() {
        const bool ended = m_process.HasEnded();
        while (const std::optional<std::string> line = m_process.ReadLine(0.005))
            if (line->starts_with("{")) ++m_marks;
        return !ended;
    }
    int Marks() const { return m_marks; }
    bool Succeeded() { return m_process.HasEnded() && m_process.ExitStatus() == 0; }
    void Kill() { m_process.Kill(); }

private:
    ChildProcess m_process;
    int m_marks = 0;
};

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

std::filesystem::path WriteScript(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    const std::filesystem::path path = folder / name;
    if (!WriteFileAtomically(path, std::string(text))) throw std::runtime_error("cannot write " + path.string());
    return path;
}

/// Whether each side's score is the other's opponent score.
bool Agree(const Dictionary& results, const std::string& first, const std::string& second) {
    const Dictionary a = results.Get(first).IsDictionary() ? results.Get(first).AsDictionary() : Dictionary{};
    const Dictionary b = results.Get(second).IsDictionary() ? results.Get(second).AsDictionary() : Dictionary{};
    return !a.IsEmpty() && !b.IsEmpty() && a.Get("player_score").ToInt() == b.Get("opponent_score").ToInt() &&
           a.Get("opponent_score").ToInt() == b.Get("player_score").ToInt();
}

}  // namespace

Dictionary SimulateLiveMatch(const LiveOptions& options, std::uint64_t seed) {
    const auto start = WallClock::now();
    const TemporaryFolder folder;
    const Dictionary line{{"seed", static_cast<std::int64_t>(seed)}, {"live", true}, {"finished", false}};
    std::vector<std::string> problems;
    try {
        std::filesystem::create_directories(folder.Path() / "server");
        const LocalServer server(folder.Path() / "server");
        server.Control("document",
                       {{"name", "new_accounts"}, {"set", Dictionary{{"greetings", false}, {"club", "embers"}}}});
        if (options.drop > 0 || options.delay > 0)
            server.Control("live", {{"drop", options.drop},
                                    {"delay", options.delay},
                                    {"jitter", options.jitter},
                                    {"seed", static_cast<int>(seed)}});

        // Both set-ups are answered together, so that the two players look for each other at the same time.
        server.Control("delay", {{"match", "setupLeagueMatch"}, {"count", 2}});
        bool released = false;
        auto lastLook = WallClock::now();

        const auto steps = WriteScript(folder.Path(), "steps.drive", kSteps);
        const std::array scripts{options.firstScript.empty() ? steps : options.firstScript, steps};
        std::array<std::unique_ptr<Client>, 2> clients;
        for (size_t side = 0; side < clients.size(); ++side) {
            const std::filesystem::path data = folder.Path() / fmt::format("player{}", side);
            // Two devices never share a clock to the millisecond, and the server tells requests apart by their times.
            std::filesystem::create_directories(data);
            WriteScript(data, "drive-clock", fmt::format("{}", kFirstUtc + static_cast<double>(side) * kClockApart));
            clients[side] = std::make_unique<Client>(server, scripts[side], data, seed + side);
        }

        std::optional<WallClock::time_point> secondPlaying;
        bool killed = false;
        for (bool running = true; running && SecondsSince(start) < kPatience;) {
            running = false;
            for (auto& client : clients) running |= client->Poll();
            if (!released && SecondsSince(lastLook) > kLookInterval) {
                lastLook = WallClock::now();
                if (server.Control("requests").Get("held").ToInt() >= 2) released = true, server.Control("release");
            }
            if (!secondPlaying && clients[1]->Marks() >= 1) secondPlaying = WallClock::now();
            if (options.killSecondAfter >= 0 && secondPlaying && !killed &&
                SecondsSince(*secondPlaying) > options.killSecondAfter) {
                clients[1]->Kill();
                killed = true;
            }
        }
        line.Set("killed", killed);
        for (size_t side = 0; side < clients.size(); ++side)
            if (!(killed && side == 1) && (clients[side]->Marks() < 2 || !clients[side]->Succeeded()))
                problems.push_back(fmt::format("client {} did not finish cleanly", side + 1));

        const Dictionary matches = server.Control("document", {{"name", "live_matches"}});
        line.Set("pair_matches", matches.Count());
        const List finishes = server.Control("requests").Get("requests").AsList();
        line.Set("results_sent", static_cast<int>(std::ranges::count_if(finishes, [](const Value& request) {
                     return request.AsDictionary().Get("path").ToString().ends_with("finishLeagueMatch");
                 })));
        if (matches.Count() == 1) {
            const Dictionary match = matches.begin()->second.AsDictionary();
            const List players = match.At("players").AsList();
            const Dictionary results = match.At("results").AsDictionary();
            line.Set("results", results);
            line.Set("agree", Agree(results, players.At(0).ToString(), players.At(1).ToString()));
        }
        if (killed) {
            // The one that died comes back to its hub.
            const auto back = WriteScript(folder.Path(), "back.drive", "wait-screen GameHUBScreen\nserver live\n");
            Client again(server, back, folder.Path() / "player1", seed + 1);
            const auto restart = WallClock::now();
            while (again.Poll() && SecondsSince(restart) < kHubPatience) continue;
            line.Set("back_at_hub", again.Marks() >= 1);
        }
        line.Set("finished", true);
    } catch (const std::exception& failure) {
        problems.push_back(failure.what());
    }
    for (const std::string& problem : problems) std::cerr << "brim-sim: live seed " << seed << ": " << problem << '\n';
    line.Set("errors", static_cast<int>(problems.size()));
    line.Set("seconds", SecondsSince(start));
    return line;
}

}  // namespace Brim
