/*
 * Carries out the start of a match by handing over to a starter chosen by mode. The starters read
 * player data and InGameModeSetup, so the set-up must be complete before AnnounceMatchStart is
 * called. Those that can refuse make their checks before they send, log or record anything, so a
 * false result leaves nothing behind. Requests go out without a callback, and no starter waits for
 * the server's answer. The saga request and the tiered league opponent are built by shared
 * functions, which the autowin of the match-up screen uses as well.
 */
#include "game/ui/modes/matchup/MatchStart.h"

#include "engine/core/Log.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/live/PhotonManager.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using namespace KW::Server;

namespace {

using KW::CoreAnalytics;
using eContinueState = QuickNav::eContinueState;

// Sends a request and forgets it. ORDER_DEPENDENT is set here once for the starters that build
// their fields themselves; CreateSagaMatchLogic sets the same flag for the others.
void SubmitInOrder(const std::string& handlerId, const Dictionary& fields) {
    Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT)->Submit();
}

// Turns the stored number into the enumerator's name, which is the form used for clubs both in the
// request and in the analytics.
std::string ClubName(int club) { return EnumName(static_cast<BrimStructure::eTeam>(club)); }

void StartCampaignMatch() {
    const auto campaign = PlayerData::GetCampaignData();
    SubmitInOrder("startCampaignMatch", {{"weeks_played", campaign->WeeksPlayed()},
                                         {"has_fixture", true},
                                         {"simulate_to_next_match", false},
                                         {"required_team_def", ClubName(campaign->GetNextRequiredTeamDef())}});
    // Season and week are counted from zero in the data and from one in the log: season 0 with 3
    // weeks played is logged as season 1, week 4. Fuel is logged less one, so 5 in hand goes out
    // as 4.
    CoreAnalytics::Log("solo_start_match", {{"opponent", ClubName(campaign->GetCurrentWeeksOpponent())},
                                            {"difficulty", campaign->Difficulty()},
                                            {"season", campaign->Season() + 1},
                                            {"week", campaign->WeeksPlayed() + 1},
                                            {"stage", EnumName(campaign->GetWeekType())},
                                            {"source", "hub"},
                                            {"energy_remaining", campaign->Fuel.GetFuel() - 1}});
    RecordLastPlayedMode(eContinueState::Campaign, {{"arena_id", campaign->ArenaId()}});
}

bool StartTieredLeagueMatch() {
    const auto league = PlayerData::GetTieredLeagueData();
    const std::string opponentId = TieredLeagueOpponentId();
    // This check also protects the rank below. Outside a revenge match the id is empty when
    // SelectedOpponent is null, so past this point it can be dereferenced.
    if (opponentId.empty()) {
        Log::Error("No tiered league opponent is selected");
        return false;
    }
    // The set-up has decided whether this is the revenge: a rival whose revenge is over is an ordinary opponent.
    const int opponentRank =
        league->IsPlayingRevengeMatch ? league->Revenge().m_opponentLeagueRank : league->SelectedOpponent->m_rank;

    // Ranks are stored from zero and logged from one, which leaves 0 free to mean that the player
    // has no score yet: a stored rank of 0 is logged as 1, and a missing score as 0.
    CoreAnalytics::Log("tiered_league_start_match",
                       {{"league_tier", league->Tier()},
                        {"opponent_id", opponentId},
                        {"player_rank", league->PlayerScore() ? league->PlayerScore()->m_rank + 1 : 0},
                        {"opponent_rank", opponentRank + 1},
                        {"is_rival", league->IsPlayingRevengeMatch ? "True" : "False"}});
    SubmitInOrder("startTieredLeagueMatch", {{"opponent_id", opponentId},
                                             {"is_revenge", league->IsPlayingRevengeMatch},
                                             {"fuel", league->Fuel.FuelTimer()}});
    RecordLastPlayedMode(eContinueState::TieredLeague, {{"season_id", league->SeasonIndex()}});
    return true;
}

// Logged just for the first match in an event; the caller decides that from a count of zero
// matches played.
void LogFirstEventMatch(const EventData& event) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    CoreAnalytics::Log("event_join_funnel", {{"action", "lets_play"},
                                             {"league_id", event.Id()},
                                             {"def_id", event.DefId()},
                                             {"state", EnumName(event.State())},
                                             {"opponent_power", setup.AwayPower},
                                             {"player_power", setup.HomePower}});
}

// Builds one entry for each roster bonus in the league's definition, pairing the bonus id with the
// ids of the cards that activate it. The cards are those of the lineup kept for this league's own
// team id, not of the default team.
List FilledBonusSlots(const LeagueData& league) {
    const auto cards = PlayerData::GetTeamData()->FindOrCreateLineup(league.TeamId())->GetAllPlayerItems();
    const List slots;
    // An entry is added without looking at the ids found, so a bonus that no card activates is
    // still listed.
    for (const auto& bonus : league.Definition().m_rosterBonuses)
        slots.Add(Dictionary{{bonus.m_id, bonus.GetActiveBonusPlayersIds(cards)}});
    return slots;
}

bool StartLeagueEventMatch() {
    // A press during a running transaction or a screen change is refused quietly. The screen does
    // not commit on false, so the player can simply press again.
    if (ServerTransactionController::Instance()->IsBusy() || FEScreenManager::Instance()->IsTransitioning())
        return false;
    // The event is known from the flow's state data alone; InGameModeSetup is not asked for it.
    // Without that data there is no league to look up, so the start is refused.
    const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    if (!payload) {
        Log::Error("LeagueEventStateData - MatchUpScreen initialised with no LeagueEventStateData available");
        return false;
    }

    const auto league = PlayerData::GetLeagueData(payload->EventID());
    // Read before the start request is submitted, so the count does not yet include the match now
    // beginning.
    if (league->MatchesPlayed() == 0) LogFirstEventMatch(*payload->Event());
    // A live match names the other player, whom the server finds in the same session.
    const auto live = PhotonManager::Instance();
    // Both parts are needed: the match must be set up as PvP and the manager must exist, since it
    // is dereferenced for the opponent's id. In other cases the field is still sent, but empty.
    const bool isLive = InGameModeSetup::Current().IsPvp && live;
    SubmitInOrder("startLeagueMatch",
                  {{"league_id", payload->EventID()}, {"opponent_id", isLive ? live->OpponentId() : std::string()}});
    // The remaining energy is logged less one, as for the campaign: 3 available is logged as 2.
    CoreAnalytics::Log("event_start_match", {{"brim_event_instance_id", league->Id()},
                                             {"event_def_id", league->DefId()},
                                             {"energy_remaining", league->GetAvailableFuel() - 1},
                                             {"bonus_slots_filled", FilledBonusSlots(*league)}});
    RecordLastPlayedMode(eContinueState::Events, {{"event_id", league->Id()}});
    return true;
}

void StartQuickMatch() {
    // The same field that CreateSagaMatchLogic puts into the request, so server, analytics and the
    // recorded mode all name one node.
    const int node = InGameModeSetup::Current().QuickMatchNodeId;
    CreateSagaMatchLogic("startQuickMatch")->Submit();
    CoreAnalytics::Log("quickmatch_start_match", {{"node_index", node}, {"source", "hub"}});
    RecordLastPlayedMode(eContinueState::QuickMatch, {{"node_index", node}});
}

void StartProgramSagaMatch() {
    const int node = InGameModeSetup::Current().QuickMatchNodeId;
    // The handler's name does not select the map. CreateSagaMatchLogic goes by the mode in the
    // set-up, which must already be PROGRAM_SAGA here.
    CreateSagaMatchLogic("startProgramSagaMatch")->Submit();
    CoreAnalytics::Log("program_saga_start_match", {{"node_index", node}, {"source", "activity_screen"}});
    RecordLastPlayedMode(eContinueState::ProgramSaga, {{"node_index", node}});
}

}  // namespace

// The result tells the caller whether it may leave for the match. Campaign, quick match and
// program saga have no refusal of their own, so they report true as soon as their starter returns.
bool AnnounceMatchStart(eGameMode mode) {
    switch (mode) {
        case eGameMode::EVENT: return StartLeagueEventMatch();
        case eGameMode::CAMPAIGN: StartCampaignMatch(); return true;
        case eGameMode::TIERED_LEAGUE: return StartTieredLeagueMatch();
        case eGameMode::QUICKMATCH: StartQuickMatch(); return true;
        case eGameMode::PROGRAM_SAGA: StartProgramSagaMatch(); return true;
        case eGameMode::STADIUMS_MODE: return true;  // Its own screens have announced it.
        // A mode without a case is refused, so a new mode needs its own line here before its
        // matches can start.
        default: Log::Error("Mode not handled " + EnumName(mode)); return false;
    }
}

Ref<GenericServerTransactionLogic> CreateSagaMatchLogic(const std::string& handlerId) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const Dictionary fields{{"node_index", setup.QuickMatchNodeId}};
    // The branch follows the set-up's mode, not handlerId, so the two must agree. A quick match on
    // node 4 sends node_index 4 with a bucket id and the quick match map; any other mode sends
    // node_index 4 with the seasonal program's map and no bucket. The map of the chosen branch
    // must exist, as its id is read directly.
    if (setup.Mode == eGameMode::QUICKMATCH) {
        fields.Set("bucket_id", PlayerData::GetQuickMatchData()->BucketId());
        fields.Set("map_id", PlayerData::GetQuickMatchData()->Map()->Id());
    } else {
        fields.Set("map_id", PlayerData::GetSeasonalProgramData()->SagaMap()->Id());
    }
    return Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
}

std::string TieredLeagueOpponentId() {
    const auto league = PlayerData::GetTieredLeagueData();
    // A revenge match takes precedence: its opponent is returned even when another one is
    // selected.
    if (league->IsPlayingRevengeMatch) return league->Revenge().m_opponentId;
    return league->SelectedOpponent ? league->SelectedOpponent->m_entrantId : std::string();
}

}  // namespace Brim
