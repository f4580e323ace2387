/*
 * Plays quick matches one at a time, each in a fresh Driver with a new player's folder, against
 * the server that the batch keeps running. Play loads the match, attaches a recorder, lets the bot
 * play, and checks that the server received the result exactly once. A failure during these steps
 * becomes a problem in the returned line, and the figures are still collected before the driver
 * stops. The clock reached at the end is kept for the next player.
 */
#include "apps/brim-sim/SimulatedMatch.h"

#include <chrono>
#include <iostream>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Frame.h"
#include "framework/core/PerPlayerPrefs.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/Autoplay.h"
#include "game/harness/MatchRecorder.h"
#include "game/match/flow/Game.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr double kSettlingTime = 2;

Dictionary MatchOverrides(const SimOptions& options) {
    return {{"player_power", options.power.first},
            {"opponent_power", options.power.second},
            {"setup", Dictionary{{"game_script", options.script}}}};
}

/// The server has heard the players before this one too.
int CountResultsSent(Driver& driver) {
    const List requests = driver.Server().Control("requests", {{"match", "finishQuickMatch"}}).Get("requests").AsList();
    const std::string player = KW::PerPlayerPrefs::GetPlayerId();
    // Requests of earlier players are still in the server's list, so they are told apart by the
    // player id inside each JSON body.
    return static_cast<int>(std::ranges::count_if(requests, [&](const Value& request) {
        const std::string body = request.AsDictionary().Get("body").ToString();
        return Json::Parse(body).value_or(Value()).To<Dictionary>().Get("player_id") == player;
    }));
}

}  // namespace

// The server is started on the folder's path, so the folder must stay declared before it in the
// class. Destruction runs the other way: the server goes first, then its folder.
MatchBatch::MatchBatch(SimOptions options)
    : m_options(std::move(options)),
      m_server({.dataDir = m_serverFolder.Path(), .testControls = true, .randomSeed = kTestDrawsSeed}),
      m_nextUtc(FirstDriveUtc) {}

Dictionary MatchBatch::Play(std::uint64_t seed) {
    const SimOptions& options = m_options;
    const auto start = std::chrono::steady_clock::now();
    const TemporaryFolder newPlayer;
    Driver driver({.launch = {.serverUrl = m_server.Url(),
                              .dataFolder = newPlayer.Path(),
                              .forTesting = true,
                              .headless = !options.draw},
                   .seed = seed,
                   .firstUtc = m_nextUtc});
    const Dictionary line{{"seed", static_cast<std::int64_t>(seed)}, {"script", options.script}, {"finished", false}};
    std::vector<std::string> problems;
    Handle<MatchRecorder> recorder;

    // Outside the try block: a game that cannot start throws out of Play and gives no line.
    driver.Start();
    try {
        LoadQuickMatch(driver, MatchOverrides(options), seed, options.lateFrames);
        recorder = Game::Instance()->GetSceneObject()->AddComponent<MatchRecorder>();
        driver.Errors().SetStep("match");
        Frame::SetDrawing(options.draw);
        Autoplay(driver, seed);
        // The count below follows this wait, so a result that arrives shortly after the match's
        // end is still included.
        driver.Wait(kSettlingTime);
        line.Set("finished", true);
        // Both 0 and 2 are problems: a lost result and a repeated one.
        if (const int sent = CountResultsSent(driver); sent != 1)
            problems.push_back(fmt::format("the result was sent {} times", sent));
    } catch (const std::exception& failure) {
        problems.push_back(failure.what());
    }
    // The recorder is null if loading failed. If the bot failed later, what was recorded up to
    // then is still written. This has to come before Stop, while the game's objects exist.
    if (recorder) recorder->WriteTo(line);
    line.Set("virtual_seconds", RoundToInt(Time::RealtimeSinceStartup()));
    // Becomes the next Driver's firstUtc, so time on the shared server does not run backwards from
    // one player to the next.
    m_nextUtc = Time::UtcNow();
    driver.Stop();

    // Errors that the driver noted without throwing count as well, so a line can be finished and
    // still have errors above 0.
    std::ranges::copy(driver.Errors().Unexpected(), std::back_inserter(problems));
    for (const std::string& problem : problems) std::cerr << "brim-sim: seed " << seed << ": " << problem << '\n';
    line.Set("errors", static_cast<int>(problems.size()));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    line.Set("seconds", elapsed.count() / 1000.0);
    return line;
}

}  // namespace Brim
