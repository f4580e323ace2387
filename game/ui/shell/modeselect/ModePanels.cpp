/*
 * Fills the data dictionaries of the campaign, league and quick-match panels from the player's
 * data, and turns taps into flow events. Each panel expects a UIDataDictionary on its own object.
 * The campaign panel reads its data once per activation, while the league and quick-match panels
 * also subscribe to their mode's updates and run Refresh on each. They unsubscribe when the screen
 * is disabled. In all three, waiting rewards or a lack of fuel reach the view through the "state"
 * variable.
 */
#include "game/ui/shell/modeselect/ModePanels.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// The dictionary gets this number as it is, while the dialog for a locked league adds one, so 0 is
// shown to the player as level 1.
constexpr int kLeagueUnlockLevel = 0;
// Twelve hours, or 43200 seconds. The test is strict: 43199 seconds left counts as soon, 43200
// does not.
constexpr double kFinishingSoonSeconds = 12 * 60 * 60;
// Caps the length of the quick match's list of points, however many rewards the map has.
constexpr int kMostRewardPoints = 10;

/// Sends the first-time player on with the introduction.
class ModeSelectFtuePanel final : public Component {
public:
    static void Describe(Type<ModeSelectFtuePanel>& type) {
        type.Handler("OnClicked", &ModeSelectFtuePanel::OnClicked);
    }

private:
    void OnClicked() { FEFlowController::Instance()->SendFlowEvent("ON_CONTINUE_FTUE"); }
};
ENGINE_REGISTER(ModeSelectFtuePanel);

}  // namespace

ENGINE_REGISTER(ModeSelectCampaignPanel);
ENGINE_REGISTER(ModeSelectLeaguePanel);
ENGINE_REGISTER(ModeSelectQuickMatchPanel);

void ModeSelectCampaignPanel::Describe(Type<ModeSelectCampaignPanel>& type) {
    type.Handler("OnOpenCampaign", &ModeSelectCampaignPanel::OnOpenCampaign);
}

// Waiting rewards come before fuel: with rewards the state is "Finished" and the method returns
// before fuel is looked at.
void ModeSelectCampaignPanel::OnScreenActivated() {
    const auto campaign = PlayerData::GetCampaignData();
    // Either a finished text with the arena's name in it, or a bare text key when no arena is
    // active.
    const std::string title =
        campaign->IsArenaActive()
            ? Localization::Format("TEXT_SoloCampaignX", Localization::Get("TEXT_ArenaName_" + campaign->ArenaId()))
            : "TEXT_SoloCampaignReady";
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"title", title},
                     {"player_team", static_cast<BrimStructure::eTeam>(campaign->PlayerTeam())},
                     {"weeks_played", campaign->WeeksPlayed()},
                     {"week_type", campaign->GetWeekType()},
                     {"has_rewards", HasCampaignRewards()}});
    if (HasCampaignRewards()) return dd.SetVariable("state", "Finished");

    // GetFuel fills in the seconds until the next fuel, and adding them to the synced time gives a
    // moment to count down to. With a wait of 90, the timestamp is 90 seconds from now.
    float wait = 0;
    const int fuel = campaign->Fuel.GetFuel(wait);
    dd.SetVariables(
        {{"next_fuel_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + wait}, {"state", fuel < 1 ? "NoFuel" : "Play"}});
}

void ModeSelectCampaignPanel::OnOpenCampaign() {
    // Sent whatever state the panel shows, so the campaign also opens with no fuel.
    FEFlowController::Instance()->SendFlowEvent("ON_CAMPAIGN",
                                                Make<CampaignStateData>(PlayerData::GetCampaignData()->ArenaId()));
}

void ModeSelectLeaguePanel::Describe(Type<ModeSelectLeaguePanel>& type) {
    type.Handler("OnClicked", &ModeSelectLeaguePanel::OnClicked)
        .Handler("OnLockedClicked", &ModeSelectLeaguePanel::OnLockedClicked);
}

void ModeSelectLeaguePanel::OnScreenActivated() {
    if (const auto league = PlayerData::GetTieredLeagueData()) {
        // Removing first keeps a single subscription when the screen is activated twice with no
        // disable in between.
        league->UpdatedEvents.Remove(this);
        league->UpdatedEvents.Add(this, &ModeSelectLeaguePanel::Refresh);
    }
    // Runs even with no league data, since Refresh then shows the panel as locked.
    Refresh();
}

void ModeSelectLeaguePanel::OnScreenDisabled() {
    // The player data may already be gone when the screen goes down, and then there is nothing to
    // unsubscribe from.
    if (!PlayerData::Instance()) return;
    if (const auto league = PlayerData::GetTieredLeagueData()) league->UpdatedEvents.Remove(this);
}

// Writes the dictionary in stages, from what is known for any league to what needs a score. An
// early return leaves the later variables as an earlier call set them.
void ModeSelectLeaguePanel::Refresh() {
    using eState = PlayerTieredLeagueData::eState;
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    // Set before the locked check, so a locked panel has its unlock level and does not keep an old
    // "finishing soon".
    dd.SetVariables({{"unlock_level", kLeagueUnlockLevel}, {"is_finishing_soon", false}});
    const auto league = PlayerData::GetTieredLeagueData();
    if (!league || !PlayerData::Instance()->IsLeagueUnlocked())
        return dd.SetVariables({{"state", "LOCKED"}, {"has_new_revenge", false}});

    // A league with rewards to collect does not count as running, even while its state is ACTIVE,
    // so it never shows as finishing soon.
    const bool isRunning = league->State() == eState::ACTIVE && !league->HasRewards();
    const double timeLeft = league->FinishTime() - KW::SyncedTime::GetCurrentTimeInSeconds();
    dd.SetVariables({{"name", fmt::format("TEXT_TieredLeagueName_{}", league->Tier())},
                     {"tier", league->Tier()},
                     {"num_tiers", league->NumTiers()},
                     {"state", league->HasRewards() ? Value("REWARDS") : Value(league->State())},
                     {"is_finishing_soon", isRunning && timeLeft < kFinishingSoonSeconds}});
    // While the season is being decided, the revenge flag, the timestamp and the rank are not
    // updated.
    if (league->State() == eState::PROCESSING) return;

    dd.SetVariables({{"has_new_revenge", league->Revenge().IsNew}, {"league_ts", league->FinishTime()}});
    const auto& score = league->PlayerScore();
    // Without a score entry the rest of the panel is already filled in, and only rank and position
    // are left out.
    if (!score) return Log::Error("Player doesn't have a league score entry", this);
    dd.SetVariables({{"rank", score->m_rank}, {"position", score->PositionState}});
}

// Changes the view alone, not the league's data, so the next Refresh puts the real state back.
void ModeSelectLeaguePanel::DebugSetRewardsState() {
    GetComponent<UIDataDictionary>()->SetVariable("state", "REWARDS");
}

void ModeSelectLeaguePanel::OnClicked() {
    FEFlowController::Instance()->SendFlowEvent("ON_TIERED_LEAGUE", Make<TieredLeagueStateData>());
}

void ModeSelectLeaguePanel::OnLockedClicked() {
    MessageDialog::Show(Localization::Format("TEXT_LeagueUnlockedAtLevelX", kLeagueUnlockLevel + 1), "TEXT_OK");
}

void ModeSelectQuickMatchPanel::Describe(Type<ModeSelectQuickMatchPanel>& type) {
    type.Handler("OnOpenQuickMatch", &ModeSelectQuickMatchPanel::OnOpenQuickMatch);
}

void ModeSelectQuickMatchPanel::OnScreenActivated() {
    auto& updated = PlayerData::GetQuickMatchData()->UpdatedEvents;
    // As in the league panel, remove then add, so repeated activations do not stack up calls to
    // Refresh.
    updated.Remove(this);
    updated.Add(this, &ModeSelectQuickMatchPanel::Refresh);
    Refresh();
}

void ModeSelectQuickMatchPanel::OnScreenDisabled() {
    if (PlayerData::Instance()) PlayerData::GetQuickMatchData()->UpdatedEvents.Remove(this);
}

void ModeSelectQuickMatchPanel::Refresh() {
    const auto quickMatch = PlayerData::GetQuickMatchData();
    const SagaMapData& map = *quickMatch->Map();
    const int total = map.GetNumRewards();
    const int collected = map.GetNumCollectedRewards();
    const List points;
    // One entry per reward up to the cap, true for those collected. With 4 rewards and 1 collected
    // the list is true, false, false, false; with 14 and 12 it is ten times true.
    for (int i = 0; i < std::min(total, kMostRewardPoints); ++i) points.Add(i < collected);

    GetComponent<UIDataDictionary>()->SetVariables({{"title", quickMatch->GetTitle()},
                                                    {"map_id", map.Id()},
                                                    {"expire_ts", quickMatch->ExpireTs()},
                                                    {"has_expire_ts", quickMatch->HasExpireTime()},
                                                    {"state", quickMatch->GetState()},
                                                    {"num_rewards_total", total},
                                                    {"num_rewards_collected", collected},
                                                    {"next_reward", Value::From(map.GetNextReward())},
                                                    {"collected_rewards_list", points},
                                                    {"is_rewards_overflow", collected > kMostRewardPoints},
                                                    {"num_overfow_rewards", total - kMostRewardPoints}});
}

// Lets the staggered rewards play in a debug run with nothing to collect. It lasts until the next
// Refresh.
void ModeSelectQuickMatchPanel::DebugSetRewardsState() {
    GetComponent<UIDataDictionary>()->SetVariable("state", "HasRewards");
}

void ModeSelectQuickMatchPanel::OnOpenQuickMatch() {
    FEFlowController::Instance()->SendFlowEvent("ON_QUICKMATCH", Make<QuickMatchStateData>());
}

}  // namespace Brim
