/*
 * Takes a quick match from the front end to its result by stepping the driver frame by frame.
 * LoadQuickMatch comes first: it stages the server's settings, seeds the random streams and sends
 * the requests. Both ways of playing then share one loop, which puts a bot on the match and
 * differs only in the test for going on. That loop throws a StepFailure when the match stalls or
 * runs too long.
 */
#include "game/harness/Autoplay.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/MatchBot.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"

namespace Brim {
namespace {

// Seconds.
constexpr double kLoadingPatience = 60;
// The longest that one play state may last, while the next limit holds for one whole call of
// PlayWhile.
constexpr double kStatePatience = 60;
constexpr double kMatchPatience = 3600;
constexpr double kSettlingTime = 2;

// An empty text tells the driver that nothing stands in the way; any other text names what is
// still missing.
void WaitFor(Driver& driver, const char* what, Engine::FunctionRef<bool()> isThere) {
    driver.WaitUntilClear([&] { return isThere() ? "" : fmt::format("{} never came", what); }, kLoadingPatience);
}

// The test runs before each step and afterFrame after it, so a match that is already where it
// should be gets no further frame.
void PlayWhile(Driver& driver, std::uint64_t seed, Engine::FunctionRef<void()> afterFrame,
               Engine::FunctionRef<bool(const Game&)> isPlaying) {
    driver.WaitUntilClear([] { return std::string(Game::Instance() ? "" : "there is no match"); }, kLoadingPatience);
    const Engine::Handle<Game> game = Game::Instance();
    // Join does nothing when the match already has a bot. Autoplay after AutoplayUntil therefore
    // goes on with the first bot, and its own seed has no effect.
    MatchBot::Join(*game, seed);

    const double start = Engine::Time::LevelRealtime();
    // A failed request may restart the client, which ends the match with no results.
    while (game && isPlaying(*game)) {
        const double now = Engine::Time::LevelRealtime();
        // A state that began before this call is timed from the call. One entered at 100 seconds
        // and taken over at 150 stalls after 210, not after 160.
        if (now > std::max<double>(start, game->StateRealTime()) + kStatePatience)
            throw StepFailure("the match has stalled in " + Engine::EnumName(game->PlayState()));
        if (now > start + kMatchPatience) throw StepFailure("the match does not end");
        driver.Step();
        afterFrame();
    }
}

}  // namespace

void RequestQuickMatch() {
    const PlayerQuickMatchData& quickMatch = *PlayerData::GetQuickMatchData();
    const int node = quickMatch.Map()->GetFirstReadyNodeIndex();
    InGameModeSetup::Current().InitMatch(eGameMode::QUICKMATCH);
    InGameModeSetup::Current().QuickMatchNodeId = node;

    using Request = KW::Server::GenericServerTransactionLogic;
    // The setup is submitted before the start, with the same fields, and neither answer is waited
    // for here.
    for (const char* handler : {"setupQuickMatch", "startQuickMatch"}) {
        const Engine::Dictionary fields{
            {"node_index", node}, {"bucket_id", quickMatch.BucketId()}, {"map_id", quickMatch.Map()->Id()}};
        Engine::Make<Request>(handler, fields, Request::ORDER_DEPENDENT)->Submit();
    }
}

void LoadQuickMatch(Driver& driver, const Engine::Dictionary& overrides, std::uint64_t seed, int lateFrames) {
    // The overrides have to be at the server before the requests below set up the match.
    driver.Server().Control("document", {{"name", "match_overrides"}, {"set", overrides}});
    WaitFor(driver, "the front end", [] {
        const auto manager = GameManager::Instance();
        return manager && manager->GameState() == eGameState::Frontend && !manager->IsLoading();
    });
    driver.Wait(kSettlingTime);
    for (int frame = 0; frame < lateFrames; ++frame) driver.Step();
    // Whatever the menus have drawn from the streams must not reach the match.
    Engine::Random::SeedAll(seed);
    // The game has a random stream beside the engine's, and both need the seed for the match to
    // repeat.
    GameRandom::InitState(seed);
    RequestQuickMatch();
    driver.Wait(kSettlingTime);

    KW::Frontend::FEFlowController::Instance()->PopAllDynamicFlowFsm();
    WaitFor(driver, "the match", [] { return static_cast<bool>(Game::Instance()); });
}

// Reaching EndOfGame is not enough: frames go on until ResultsData is there as well.
void Autoplay(Driver& driver, std::uint64_t seed, Engine::FunctionRef<void()> afterFrame) {
    PlayWhile(driver, seed, afterFrame,
              [](const Game& game) { return game.PlayState() != ePlayState::EndOfGame || !game.ResultsData; });
}

void AutoplayUntil(Driver& driver, std::uint64_t seed, ePlayState state) {
    // A match that is already in the wanted state must leave it first. Called during Prep for
    // Prep, this plays the down and returns at the next Prep; called during Snap, it returns at
    // the first Prep.
    bool hasLeft = false;
    const auto isBefore = [&](const Game& game) {
        hasLeft = hasLeft || game.PlayState() != state;
        if (game.PlayState() == ePlayState::EndOfGame && state != ePlayState::EndOfGame)
            throw StepFailure("the match ended before " + Engine::EnumName(state));
        return !hasLeft || game.PlayState() != state;
    };
    PlayWhile(driver, seed, [] {}, isBefore);
}

}  // namespace Brim
