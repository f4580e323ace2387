#include "apps/brim-sim/SimulatedMatch.h"

#include <chrono>
#include <iostream>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Frame.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/GameManager.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/Autoplay.h"
#include "game/harness/MatchRecorder.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr double kPatience = 60;  ///< Seconds.
constexpr double kSettlingTime = 2;

void WaitFor(Driver& driver, const char* what, FunctionRef<bool()> isThere) {
    driver.WaitUntilClear([&] { return isThere() ? "" : fmt::format("{} never came", what); }, kPatience);
}

void LoadMatch(Driver& driver, const SimOptions& options, std::uint64_t seed) {
    const Dictionary overrides{{"player_power", options.power.first},
                               {"opponent_power", options.power.second},
                               {"setup", Dictionary{{"game_script", options.script}}}};
    driver.Server().Control("document", {{"name", "match_overrides"}, {"set", overrides}});

    WaitFor(driver, "the front end", [] {
        const auto manager = GameManager::Instance();
        return manager && manager->GameState() == eGameState::Frontend && !manager->IsLoading();
    });
    driver.Wait(kSettlingTime);
    // Whatever the menus have drawn from the streams must not reach the match.
    Random::SeedAll(seed);
    GameRandom::InitState(seed);
    RequestQuickMatch();
    driver.Wait(kSettlingTime);

    KW::Frontend::FEFlowController::Instance()->PopAllDynamicFlowFsm();
    WaitFor(driver, "the match", [] { return static_cast<bool>(Game::Instance()); });
}

int CountResultsSent(Driver& driver) {
    const List requests = driver.Server().Control("requests", {}).Get("requests").AsList();
    return static_cast<int>(std::ranges::count_if(requests, [](const Value& request) {
        return request.AsDictionary().Get("path").ToString().ends_with("finishQuickMatch");
    }));
}

}  // namespace

Dictionary SimulateMatch(const SimOptions& options, std::uint64_t seed) {
    const auto start = std::chrono::steady_clock::now();
    const TemporaryFolder newPlayer;
    Driver driver(
        {.launch = {.dataFolder = newPlayer.Path(), .forTesting = true, .headless = !options.draw}, .seed = seed});
    const Dictionary line{{"seed", static_cast<std::int64_t>(seed)}, {"finished", false}};
    std::vector<std::string> problems;
    Handle<MatchRecorder> recorder;

    driver.Start();
    try {
        LoadMatch(driver, options, seed);
        recorder = Game::Instance()->GetSceneObject()->AddComponent<MatchRecorder>();
        driver.Errors().SetStep("match");
        Frame::SetDrawing(options.draw);
        Autoplay(driver, seed);
        driver.Wait(kSettlingTime);
        line.Set("finished", true);
        if (const int sent = CountResultsSent(driver); sent != 1)
            problems.push_back(fmt::format("the result was sent {} times", sent));
    } catch (const std::exception& failure) {
        problems.push_back(failure.what());
    }
    if (recorder) recorder->WriteTo(line);
    line.Set("virtual_seconds", RoundToInt(Time::RealtimeSinceStartup()));
    driver.Stop();

    std::ranges::copy(driver.Errors().Unexpected(), std::back_inserter(problems));
    for (const std::string& problem : problems) std::cerr << "brim-sim: seed " << seed << ": " << problem << '\n';
    line.Set("errors", static_cast<int>(problems.size()));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    line.Set("seconds", elapsed.count() / 1000.0);
    return line;
}

}  // namespace Brim
