/*
 * Builds the server request that closes a match, choosing the handler and its fields by game mode.
 * The fields come partly from the match setup and partly from the player's data as it stands at
 * the call, so the request should be made before that data moves on to another match. It is only
 * built here; sending it is left to the caller.
 */
#include "game/match/flow/FinishRequest.h"

#include "framework/server/GenericServerTransactionLogic.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using Request = KW::Server::GenericServerTransactionLogic;

// Every finish request is made through here, so that all are marked as order dependent.
Engine::Ref<Request> Finish(std::string handlerId, const Engine::Dictionary& fields) {
    return Engine::Make<Request>(std::move(handlerId), fields, Request::ORDER_DEPENDENT);
}

std::string ClanId() { return KW::Server::PlayerClanData::Instance()->GetPlayerClanId(); }

Engine::Ref<Request> FinishEventMatch() {
    const PlayerEventsData& events = *PlayerData::GetEventsData();
    const Engine::Ref<EventData> event = events.SelectedEvent();
    const EventParams::EventTypeDefinition* type = event ? event->TypeDefinition() : nullptr;
    // With no event selected, or an event without a type definition, there is no handler to name,
    // so the caller gets an empty request just as for a mode that has none.
    if (!type) return nullptr;
    // The handler's name comes from the event type's definition, unlike the other modes, whose
    // names are fixed here.
    return Finish(type->m_finishMatchLogic, {{"event_id", events.SelectedEventId}, {"clan_id", ClanId()}});
}

Engine::Ref<Request> FinishCampaignMatch() {
    const PlayerCampaignData& campaign = *PlayerData::GetCampaignData();
    // The definition arrives as another type and is cast to eTeam, so that the request can carry
    // the team's name in place of a number.
    const auto requiredTeam = static_cast<BrimStructure::eTeam>(campaign.GetNextRequiredTeamDef());
    return Finish("finishCampaignMatch", {{"weeks_played", campaign.WeeksPlayed()},
                                          {"required_team_def", Engine::EnumName(requiredTeam)},
                                          {"arena_id", campaign.ArenaId()}});
}

}  // namespace

Engine::Ref<Request> MakeFinishRequest(const InGameModeSetup& setup) {
    switch (setup.Mode) {
        case eGameMode::EVENT: return FinishEventMatch();
        case eGameMode::CAMPAIGN: return FinishCampaignMatch();
        case eGameMode::TIERED_LEAGUE:
            return Finish("finishTieredLeagueMatch", {{"opponent_id", setup.EventOpponentId},
                                                      {"clan_id", ClanId()},
                                                      {"points_won", setup.TieredLeaguePoints}});
        case eGameMode::TUTORIAL:
            return Finish("finishTutorialMatch",
                          {{"lesson", Engine::EnumName(TutorialManager::Instance()->CurrentLesson())}});
        // The map is used without a check, so one must be selected by the time a quick match ends.
        // The same goes for the saga map below.
        case eGameMode::QUICKMATCH:
            return Finish("finishQuickMatch", {{"bucket_id", PlayerData::GetQuickMatchData()->BucketId()},
                                               {"map_id", PlayerData::GetQuickMatchData()->Map()->Id()},
                                               {"node_index", setup.QuickMatchNodeId}});
        case eGameMode::PROGRAM_SAGA:
            return Finish("finishProgramSagaMatch", {{"map_id", PlayerData::GetSeasonalProgramData()->SagaMap()->Id()},
                                                     {"node_index", setup.QuickMatchNodeId}});
        // Shares no fields with the map modes: the stadium alone tells which match it was.
        case eGameMode::STADIUMS_MODE: return Finish("finishStadiumsModeMatch", {{"stadium_id", setup.StadiumId}});
        // Callers must check for an empty result before using the request.
        default: return nullptr;
    }
}

}  // namespace Brim
