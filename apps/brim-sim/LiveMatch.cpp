/*
 * Plays one live match between two client processes on a local server of its own, and gathers the
 * outcome into one dictionary. The server holds both set-up requests until the two have arrived,
 * then a polling loop follows the clients' marks, and kills the second one if that was asked for.
 * Once the loop ends, the server's documents, request log and analytics log are compared to see
 * whether both sides recorded the same match. Exceptions and unclean clients become problems,
 * which are printed and counted, so the caller gets a dictionary in these cases too.
 */
#include "apps/brim-sim/LiveMatch.h"

#include <fmt/ranges.h>

#include <array>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <span>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"
#include "game/devtools/drive/DriveProcess.h"

namespace Brim {

using namespace Engine;

namespace {

using WallClock = std::chrono::steady_clock;

constexpr double kPatience = 600;  ///< Wall seconds for both matches.
// Wall seconds that a restarted client gets to reach its hub.
constexpr double kHubPatience = 120;
// Wall seconds between questions to the server about held requests; the clients themselves are
// polled far more often.
constexpr double kLookInterval = 0.25;
constexpr double kFirstUtc = 1'800'000'000;  ///< Where the driver's clock starts.
constexpr double kClockApart = 0.25;         ///< Seconds between the two clients' clocks.
constexpr double kReadWait = 0.005;          ///< Seconds that each look at a client waits for its output.

class LocalServer {
public:
    explicit LocalServer(const std::filesystem::path& folder)
        : m_process({.dataDir = folder, .testControls = true, .randomSeed = kTestDrawsSeed}) {}

    const std::string& Url() const { return m_process.Url(); }

    // Throws with the server's own reply when the status is not 200. An accepted control whose
    // answer is not a dictionary gives an empty one, so callers that need no answer can ignore it.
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

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

std::filesystem::path WriteScript(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    const std::filesystem::path path = folder / name;
    if (!WriteFileAtomically(path, std::string(text))) throw std::runtime_error("cannot write " + path.string());
    return path;
}

/// Each player's ledger, as the point history that the client logged at the end of its match: a line an event, the
/// player's own ("P") and then the opponent's ("O").
std::map<std::string, std::string> PointHistories(const std::filesystem::path& serverFolder) {
    std::map<std::string, std::string> histories;
    // A log that cannot be read counts as empty and gives no histories, which the caller sees as a
    // size other than 2.
    for (const std::string& text : SplitNonEmpty(ReadFile(serverFolder / "analytics-log.jsonl").value_or(""), "\n")) {
        const std::optional<Value> line = Json::Parse(text);
        if (!line || !line->IsDictionary() ||
            line->AsDictionary().Get("table_name").ToString() != "ingame_point_history")
            continue;
        const Dictionary table = line->AsDictionary().Get("table").To<Dictionary>();
        // Keyed by player, so a later history of the same player replaces the earlier one.
        histories[table.Get("player_id").ToString()] = table.Get("point_history").ToString();
    }
    return histories;
}

/// The events of one side of a history, each without the moment that its own client saw it.
std::vector<std::string> EventsOf(const std::string& history, std::string_view side) {
    std::vector<std::string> events;
    for (const std::string& line : SplitNonEmpty(history, "\n")) {
        std::vector<std::string> fields = Split(line, ',');
        // Side, drive, text, game time, real time, yards, points.
        if (fields.size() != 7 || fields[0] != side) continue;
        // Index 4 is the real time, which differs between clients that saw the same event. Index
        // 0, the side, is dropped in the next line, because one client's P is the other's O. So
        // P,2,TD,90,95.5,40,6 becomes 2,TD,90,40,6.
        fields.erase(fields.begin() + 4);
        events.push_back(fmt::format("{}", fmt::join(std::span(fields).subspan(1), ",")));
    }
    return events;
}

/// Whether each side's score is the other's opponent score.
bool Agree(const Dictionary& results, const std::string& first, const std::string& second) {
    const Dictionary a = results.Get(first).IsDictionary() ? results.Get(first).AsDictionary() : Dictionary{};
    const Dictionary b = results.Get(second).IsDictionary() ? results.Get(second).AsDictionary() : Dictionary{};
    // A missing or empty result on either side counts as disagreement, so two absent results do
    // not pass as equal zeros. A result of 21 to 14 agrees when the other player's says 14 to 21.
    return !a.IsEmpty() && !b.IsEmpty() && a.Get("player_score").ToInt() == b.Get("opponent_score").ToInt() &&
           a.Get("opponent_score").ToInt() == b.Get("player_score").ToInt();
}

}  // namespace

Dictionary SimulateLiveMatch(const LiveOptions& options, std::uint64_t seed) {
    const auto start = WallClock::now();
    // Declared outside the try block, so the client and server processes, which live inside it,
    // are destroyed before the folder that they work in.
    const TemporaryFolder folder;
    // The fields are filled in as the run goes on: after an exception the line still holds what
    // was set up to then, with finished left at false.
    const Dictionary line{{"seed", static_cast<std::int64_t>(seed)}, {"live", true}, {"finished", false}};
    std::vector<std::string> problems;
    try {
        std::filesystem::create_directories(folder.Path() / "server");
        const LocalServer server(folder.Path() / "server");
        server.Control("document",
                       {{"name", "new_accounts"}, {"set", Dictionary{{"greetings", false}, {"club", "embers"}}}});
        // Each client logs its ledger at the end, so that the two can be compared event by event.
        server.Control("document", {{"name", "match_overrides"},
                                    {"set", Dictionary{{"setup", Dictionary{{"send_point_history", true}}}}}});
        if (options.drop > 0 || options.delay > 0)
            server.Control("live", {{"drop", options.drop},
                                    {"delay", options.delay},
                                    {"jitter", options.jitter},
                                    {"seed", static_cast<int>(seed)}});

        // Both set-ups are answered together, so that the two players look for each other at the same time.
        server.Control("delay", {{"match", "setupLeagueMatch"}, {"count", 2}});
        bool released = false;
        auto lastLook = WallClock::now();

        const auto steps = WriteScript(folder.Path(), "steps.drive", LiveMatchSteps);
        // Without a script of its own the first client plays the same steps as the second.
        const std::array scripts{options.firstScript.empty() ? steps : options.firstScript, steps};
        std::array<std::unique_ptr<DriveProcess>, 2> clients;
        // Seed, folder and clock all depend on the side. With seed 7, side 0 gets seed 7, player0
        // and 1,800,000,000; side 1 gets seed 8, player1 and a clock 0.25 seconds later.
        for (size_t side = 0; side < clients.size(); ++side) {
            // Two devices never share a clock to the millisecond, and the server tells requests apart by their times.
            clients[side] = std::make_unique<DriveProcess>(server.Url(), scripts[side],
                                                           folder.Path() / fmt::format("player{}", side), seed + side,
                                                           kFirstUtc + static_cast<double>(side) * kClockApart);
        }

        std::optional<WallClock::time_point> secondPlaying;
        double pace = 1;
        bool killed = false;
        // The loop ends when neither client runs any longer, or when the patience is used up. That
        // time is counted from the start of the function, so starting the server and clients is
        // part of it.
        for (bool running = true; running && SecondsSince(start) < kPatience;) {
            running = false;
            // The |= does not short-circuit, so both clients are polled on each round even when
            // the first is still running.
            for (auto& client : clients) running |= client->Poll(kReadWait);
            if (!released && SecondsSince(lastLook) > kLookInterval) {
                lastLook = WallClock::now();
                // Released once, when both requests are held. Letting go after the first would
                // give that player a head start in the search.
                if (server.Control("requests").Get("held").ToInt() >= 2) released = true, server.Control("release");
            }
            // The second client's first mark stands for the start of its match, and the kill is
            // timed from here.
            if (!secondPlaying && clients[1]->Marks() >= 1) {
                secondPlaying = WallClock::now();
                // The clients have set the session clock's pace by now, and the match keeps to it.
                pace = server.Control("live").Get("pace").ToDouble();
            }
            // A negative setting turns the kill off. Wall time is multiplied by the pace to give
            // session seconds: at a pace of 4, a setting of 30 is passed after 7.5 wall seconds.
            if (options.killSecondAfter >= 0 && secondPlaying && !killed &&
                SecondsSince(*secondPlaying) * pace > options.killSecondAfter) {
                clients[1]->Kill();
                killed = true;
            }
        }
        line.Set("killed", killed);
        // A client must have made two marks and succeeded. The second is excused if it was killed
        // here, but the first must still finish its match alone.
        for (size_t side = 0; side < clients.size(); ++side)
            if (!(killed && side == 1) && (clients[side]->Marks() < 2 || !clients[side]->Succeeded()))
                problems.push_back(fmt::format("client {} did not finish cleanly", side + 1));

        // Read before the killed client is started again, so the counts below cover the match
        // itself and not the return to the hub.
        const Dictionary matches = server.Control("document", {{"name", "live_matches"}});
        line.Set("pair_matches", matches.Count());
        const List finishes = server.Control("requests").Get("requests").AsList();
        line.Set("results_sent", static_cast<int>(std::ranges::count_if(finishes, [](const Value& request) {
                     return request.AsDictionary().Get("path").ToString().ends_with("finishLeagueMatch");
                 })));
        // The results and the agreement are set just when the server holds exactly one match. If
        // the two were never paired, or paired more than once, pair_matches shows it and these
        // fields are absent.
        if (matches.Count() == 1) {
            const Dictionary match = matches.begin()->second.AsDictionary();
            const List players = match.At("players").AsList();
            const Dictionary results = match.At("results").AsDictionary();
            line.Set("results", results);
            line.Set("agree", Agree(results, players.At(0).ToString(), players.At(1).ToString()));
            const auto histories = PointHistories(folder.Path() / "server");
            // Ledgers are logged at a match's end, so a killed client leaves none to compare.
            if (!killed && histories.size() == 2) {
                // The map is ordered by player id, not by client. The comparison is symmetric, so
                // it does not matter which of the two comes first.
                const std::string& first = histories.begin()->second;
                const std::string& second = std::next(histories.begin())->second;
                const bool same =
                    EventsOf(first, "P") == EventsOf(second, "O") && EventsOf(first, "O") == EventsOf(second, "P");
                // Counted from one ledger, which holds both sides: three events of its own and two
                // of the opponent's give 5.
                line.Set("score_events", static_cast<int>(EventsOf(first, "P").size() + EventsOf(first, "O").size()));
                line.Set("events_agree", same);
            }
        }
        if (killed) {
            // The one that died comes back to its hub.
            const auto back = WriteScript(folder.Path(), "back.drive", "wait-screen GameHUBScreen\nserver live\n");
            // The same folder and seed as side 1 had, so the client returns as the player that was
            // killed, to the server that is still running.
            DriveProcess again(server.Url(), back, folder.Path() / "player1", seed + 1);
            const auto restart = WallClock::now();
            while (again.Poll(kReadWait) && SecondsSince(restart) < kHubPatience) continue;
            // The script makes its mark after the wait for the hub screen, so running out of
            // patience before that gives false. It is reported in the line and not counted as an
            // error.
            line.Set("back_at_hub", again.Marks() >= 1);
        }
        // Says that no step threw. A client that ended badly is still counted in errors, so both
        // fields are needed to judge a run.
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
