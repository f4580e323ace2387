/*
 * Fills the panels of the seasonal and secondary programs and opens what the player taps. Each
 * panel writes its values into the UIDataDictionary on its object and keeps the program's id in
 * the shared base, where OnViewProgram finds it. ShowProgram or SetProgram therefore has to run
 * before a tap can lead anywhere. The small season items differ from the others: only the running
 * season opens, and the rest push a preview of their rewards.
 */
#include "game/ui/shell/modeselect/ProgramPanels.h"

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIGridPopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/PlayerSecondaryProgramData.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"
#include "game/ui/shell/modeselect/ProgramAttention.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/programs/ProgramActivityScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

constexpr int kUnlockLevel = 0;

// Asked afresh at each use, so a tap goes by the lock as it is then, not as it was when the panel
// was filled.
bool IsLocked() { return !PlayerData::Instance()->IsProgramFeatureUnlocked(); }

// A template because the seasonal and the secondary data are separate types that both offer
// GetSkinImageFilename. The prefix selects the art: "panel_primary" asks for
// "panel_primary_background" and "panel_primary_icon".
template <class Program>
void ShowSkin(UIDataDictionary& dd, const Program& program, const std::string& prefix) {
    const std::string background = prefix + "_background";
    const std::string icon = prefix + "_icon";
    dd.SetVariable("background_image", program.GetSkinImageFilename(background, background));
    dd.SetVariable("program_icon_image", program.GetSkinImageFilename(icon, icon));
}

/// Fills its grid with the seasons of the game data, in the order in which they come round.
class ModeSelectSmallProgramsPanel final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        // The list must stay whole and in the order of m_programs. ModeSelectSmallProgramItem
        // compares its grid index with RunningSeasonIndex, so filtering or sorting here would mark
        // the wrong season as running.
        const List programs;
        for (const auto& program : SeasonalProgramsParams::Instance()->m_programs) programs.Add(program);
        GetComponent<UIGridPopulator>()->Populate(programs);
    }
};
ENGINE_REGISTER(ModeSelectSmallProgramsPanel);

/// The running season's place among the seasons of the game data; none while no season runs.
std::optional<std::size_t> RunningSeasonIndex() {
    const auto season = PlayerData::GetSeasonalProgramData();
    using enum PlayerSeasonalProgramData::eState;
    // A finished season still counts as running here, so its item can be opened until the state
    // moves on.
    if (!season || (season->State() != Active && season->State() != Finished)) return std::nullopt;
    const auto& programs = SeasonalProgramsParams::Instance()->m_programs;
    for (std::size_t index = 0; index < programs.size(); ++index) {
        if (programs[index]->m_id == season->ProgramId()) return index;
    }
    // Also reached when the current season's id is not among the seasons of the game data; no item
    // is then marked as running or next.
    return std::nullopt;
}

}  // namespace

ENGINE_REGISTER(ModeSelectProgramPanel);
ENGINE_REGISTER(ModeSelectSecondaryProgramPanel);

void ProgramPanel::Describe(Type<ProgramPanel>& type) {
    type.Field("m_rewardsAnimation", &ProgramPanel::m_rewardsAnimation)
        .Handler("OnViewProgram", &ProgramPanel::OnViewProgram);
}

void ProgramPanel::ShowProgram(const std::string& programId, bool isPrimary) {
    m_programId = programId;
    m_isPrimary = isPrimary;
    // The lessons find a program's panel by its id.
    if (const auto target = GetComponent<TutorialMaskTarget>()) target->m_name = programId;
    const bool isOpen = !IsLocked();
    const bool canCraft = isOpen && PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Crafting);
    // The season's recipes are counted only once crafting is unlocked, those of a secondary
    // program as soon as programs are open.
    const bool countsCrafts = isPrimary ? canCraft : isOpen;
    const auto crafts = PlayerData::GetCraftingData()->GetImportantEvents(programId, isPrimary);
    const auto events =
        ModeSelectEventsPanel::GetEnteredOrAvailableEvents(ModeSelectEventsPanel::eFilter::all, programId);

    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    // While programs are locked both counts go out as 0, whatever the lists hold, and
    // GetProgramCta returns an empty word.
    dd.SetVariables({{"program_id", programId},
                     {"locked", !isOpen},
                     {"crafting_unlocked", canCraft},
                     {"crafting_event_count", countsCrafts ? static_cast<int>(crafts.size()) : 0},
                     {"events_unlocked", isOpen},
                     {"event_count", isOpen ? static_cast<int>(events.size()) : 0},
                     {"cta", GetProgramCta(programId)}});
    if (!isOpen) dd.SetVariable("unlock_level", kUnlockLevel);
}

// Enough for OnViewProgram to work. It leaves the name of a TutorialMaskTarget alone, so a lesson
// that looks for the program's id is not led to this panel by it.
void ProgramPanel::SetProgram(const std::string& programId, bool isPrimary) {
    m_programId = programId;
    m_isPrimary = isPrimary;
}

void ProgramPanel::OnViewProgram() {
    if (IsLocked())
        return MessageDialog::Show(Localization::Format("TEXT_LevelXTooLowForProgram", kUnlockLevel), "TEXT_Ok");
    // The destination joins the kind and the id, so a season with the id "abc" is logged as
    // "primary_abc".
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "button"},
                            {"app_location", "mode_select"},
                            {"app_destination", (m_isPrimary ? "primary_" : "secondary_") + m_programId}},
                           KW::CoreAnalytics::EVENT_STREAM);
    // Cleared before the flow event is sent, so that an activity screen that already exists does
    // not hold on to its earlier payload.
    if (const auto activity = ProgramActivityScreen::Find()) activity->ClearPayload();
    FEFlowController::Instance()->SendFlowEvent("ON_PROGRAM_ACTIVITIES", Make<ProgramStateData>(m_programId));
}

void ModeSelectProgramPanel::Describe(Type<ModeSelectProgramPanel>& type) { type.Base<ProgramPanel>(); }

// Call it only while the season has a definition, as ModeSelectScreen does: ShowNextReward reads
// the points of the tiers through it.
void ModeSelectProgramPanel::InitAsPrimarySeasonalProgram() {
    const auto program = PlayerData::GetSeasonalProgramData();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"has_program_next_reward", !IsLocked() && program->GetNextRewardTier() != nullptr},
                     {"has_uncollected_reward", !IsLocked() && program->HasUncollectedReward()},
                     {"is_finished", program->State() == PlayerSeasonalProgramData::eState::Finished},
                     {"finish_time", program->FinishTs()}});
    // While locked the progress variables are not written; the reward flags above go out as false
    // instead.
    if (!IsLocked()) ShowNextReward();
    ShowSkin(dd, *program, "panel_primary");
    ShowProgram(program->ProgramId(), true);
}

void ModeSelectProgramPanel::ShowNextReward() const {
    const auto program = PlayerData::GetSeasonalProgramData();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    const auto* next = program->GetNextRewardTier();
    // With no tier left the bar is full and the text says so. The reward variable is not written,
    // and "has_program_next_reward" is false in this case.
    if (!next)
        return dd.SetVariables(
            {{"program_progress_float", 1.0f}, {"program_progress_string", Localization::Get("TEXT_Max")}});

    const auto* collected = program->GetHighestCollectedRewardTier();
    // Progress runs from the highest collected tier, not from zero. If that tier completes at 100
    // points, the next at 150 and the player has 120, then needed is 50 and earned is 20, which
    // shows 0.4 and "20/50". With nothing collected the start is 0.
    const int start = collected ? program->GetDefinition()->GetPointsToComplete(collected->Index) : 0;
    const int needed = program->GetDefinition()->GetPointsToComplete(next->Index) - start;
    const int earned = program->Points() - start;
    // Tiers can be collected out of order, which leaves the next one already earned.
    const float progress = needed <= 0 ? 1.0f : static_cast<float>(earned) / needed;
    // The fraction is not capped: 70 earned of 50 gives 1.4. From 1 upwards the text asks the
    // player to collect instead of showing the numbers.
    dd.SetVariables({{"program_next_reward", Value::From(next->m_reward)},
                     {"program_progress_float", progress},
                     {"program_progress_string", progress < 1 ? fmt::format("{}/{}", earned, needed)
                                                              : Localization::Get("TEXT_Program_Panel_Collect")}});
}

ENGINE_REGISTER(ModeSelectSmallProgramItem);

void ModeSelectSmallProgramItem::Describe(Type<ModeSelectSmallProgramItem>& type) {
    type.Base<ProgramPanel>().Handler("OnClicked", &ModeSelectSmallProgramItem::OnClicked);
}

void ModeSelectSmallProgramItem::OnInitItem(int index, const Value& data) {
    const auto program = data.AsRef<SeasonalProgramsParams::ProgramDefinition>();
    // Data that is not a season's definition leaves the item as it was.
    if (!program) return;
    const std::size_t count = SeasonalProgramsParams::Instance()->m_programs.size();
    const std::optional<std::size_t> running = RunningSeasonIndex();
    // An empty optional equals no index, so without a running season no item is marked.
    m_isRunning = running == static_cast<std::size_t>(index);
    // The seasons go round in a circle: with four of them and the last one running, (3 + 1) % 4 is
    // 0 and the first is next. The test on count keeps a lone season from being its own successor.
    const bool isNext = running && count > 1 && (*running + 1) % count == static_cast<std::size_t>(index);
    const auto season = PlayerData::GetSeasonalProgramData();
    SetProgram(program->m_id, m_isRunning);
    // The road's last milestone, or else its last tier that pays.
    const RewardRoad::RewardRoadTier* top = nullptr;
    // A paying milestone always replaces the pick, a plain paying tier only while no milestone has
    // been found. Plain, milestone, plain gives the milestone; three plain ones give the third. If
    // no tier pays, top stays null and "has_top_reward" is false.
    for (const RewardRoad::RewardRoadTier& tier : program->m_rewardRoad.GetRewards()) {
        if (tier.HasRewardItem() && (tier.m_isMilestoneReward || !top || !top->m_isMilestoneReward)) top = &tier;
    }
    // The next season is given the running season's finish time too, and later ones get 0. The
    // season is dereferenced only for a running or next item, and both need RunningSeasonIndex to
    // have found one, which rules out a null season.
    GetComponent<UIDataDictionary>()->SetVariables({{"program_id", program->m_id},
                                                    {"state", m_isRunning ? "Running"
                                                              : isNext    ? "Next"
                                                                          : "Later"},
                                                    {"tiers", program->GetTierCount()},
                                                    {"has_top_reward", top != nullptr},
                                                    {"top_reward", top ? Value::From(top->m_reward) : Value()},
                                                    {"finish_time", m_isRunning || isNext ? season->FinishTs() : 0.0}});
}

void ModeSelectSmallProgramItem::OnClicked() {
    if (m_isRunning) return OnViewProgram();
    const auto program = SeasonalProgramsParams::Instance()->GetProgram(ProgramId());
    if (!program) return;
    // Joins the rewards of all tiers into one list in the order of the road. Equal items from
    // different tiers stay separate entries.
    RewardsDefinition road;
    for (const RewardRoad::RewardRoadTier& tier : program->m_rewardRoad.GetRewards())
        road.m_items.insert(road.m_items.end(), tier.m_reward.m_items.begin(), tier.m_reward.m_items.end());
    FEFlowController::Instance()->PushFlowFsm(
        "RewardPreview",
        Make<RewardPreviewStateData>("TEXT_ProgramName_" + ProgramId(), "TEXT_SeasonToComeRoad", std::move(road)));
}

void ModeSelectSecondaryProgramPanel::Describe(Type<ModeSelectSecondaryProgramPanel>& type) {
    type.Base<ProgramPanel>();
}

void ModeSelectSecondaryProgramPanel::OnInitItem(int, const Value& data) {
    const auto program = data.AsRef<PlayerSecondaryProgramData::Program>();
    // A null entry, such as the filler that evens out the grid, leaves the panel untouched.
    if (!program) return;
    const auto definition = program->GetDefinition();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    // Finished means strictly past the finish time, which agrees with the mode-select screen,
    // where the finishing moment still belongs to the run. Without a definition the timer stays
    // hidden.
    dd.SetVariables({{"is_finished", program->m_finishTs < KW::SyncedTime::GetCurrentTimeInSeconds()},
                     {"finish_time", program->m_finishTs},
                     {"is_timer_shown", definition && definition->m_isTimerShown}});
    ShowSkin(dd, *program, "panel_secondary");
    ShowProgram(program->Id(), false);
}

}  // namespace Brim
