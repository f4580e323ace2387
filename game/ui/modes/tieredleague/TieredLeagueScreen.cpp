/*
 * Shows the tiered league by writing PlayerTieredLeagueData into the variables of a
 * UIDataDictionary, for the screen as a whole and for each row of its standings. The screen
 * subscribes to the league's UpdatedEvents on activation and unsubscribes when disabled; an update
 * either leaves for the processing flow or ends in Refresh, which fills in the lists once the data
 * is current and the season active. The tab handlers work only while the screen is active. A row
 * receives its Score in OnInitItem, and a click on it records the opponent in the league's data,
 * submits the match setup and sends the flow on to the game. That record also brings a later
 * Refresh back to the revenge tab.
 */
#include "game/ui/modes/tieredleague/TieredLeagueScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/config/rewards/RewardParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/XPRoadLesson.h"
#include "game/ui/modes/tieredleague/RevengePanel.h"
#include "game/ui/modes/tieredleague/TieredLeagueStandings.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using eLeagueState = PlayerTieredLeagueData::eState;

namespace {

constexpr const char* kLastSeenRankKey = "tiered_league::last_seen_rank";

// The player's own row and the comparisons with rivals both take their figure from here, so they
// agree with each other.
int DefaultLineupPower() { return PlayerData::GetTeamData()->GetLineupPower("default"); }

bool HasFuel() { return PlayerData::GetTieredLeagueData()->Fuel.GetFuel() > 0; }

}  // namespace

ENGINE_REGISTER(TieredLeagueScreen);
ENGINE_REGISTER(TieredLeagueScoreItem);

void TieredLeagueScreen::Describe(Type<TieredLeagueScreen>& type) {
    type.Field("m_revengePanel", &TieredLeagueScreen::m_revengePanel)
        .Handler("OnStandingsTab", &TieredLeagueScreen::OnStandingsTab)
        .Handler("OnContendersTab", &TieredLeagueScreen::OnContendersTab)
        .Handler("OnPointsLogTab", &TieredLeagueScreen::OnPointsLogTab)
        .Handler("OnLeagueRewardsTab", &TieredLeagueScreen::OnLeagueRewardsTab)
        .Handler("OnProgramRewardsTab", &TieredLeagueScreen::OnProgramRewardsTab);
}

// The other methods use m_dd without a check, so the dictionary has to sit on the same object as
// this component.
void TieredLeagueScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void TieredLeagueScreen::OnScreenActivated() {
    // The tab handlers return early while this is false.
    m_isScreenActive = true;
    if (const auto screen = GetComponent<FEScreen>())
        FEFlowController::Instance()->GetFlowStateData<TieredLeagueStateData>(screen->StackName());
    // Removing before adding keeps a single subscription when the screen is activated twice
    // without being disabled between.
    PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    PlayerData::GetTieredLeagueData()->UpdatedEvents.Add(this, &TieredLeagueScreen::LeagueUpdated);
    // m_tab outlives a deactivation, so the screen reopens on the tab it was left on unless
    // ResetTab was called. Refresh may still move it to the revenge.
    m_dd->SetVariable("tab", m_tab);
    Refresh();
    KW::CoreAnalytics::Log("tiered_league_open", {});
    // The league explains itself on the player's first visit.
    const auto tutorial = TutorialManager::Instance();
    if (tutorial->CanStartContextual(TutorialManager::eLesson::TieredLeagueExplain))
        tutorial->StartLesson(TutorialManager::eLesson::TieredLeagueExplain, false);
}

void TieredLeagueScreen::OnScreenDisabled() {
    // The player's data may already have gone when the screen is disabled, and then there is no
    // list to leave.
    if (PlayerData::Instance()) PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    m_isScreenActive = false;
}

void TieredLeagueScreen::OnFocus(bool initial) {
    const auto league = PlayerData::GetTieredLeagueData();
    // Only a return to the screen looks for stale power, and a single row that is out of date is
    // enough to fetch the whole league again.
    if (!initial && std::ranges::any_of(league->Scores(), &PlayerTieredLeagueData::Score::IsPowerOutOfDate))
        league->RefreshData();
    TitleBar::Instance()->SetTitle(fmt::format("TEXT_TieredLeagueName_{}", league->Tier()),
                                   TitleBar::eCurrencyState::TieredLeagueFuel, true);
}

void TieredLeagueScreen::LeagueUpdated() {
    // A season under processing has no table to draw, so the flow moves on and Refresh is skipped.
    // The trailing void() only lets the call and the return share a statement.
    if (PlayerData::GetTieredLeagueData()->State() == eLeagueState::PROCESSING)
        return FEFlowController::Instance()->SendFlowEvent("ON_PROCESSING"), void();
    Refresh();
}

void TieredLeagueScreen::Refresh() {
    const auto league = PlayerData::GetTieredLeagueData();
    league->UpdatedEvents.Remove(this);
    league->UpdatedEvents.Add(this, &TieredLeagueScreen::LeagueUpdated);
    // A season that has ended takes its revenge with it.
    if (league->Revenge().State == PlayerTieredLeagueData::RevengeData::eRevengeState::None)
        league->IsPlayingRevengeMatch = false;
    // The flag is set when a revenge match is started, so a refresh after that match lands on the
    // revenge tab. SetTab is called directly, which leaves out the RecordSeen of OnContendersTab.
    if (league->IsPlayingRevengeMatch) SetTab(eState::Revenge);
    if (m_revengePanel) m_revengePanel->Refresh();
    TitleBar::Instance()->SetTitle(fmt::format("TEXT_TieredLeagueName_{}", league->Tier()),
                                   TitleBar::eCurrencyState::TieredLeagueFuel, true);

    // Asked before the state, since the state of outdated data says nothing reliable. The lists
    // keep their old contents while "state" reads UPDATING; they are rebuilt by a later Refresh
    // that finds the data current.
    if (league->RequiresUpdate()) {
        m_dd->SetVariable("state", "UPDATING");
        league->RefreshData();
    } else if (league->State() == eLeagueState::ACTIVE) {
        m_dd->SetVariable("state", "READY");
        ShowScores();
        RefreshLeagueRewards();
        ShowPointsLog();
    } else {
        // Once the data is current, ACTIVE and PROCESSING are the two states expected here.
        KW::Assert::Test(league->State() == eLeagueState::PROCESSING, "");
        m_dd->SetVariable("state", "PROCESSING");
    }

    CheckXPRoadLesson(GetName());
    // The dialog gives way to a running lesson. It is tested after CheckXPRoadLesson, so a lesson
    // begun there would hold it back as well.
    if (TutorialManager::Instance()->CurrentLesson() == TutorialManager::eLesson::None && league->Revenge().IsNew)
        ShowNewRevenge();
    m_dd->SetVariable("match_state", HasFuel());
    // The rank is stored as it comes, counted from zero, so first place is saved as 0. Without a
    // row of their own the player keeps the value saved before.
    if (const auto& own = league->PlayerScore()) KW::PerPlayerPrefs::SetInt(kLastSeenRankKey, own->m_rank);
}

// Confirming goes through OnContendersTab, so the revenge is recorded as seen exactly as if the
// tab had been pressed, and an answer given after the screen was disabled does nothing.
void TieredLeagueScreen::ShowNewRevenge() {
    RevengeDialog::Show({this, [this](bool confirmed) {
                             if (confirmed) OnContendersTab(true);
                         }});
}

void TieredLeagueScreen::ShowScores() {
    // Build also writes variables of its own into the same dictionary. The entries and the
    // player's index are then set together, because the index is only valid for this list.
    const auto standings = TieredLeagueStandings::Build(*PlayerData::GetTieredLeagueData(), *m_dd);
    m_dd->SetVariables({{"standings", standings.entries}, {"player_entry", standings.playerIndex}});
}

// Makes one entry for each reward band of each tier, so a tier with three bands gives three
// entries that share a "tier_index" and differ in "rank".
void TieredLeagueScreen::RefreshLeagueRewards() {
    const auto league = PlayerData::GetTieredLeagueData();
    const auto& tiers = TieredLeagueParams::Instance()->m_seasonRewards.m_tiers;
    const auto& own = league->PlayerScore();
    // Without a row of their own the player counts as not promoting. The result marks only entries
    // of the current tier.
    const bool isPromoting = own && own->PositionState == PlayerTieredLeagueData::Score::ePositionState::Promotion;
    const List entries;
    for (int tier = 0; tier < std::ssize(tiers); ++tier) {
        const RewardsDefinition* promotion = tiers[tier].GetPromotionRewardsDefinition();
        for (const auto& band : tiers[tier].m_leagueRewards.m_tiers) {
            const bool isCurrent = tier == league->Tier();
            const Dictionary entry{{"item_type", isCurrent ? "current_tier" : "tier"},
                                   {"is_current", isCurrent},
                                   {"is_promotion", isCurrent && isPromoting},
                                   {"tier_rewards", Value::From(*band.GetRewardsDefinition())},
                                   {"tier_index", tier},
                                   {"tier_total", std::ssize(tiers)},
                                   {"is_ranked", true},
                                   {"rank", band.m_rank}};
            // The key is left out for a tier without promotion rewards; otherwise every band of
            // the tier repeats the same ones.
            if (promotion) entry.Set("promotion_rewards", Value::From(*promotion));
            entries.Add(entry);
        }
    }
    // The scroll index is the player's tier held within the configured tiers: with five of them,
    // tier 7 gives 4. With none, the inner max turns -1 into 0, since clamp needs an upper bound
    // that is not below the lower one.
    m_dd->SetVariables({{"league_rewards", entries},
                        {"reward_scroll_index", std::clamp(league->Tier(), 0, std::max(0, int(tiers.size()) - 1))},
                        {"finish_ts", league->FinishTime()}});
}

void TieredLeagueScreen::ShowPointsLog() {
    const List entries;
    const auto& log = PlayerData::GetTieredLeagueData()->PointsLog();
    // Walks the log backwards, so its last entry heads the list.
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry)
        entries.Add(Dictionary{{"name", entry->m_name},
                               {"result", entry->m_won ? "Won" : "Lost"},
                               {"is_revenge", entry->m_isRevenge},
                               {"player_score", entry->m_playerScore},
                               {"opponent_score", entry->m_opponentScore},
                               {"points", entry->m_points}});
    m_dd->SetVariables({{"points_log", entries},
                        {"season_points", PlayerData::GetTieredLeagueData()->PlayerScore()
                                              ? PlayerData::GetTieredLeagueData()->PlayerScore()->m_score
                                              : 0}});
}

// Keeps m_tab and the "tab" variable equal. It does not look at m_isScreenActive, so Refresh can
// use it as well as the handlers.
void TieredLeagueScreen::SetTab(eState tab) {
    m_tab = tab;
    m_dd->SetVariable("tab", m_tab);
}

void TieredLeagueScreen::OnStandingsTab(bool enable) {
    // A tab being switched off reports nothing of interest: only a call with true may change
    // m_tab, and only while the screen is active.
    if (!enable || !m_isScreenActive) return;
    ShowScores();
    SetTab(eState::Standings);
}

void TieredLeagueScreen::OnContendersTab(bool enable) {
    if (!enable || !m_isScreenActive) return;
    auto& revenge = PlayerData::GetTieredLeagueData()->Revenge();
    // Recorded before the panel refreshes, so the panel is drawn from a revenge that already
    // counts as seen.
    if (revenge.IsNew) revenge.RecordSeen();
    if (m_revengePanel) m_revengePanel->Refresh();
    SetTab(eState::Revenge);
}

void TieredLeagueScreen::OnPointsLogTab(bool enable) {
    if (!enable || !m_isScreenActive) return;
    ShowPointsLog();
    SetTab(eState::PointsLog);
}

void TieredLeagueScreen::OnLeagueRewardsTab(bool enable) {
    if (!enable || !m_isScreenActive) return;
    RefreshLeagueRewards();
    SetTab(eState::LeagueRewards);
}

void TieredLeagueScoreItem::Describe(Type<TieredLeagueScoreItem>& type) {
    type.Handler("OnPlayClicked", &TieredLeagueScoreItem::OnPlayClicked)
        .Handler("OnPlayLocked", &TieredLeagueScoreItem::OnPlayLocked);
}

// Fills one row from a dictionary entry with a "row" key or from the score itself. Separators and
// threshold markers carry no "row", so for them Score becomes null and the rest is skipped;
// OnPlayClicked relies on that null.
void TieredLeagueScoreItem::OnInitItem(int, const Value& data) {
    const Value row = data.IsDictionary() ? data.AsDictionary().Get("row") : data;
    Score = row.IsNull() ? nullptr : row.To<Ref<PlayerTieredLeagueData::Score>>();
    if (!Score) return;
    const auto dd = GetComponent<UIDataDictionary>();
    // The score's own data goes in first, so the values worked out below win wherever the keys
    // coincide.
    for (const auto& [key, value] : Score->Data) dd->SetVariable(key, value);
    // Ranks count from zero and places from one: rank 0 is shown as place 1.
    dd->SetVariables(
        {{"state", Score->PositionState}, {"place", Score->m_rank + 1}, {"club", EnumName(Score->m_team)}});

    const auto league = PlayerData::GetTieredLeagueData();
    const int power = DefaultLineupPower();
    if (Score->m_entrantId == PlayerData::Instance()->PlayerId()) {
        dd->SetVariables({{"is_player", true},
                          {"is_rival", false},
                          {"play_state", ePlayState::Player},
                          {"avatar", PlayerData::Instance()->PlayerAvatar()},
                          {"name", PlayerData::Instance()->PlayerName()},
                          {"team_power", power},
                          {"can_autowin", false}});
    } else {
        // The two differences have opposite signs. With a lineup of 500 against a rival of 450,
        // the label gets 50 and "team_power_delta" gets -50. An automatic win needs a strictly
        // weaker rival, so equal power rules it out.
        dd->SetVariables({{"is_player", false},
                          {"entrant_id", Score->m_entrantId},
                          {"is_rival", Score->m_entrantId == league->Revenge().m_opponentId},
                          {"can_autowin", TieredLeagueParams::Instance()->m_allowAutowin && Score->m_teamPower < power},
                          {"team_power_delta_label", power - Score->m_teamPower},
                          {"team_power_delta", Score->m_teamPower - power}});
        // A rival can be challenged only with an unlocked offer; a missing offer and a locked one
        // get different play states.
        const auto* offer = league->GetOpponent(Score->m_entrantId);
        if (!offer) {
            dd->SetVariable("play_state", ePlayState::None);
        } else if (offer->m_isLocked) {
            dd->SetVariable("play_state", ePlayState::Locked);
        } else {
            // Kept because OnPlayClicked hands the points to the match.
            m_points = offer->m_points;
            dd->SetVariables({{"play_state", ePlayState::Opponent}, {"points", m_points}});
        }
    }
    dd->SetVariable("has_fuel", HasFuel());

    const RewardsDefinition* reward = nullptr;
    const auto& tiers = TieredLeagueParams::Instance()->m_seasonRewards.m_tiers;
    // A tier outside the configured ones, on either side, leaves the row without a reward instead
    // of indexing past the list.
    if (league->Tier() >= 0 && league->Tier() < std::ssize(tiers))
        reward = tiers[league->Tier()].GetLeagueRewardsDefinition(Score->m_rank, Score->m_score);
    // "reward" is written only when there is one, so "has_reward" decides whether its value
    // applies to this row.
    dd->SetVariable("has_reward", reward != nullptr);
    if (reward) dd->SetVariable("reward", Value::From(*reward));
}

void TieredLeagueScoreItem::OnPlayClicked() {
    if (!Score) return;
    const auto league = PlayerData::GetTieredLeagueData();
    const auto& revenge = league->Revenge();
    league->SelectedOpponent = Score;
    // The match counts as the revenge only until that has been played; a later challenge to the
    // same rival is an ordinary one. The server request below sends this same flag.
    league->IsPlayingRevengeMatch = Score->m_entrantId == revenge.m_opponentId && !revenge.m_matchPlayed;
    Make<GenericServerTransactionLogic>("setupTieredLeagueMatch",
                                        Dictionary{{"opponent_id", Score->m_entrantId},
                                                   {"is_revenge", league->IsPlayingRevengeMatch},
                                                   {"fuel", league->Fuel.FuelTimer()}},
                                        GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit();
    // The match is set up before the event that leaves for it, and neither step waits for an
    // answer to the request.
    InGameModeSetup::Current().InitTieredLeagueMatch(Score->m_entrantId, Score->m_name, Score->m_team,
                                                     Score->m_teamPower, m_points);
    FEFlowController::Instance()->SendFlowEvent("ON_GAME");
}

void TieredLeagueScoreItem::OnPlayLocked() { MessageDialog::Show("TEXT_TieredLeagueNoFuel", "TEXT_OK"); }

}  // namespace Brim
