#include "game/harness/Autoplay.h"

#include "engine/core/Time.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/MatchBot.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"

namespace Brim {
namespace {

// Seconds.
constexpr double kLoadingPatience = 60;
constexpr double kStatePatience = 60;
constexpr double kMatchPatience = 3600;

}  // namespace

void RequestQuickMatch() {
    const PlayerQuickMatchData& quickMatch = *PlayerData::GetQuickMatchData();
    const int node = quickMatch.Map()->GetFirstReadyNodeIndex();
    InGameModeSetup::Current().InitMatch(eGameMode::QUICKMATCH);
    InGameModeSetup::Current().QuickMatchNodeId = node;

    using Request = KW::Server::GenericServerTransactionLogic;
    for (const char* handler : {"setupQuickMatch", "startQuickMatch"}) {
        const Engine::Dictionary fields{
            {"node_index", node}, {"bucket_id", quickMatch.BucketId()}, {"map_id", quickMatch.Map()->Id()}};
        Engine::Make<Request>(handler, fields, Request::ORDER_DEPENDENT)->Submit();
    }
}

void Autoplay(Driver& driver, std::uint64_t seed) {
    driver.WaitUntilClear([] { return std::string(Game::Instance() ? "" : "there is no match"); }, kLoadingPatience);
    const Engine::Handle<Game> game = Game::Instance();
    MatchBot::Join(*game, seed);

    const double start = Engine::Time::RealtimeSinceStartup();
    while (game->PlayState() != ePlayState::EndOfGame || !game->ResultsData) {
        const double now = Engine::Time::RealtimeSinceStartup();
        if (now > std::max<double>(start, game->StateRealTime()) + kStatePatience)
            throw StepFailure("the match has stalled in " + Engine::EnumName(game->PlayState()));
        if (now > start + kMatchPatience) throw StepFailure("the match does not end");
        driver.Step();
    }
}

}  // namespace Brim
