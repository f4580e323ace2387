/*
 * Leads the player from the final score to the rewards and out of the match. Activation starts
 * UpdateScreen, a routine that shows the summary, waits for the results request, publishes its
 * data and then takes one of two paths: banked points for PvP, or event bonuses and total rewards
 * otherwise. Progress is shown through the "stage" variable of the data dictionary, and the waits
 * end when m_isSkipClicked is set. Conclude decides whether to leave or to show the league first.
 * OnRetry stops these routines and replays the match.
 */
#include "game/match/results/ResultsScreen.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/match/flow/Game.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/results/ResultScreenEventBonusItem.h"
#include "game/match/results/ScoreLists.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/matchup/MatchUpPanels.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::Routine;
using enum ResultsScreen::eStages;

// Seconds.
constexpr float kSkipDelay = 1.5f;
// Counted from when skipping becomes possible, so the summary lasts at most 1.5 + 4.5 = 6 seconds
// after the results request has ended.
constexpr float kSummaryTimeout = 4.5f;
constexpr float kBonusScoreTime = 2.35f;
constexpr float kFirstBonusDelay = 0.5f;
constexpr float kBonusSlideTime = 0.25f;

constexpr const char* kStadiumMatchesKey = "stadium_matches_played";

const InGameModeSetup& Setup() { return InGameModeSetup::Current(); }

bool HasWon() { return Game::Instance()->HasWon(); }

void SendFlowEvent(const std::string& event) { KW::Frontend::FEFlowController::Instance()->SendFlowEvent(event); }

RewardsDefinition RewardsOf(const Dictionary& resultsData) {
    return KW::DictReader(resultsData).Read<RewardsDefinition>("rewards");
}

// The first item of this type decides; further ones are not added to it. Without one the result is
// 0.
int EventPointsIn(const RewardsDefinition& rewards) {
    for (const RewardsDefinition::Item& item : rewards.m_items)
        if (item.m_type == RewardsDefinition::Item::eType::event_points) return item.m_num;
    return 0;
}

int EventPointsOf(const Dictionary& resultsData) { return EventPointsIn(RewardsOf(resultsData)); }

// The stage tells the caller how far this got if something throws: 0 while reading the rewards, 1
// while looking for the points, 2 while preparing the event and its cards, then one more for each
// bonus. A logged 4 thus points to the second bonus.
void LogBonusesWon(const Dictionary& resultsData, const std::string& eventId, int& stage) {
    const RewardsDefinition rewards = RewardsOf(resultsData);
    stage = 1;
    const int eventPoints = EventPointsIn(rewards);
    stage = 2;
    const Engine::Ref<EventData> event = PlayerData::GetEventsData()->SelectedEvent();
    if (!event) return;
    const auto cards = PlayerData::GetTeamData()->FindOrCreateLineup(event->TeamId())->GetAllPlayerItems();
    // Made once before the loop, so the reports of one match share the same id.
    const std::string matchId = Engine::Format("{0}_{1}", KW::Server::ServerController::Instance()->GetPlayerId(),
                                               KW::SyncedTime::GetCurrentTimeInSeconds());
    for (const auto& bonus : event->Definition().m_rosterBonuses) {
        ++stage;
        if (bonus.m_rewards.m_items.empty()) continue;
        const RewardsDefinition::Item& reward = bonus.m_rewards.m_items.front();
        // Won and possible rewards go out side by side: three active players of eight, at 50 each,
        // report 150 and 400.
        const int active = bonus.GetNumActiveBonuses(cards);
        KW::CoreAnalytics::Log("event_bonus_won", {{"league_id", eventId},
                                                   {"def_id", event->DefId()},
                                                   {"won", HasWon()},
                                                   {"match_id", matchId},
                                                   {"event_points", eventPoints},
                                                   {"bonus_reward_type", Engine::EnumName(reward.m_type)},
                                                   {"bonus_reward_num", active * reward.m_num},
                                                   {"potential_bonus_reward_num", bonus.m_maxPlayers * reward.m_num},
                                                   {"active_bonus_players", active},
                                                   {"max_bonus_players", bonus.m_maxPlayers}});
    }
}

/// Analytics never hold up the results: a failure is logged with how far the report got.
void LogEventBonusRewardsWon(const Dictionary& resultsData) {
    // Both are declared outside the try so that the handler can still log them.
    const std::string eventId = PlayerData::GetEventsData()->SelectedEventId;
    int stage = 0;
    try {
        LogBonusesWon(resultsData, eventId, stage);
    } catch (const std::exception& error) {
        KW::Debug::LogErrorFormat("LogEventBonusRewardsWon exception eventId=${0} stage={1} e={2}", eventId, stage,
                                  error.what());
    }
}

/// Returns how many there have been.
int CountStadiumMatch() {
    // The stored count goes up by one, but never falls below the wins the account knows of. With 4
    // stored and 12 won, the result is 12, which is stored for next time. Each call counts a
    // match, so it must run once for each match.
    const int played =
        std::max(KW::PerPlayerPrefs::GetInt(kStadiumMatchesKey) + 1, PlayerData::GetAccountStats()->StadiumMatchesWon);
    KW::PerPlayerPrefs::SetInt(kStadiumMatchesKey, played);
    return played;
}

void Submit(const std::string& handlerId, const Dictionary& fields) {
    using Request = KW::Server::GenericServerTransactionLogic;
    // OnRetry submits two of these in a row, the set-up and then the start, and both carry the
    // order-dependent mark.
    Engine::Make<Request>(handlerId, fields, Request::ORDER_DEPENDENT)->Submit();
}

}  // namespace

ENGINE_REGISTER(ResultsScreen);

void ResultsScreen::Describe(Engine::Type<ResultsScreen>& type) {
    type.Field("m_bonusItem", &ResultsScreen::m_bonusItem)
        .Field("m_bonusSpacing", &ResultsScreen::m_bonusSpacing)
        .Handler("SkipClicked", &ResultsScreen::SkipClicked)
        .Handler("OnContinue", &ResultsScreen::OnContinue)
        .Handler("OnRetry", &ResultsScreen::OnRetry)
        .Handler("OnAnimFinished", &ResultsScreen::OnAnimFinished)
        .Handler("SetTimelineTab", &ResultsScreen::SetTimelineTab)
        .Handler("ShowEveryPlay", &ResultsScreen::ShowEveryPlay);
}

void ResultsScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // This item is only the template; RevealBonuses makes a copy for each bonus and switches that
    // on.
    m_bonusItem->GetSceneObject()->SetActive(false);
}

void ResultsScreen::OnScreenActivated() {
    StartRoutine(UpdateScreen());
    ShowEveryPlay(false);
    SetTimelineTab("Graph");
}

void ResultsScreen::SetStringVariable(const std::string& variableName, const std::string& value) {
    m_dd->SetVariable(variableName, value);
}

void ResultsScreen::SetFloatVariable(const std::string& variableName, float value) {
    m_dd->SetVariable(variableName, value);
}

// Fills in a fixed 5 to 4 win. It reads neither the game nor the match setup, but needs m_dd, so
// Awake must have run.
void ResultsScreen::SetTestData() {
    using eTeam = BrimStructure::eTeam;
    constexpr eTeam kPlayerTeam = eTeam::beacons;
    constexpr eTeam kOpponentTeam = eTeam::anchors;
    m_dd->SetVariables({{"player_score", 5},
                        {"opponent_score", 4},
                        {"win_state", "won"},
                        {"player_team", kPlayerTeam},
                        {"opponent_team", kOpponentTeam},
                        {"formatted_player_team", "TEXT_Short_" + Engine::EnumName(kPlayerTeam)},
                        {"formatted_opponent_team", "TEXT_Short_" + Engine::EnumName(kOpponentTeam)}});
}

void ResultsScreen::SetTimelineTab(const std::string& tab) { m_dd->SetVariable("timeline_tab", tab); }

// The two variables are opposites: either plays are collated into drives, or each is listed under
// drive headers. They are set before Publish receives the same dictionary.
void ResultsScreen::ShowEveryPlay(bool everyPlay) {
    m_dd->SetVariables({{"collate_drives", !everyPlay}, {"show_drive_headers", everyPlay}});
    ScoreLists::Publish(Game::Instance()->PointHistory(), Setup().PlayerTeamId(), Setup().OpponentTeamId(), *m_dd);
}

void ResultsScreen::SetStage(eStages stage) { m_dd->SetVariable("stage", stage); }

// Both the button and Conclude end up here. If the override returns true it has taken over, and
// the flow event is not sent.
void ResultsScreen::OnContinue() {
    if (!m_overrideCollectAction()) SendFlowEvent("ON_FRONTEND");
}

// The retry button is shown only after a loss in a quick match or a program saga, so anything but
// a quick match is treated as a saga here. QuickMatchNodeId holds the node for both.
void ResultsScreen::OnRetry() {
    const bool isQuickMatch = Setup().Mode == eGameMode::QUICKMATCH;
    const std::string match = isQuickMatch ? "QuickMatch" : "ProgramSagaMatch";
    const int node = Setup().QuickMatchNodeId;
    const Dictionary start{{"node_index", node}};
    if (isQuickMatch) start.Set("bucket_id", PlayerData::GetQuickMatchData()->BucketId());
    start.Set("map_id", isQuickMatch ? PlayerData::GetQuickMatchData()->Map()->Id()
                                     : PlayerData::GetSeasonalProgramData()->SagaMap()->Id());

    // The handler ids are put together from the mode: a quick match submits "setupQuickMatch" here
    // and "startQuickMatch" below. The start also carries the map, and for a quick match the
    // bucket.
    Submit("setup" + match, {{"node_index", node}});
    KW::CoreAnalytics::Log(isQuickMatch ? "quickmatch_start_match" : "program_saga_start_match",
                           {{"node_index", node}, {"source", "retry"}});
    Submit("start" + match, start);
    // UpdateScreen may still be waiting for a skip. Left running, it could reach Conclude and send
    // the player to the front end during the replay.
    StopAllRoutines();
    SendFlowEvent("ON_REPLAY");
}

// The summary goes up before the results request is done, so the player sees the score at once.
// The request is then polled each frame until it is no longer in flight, whether it succeeded or
// not, and only after that are rewards read.
Routine ResultsScreen::UpdateScreen() {
    WaitingForAnim = true;
    ShowSummary();
    while (Game::Instance()->ResultsState == Game::eResultsState::InFlight) co_await Engine::NextFrame();
    ShowResultsData();
    co_await SkippableWait(kSkipDelay, kSummaryTimeout);
    // ShowSummary switched the effects off; they come on for a win only after the summary has had
    // its time.
    m_dd->SetVariable("enable_win_vfx", HasWon());

    // A PvP match ends within ShowBankedPoints, so no event bonuses are revealed or reported on
    // this path.
    if (Setup().UsePvpUI()) {
        co_await ShowBankedPoints();
        co_return;
    }
    const bool hasBonuses = m_resultsData.Has("bonuses");
    if (hasBonuses && HasWon()) {
        co_await RevealBonuses();
        SetStage(Stage_4B_BonusTotalRewards);
    } else {
        // After a loss the bonuses are reported without being revealed. RevealBonuses makes the
        // same report itself, so neither path sends it twice.
        if (hasBonuses) LogEventBonusRewardsWon(m_resultsData);
        SetStage(Stage_2_TotalRewards);
    }
    co_await WaitForSkip();
    // Conclude returns false when it has put up the league view. The player has not left yet, so
    // WaitingForAnim stays true.
    if (Conclude()) WaitingForAnim = false;
}

void ResultsScreen::ShowSummary() {
    Game& game = *Game::Instance();
    const InGameModeSetup& setup = Setup();
    // Level scores count as a draw only if the game was not won. At 14 all, HasWon decides between
    // "won" and "draw"; at 14 to 20 without a win it is "lost".
    const char* winState = HasWon() ? "won" : "lost";
    const std::string playerClub = "TEXT_Short_" + Engine::EnumName(setup.PlayerTeamId());
    const std::string opponentClub = "TEXT_Short_" + Engine::EnumName(setup.OpponentTeamId());
    // The switches at the end of this list also clear what an earlier showing may have left:
    // rewards, retry, bonuses, effects and skipping all start off and are turned on by later
    // steps.
    m_dd->SetVariables({{"player_score", game.PlayerScore()},
                        {"opponent_score", game.OpponentScore()},
                        {"win_state", !HasWon() && game.PlayerScore() == game.OpponentScore() ? "draw" : winState},
                        {"is_pvp", setup.UsePvpUI()},
                        {"player_name", setup.PlayerName()},
                        {"opponent_name", setup.OpponentName()},
                        {"player_team", setup.PlayerTeamId()},
                        {"opponent_team", setup.OpponentTeamId()},
                        {"formatted_player_team", playerClub},
                        {"formatted_opponent_team", opponentClub},
                        // Under each club, who played for it, as the match-up named them.
                        {"show_player_name", !MatchUpPanels::IsNamedAfterClub(setup.PlayerName(), playerClub)},
                        {"show_opponent_name", !MatchUpPanels::IsNamedAfterClub(setup.OpponentName(), opponentClub)},
                        {"show_avatars", setup.ShowAvatars},
                        {"is_tiered_league", setup.Mode == eGameMode::TIERED_LEAGUE},
                        {"show_rewards", false},
                        {"show_retry", false},
                        {"has_bonuses", false},
                        {"enable_win_vfx", false},
                        {"enable_skip", false},
                        {"results_state", game.ResultsState}});
    if (setup.ShowAvatars)
        m_dd->SetVariables({{"home_avatar", setup.HomeAvatar()}, {"away_avatar", setup.AwayAvatar()}});
    SetStage(Stage_1_Summary);

    // The presentation may be absent, in which case only the players are hidden.
    if (const auto presentation = InGameFSM::Instance()) presentation->MatchOver(HasWon());
    game.HidePlayers();
}

void ResultsScreen::ShowResultsData() {
    const Game& game = *Game::Instance();
    const bool isOnMap = Setup().Mode == eGameMode::QUICKMATCH || Setup().Mode == eGameMode::PROGRAM_SAGA;
    // Without results an empty dictionary stands in, so later reads find no rewards, no bonuses
    // and a rank change of 0.
    m_resultsData = game.ResultsData.value_or(Dictionary());
    m_dd->SetVariables(m_resultsData);
    // Set after the results' own fields, so these values win if a name occurs in both. Rewards
    // need the ShowRewards flag and at least one item. A retry needs a map mode, a loss and an
    // answered request; a request that ended in another state offers none.
    m_dd->SetVariables({{"show_rewards", ShowRewards && !RewardsOf(m_resultsData).m_items.empty()},
                        {"show_retry", isOnMap && !HasWon() && game.ResultsState == Game::eResultsState::Answered},
                        {"results_state", game.ResultsState}});

    GameplayTracker::Instance()->OnMatchEnd(Setup());
    if (ShowRewards) AeoEvents::Instance()->SetEarnCycleState(AeoEvents::eEarnCycleState::EARNED_CURRENCY);
}

// A forfeited match skips the score stage and goes straight to the rewards. Outside the stadiums
// mode the routine ends on the reward stage without a wait, and leaving is then up to OnContinue.
// In the stadiums mode it waits for a skip and lets Conclude choose the next step.
Routine ResultsScreen::ShowBankedPoints() {
    if (!Game::Instance()->Forfeited()) {
        SetStage(m_dd->GetBool("use_new_timeline_layout") ? Stage_1C_DuelryAttackScoreNew : Stage_1B_DuelryAttackScore);
        co_await DelayedWaitForSkip();
    }
    if (Setup().Mode != eGameMode::STADIUMS_MODE) {
        m_dd->SetVariable("event_points", EventPointsOf(m_resultsData));
        SetStage(Stage_2C_DuelryMatchRewards);
        co_return;
    }

    const auto* stadium = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(Setup().StadiumId);
    // The figure shown is twice the stadium's wager, so 500 becomes 1000. A stadium without a
    // definition shows 0.
    m_dd->SetVariables({{"stadium_id", Setup().StadiumId}, {"match_wager", stadium ? 2 * stadium->m_match_wager : 0}});
    SetStage(Stage_2D_StadiumMatchRewards);
    co_await WaitForSkip();
    Conclude();
}

Routine ResultsScreen::RevealBonuses() {
    SetStage(Stage_2B_BonusesScores);
    co_await Engine::WaitSeconds(kBonusScoreTime);
    // Without a selected event the count is 0 and the list of bonuses empty, so the loop below,
    // which dereferences the event, does not run.
    const Engine::Ref<EventData> event = PlayerData::GetEventsData()->SelectedEvent();
    m_dd->SetVariable("num_active_bonuses", event ? event->GetNumActiveBonuses() : 0);
    SetStage(Stage_3B_BonusesRewards);
    co_await Engine::WaitSeconds(kFirstBonusDelay);

    // A copy, because new game data may arrive meanwhile.
    const auto bonuses = event ? event->Definition().m_rosterBonuses : std::vector<EventData::RosterWinBonus>();
    for (const EventData::RosterWinBonus& bonus : bonuses) {
        // The earlier bonuses move down first, which frees the template's place at the top for the
        // new one.
        if (!m_bonusItems.empty()) co_await SlideBonuses();
        const auto item = Engine::Instantiate(m_bonusItem, m_bonusItem->GetTransform()->Parent());
        // The newest goes to the front, and SlideBonuses relies on it: an item's index is the
        // number of places it lies below the top before a slide.
        m_bonusItems.insert(m_bonusItems.begin(), item);
        item->GetSceneObject()->SetActive(true);
        item->StartAnimation(*event, bonus);
        while (!item->Finished()) {
            co_await Engine::NextFrame();
            // A press hurries only the item being dealt. The next bonus plays at its normal pace,
            // although the slide before it is cut short.
            if (Engine::Input::WasPrimaryPressed()) item->Skip();
        }
    }
    LogEventBonusRewardsWon(m_resultsData);
    co_await DelayedWaitForSkip();
}

// Moves every shown item down by one place. With a spacing of 100, two items at 0 and -100 below
// the template's position end at -100 and -200. Positions are worked out afresh from the template
// each time, so rounding does not build up from slide to slide.
Routine ResultsScreen::SlideBonuses() {
    const Engine::Vector3 top = m_bonusItem->GetTransform()->LocalPosition();
    for (float t = 0; t < 1;) {
        // The step is a share of the slide time, capped at 1 so that the items stop exactly on
        // their places. If the latest item was skipped, the slide jumps to its end without waiting
        // a frame.
        t = m_bonusItems.front()->Skipped() ? 1 : std::min(t + Engine::Time::DeltaTime() / kBonusSlideTime, 1.0f);
        for (int i = 0; i < std::ssize(m_bonusItems); ++i)
            m_bonusItems[i]->GetTransform()->SetLocalPosition(top - Engine::Axis::Up * m_bonusSpacing * (t + i));
        if (t < 1) co_await Engine::NextFrame();
    }
}

// Returns true if it moved on through OnContinue, and false if it stopped at the league view, from
// which the player still has to continue.
bool ResultsScreen::Conclude() {
    if (Setup().Mode == eGameMode::STADIUMS_MODE) {
        const int rankChange = KW::DictReader(m_resultsData).Read("rank_change", 0);
        // The count stands first in the condition so that a match is counted even when the rank
        // has not changed. With a limit of 3, the fourth match is the first that can show the
        // league view.
        if (CountStadiumMatch() > ClientTweakParams::Instance()->m_numStadiumMatchesToSupressLeaderboard &&
            rankChange != 0) {
            // The size and the direction are published apart: a change of -3 becomes 3 and "Down".
            m_dd->SetVariables({{"rank_change", std::abs(rankChange)}, {"rank_state", rankChange > 0 ? "Up" : "Down"}});
            SetStage(Stage_5_LeagueView);
            return false;
        }
    }
    OnContinue();
    return true;
}

// Uses real time for both the delay and the timeout, so a change in game speed does not stretch
// them. Once skipping is enabled, either a click or the timeout ends the wait.
Routine ResultsScreen::SkippableWait(float enableSkipSeconds, float timeoutSeconds) {
    co_await Engine::WaitRealSeconds(enableSkipSeconds);
    // Cleared just before skipping is enabled, so a click made during the delay does not end the
    // wait at once.
    m_isSkipClicked = false;
    m_dd->SetVariable("enable_skip", true);
    const double end = Engine::Time::RealtimeSinceStartup() + timeoutSeconds;
    while (!m_isSkipClicked && Engine::Time::RealtimeSinceStartup() < end) co_await Engine::NextFrame();
    m_dd->SetVariable("enable_skip", false);
}

// Unlike SkippableWait this has no timeout: after the delay the screen stays until the player
// clicks.
Routine ResultsScreen::DelayedWaitForSkip() {
    co_await Engine::WaitSeconds(kSkipDelay);
    m_dd->SetVariable("enable_skip", true);
    co_await WaitForSkip();
    m_dd->SetVariable("enable_skip", false);
}

Routine ResultsScreen::WaitForSkip() {
    // The flag is reset on entry, so the click that ended one stage cannot end the next as well.
    // Leaving enable_skip alone is deliberate to the split: callers that need the variable set it
    // around this call.
    for (m_isSkipClicked = false; !m_isSkipClicked;) co_await Engine::NextFrame();
}

}  // namespace Brim
