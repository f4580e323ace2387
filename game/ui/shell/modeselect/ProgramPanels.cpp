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
#include "game/ui/shop/programs/ProgramActivityScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

constexpr int kUnlockLevel = 0;

bool IsLocked() { return !PlayerData::Instance()->IsProgramFeatureUnlocked(); }

template <class Program>
void ShowSkin(UIDataDictionary& dd, const Program& program, const std::string& prefix) {
    const std::string background = prefix + "_background";
    const std::string icon = prefix + "_icon";
    dd.SetVariable("background_image", program.GetSkinImageFilename(background, background));
    dd.SetVariable("program_icon_image", program.GetSkinImageFilename(icon, icon));
}

/// Fills its grid with a fixed choice of programs.
class ModeSelectSmallProgramsPanel final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const List programs;
        for (const char* id : {"risers24", "comeback24", "risers24"})
            programs.Add(SeasonalProgramsParams::Instance()->GetProgram(id));
        GetComponent<UIGridPopulator>()->Populate(programs);
    }
};
ENGINE_REGISTER(ModeSelectSmallProgramsPanel);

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
    const bool countsCrafts = isPrimary ? canCraft : isOpen;
    const auto crafts = PlayerData::GetCraftingData()->GetImportantEvents(programId, isPrimary);
    const auto events =
        ModeSelectEventsPanel::GetEnteredOrAvailableEvents(ModeSelectEventsPanel::eFilter::all, programId);

    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"program_id", programId},
                     {"locked", !isOpen},
                     {"crafting_unlocked", canCraft},
                     {"crafting_event_count", countsCrafts ? static_cast<int>(crafts.size()) : 0},
                     {"events_unlocked", isOpen},
                     {"event_count", isOpen ? static_cast<int>(events.size()) : 0},
                     {"cta", GetProgramCta(programId)}});
    if (!isOpen) dd.SetVariable("unlock_level", kUnlockLevel);
}

void ProgramPanel::OnViewProgram() {
    if (IsLocked())
        return MessageDialog::Show(Localization::Format("TEXT_LevelXTooLowForProgram", kUnlockLevel), "TEXT_Ok");
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "button"},
                            {"app_location", "mode_select"},
                            {"app_destination", (m_isPrimary ? "primary_" : "secondary_") + m_programId}},
                           KW::CoreAnalytics::EVENT_STREAM);
    if (const auto activity = ProgramActivityScreen::Find()) activity->ClearPayload();
    FEFlowController::Instance()->SendFlowEvent("ON_PROGRAM_ACTIVITIES", Make<ProgramStateData>(m_programId));
}

void ModeSelectProgramPanel::Describe(Type<ModeSelectProgramPanel>& type) { type.Base<ProgramPanel>(); }

void ModeSelectProgramPanel::InitAsPrimarySeasonalProgram() {
    const auto program = PlayerData::GetSeasonalProgramData();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"has_program_next_reward", !IsLocked() && program->GetNextRewardTier() != nullptr},
                     {"has_uncollected_reward", !IsLocked() && program->HasUncollectedReward()},
                     {"is_finished", program->State() == PlayerSeasonalProgramData::eState::Finished},
                     {"finish_time", program->FinishTs()}});
    if (!IsLocked()) ShowNextReward();
    ShowSkin(dd, *program, "panel_primary");
    ShowProgram(program->ProgramId(), true);
}

void ModeSelectProgramPanel::ShowNextReward() const {
    const auto program = PlayerData::GetSeasonalProgramData();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    const auto* next = program->GetNextRewardTier();
    if (!next)
        return dd.SetVariables(
            {{"program_progress_float", 1.0f}, {"program_progress_string", Localization::Get("TEXT_Max")}});

    const auto* collected = program->GetHighestCollectedRewardTier();
    const int start = collected ? program->GetDefinition()->GetPointsToComplete(collected->Index) : 0;
    const int needed = program->GetDefinition()->GetPointsToComplete(next->Index) - start;
    const int earned = program->Points() - start;
    // Tiers can be collected out of order, which leaves the next one already earned.
    const float progress = needed <= 0 ? 1.0f : static_cast<float>(earned) / needed;
    dd.SetVariables({{"program_next_reward", Value::From(next->m_reward)},
                     {"program_progress_float", progress},
                     {"program_progress_string", progress < 1 ? fmt::format("{}/{}", earned, needed)
                                                              : Localization::Get("TEXT_Program_Panel_Collect")}});
}

void ModeSelectSecondaryProgramPanel::Describe(Type<ModeSelectSecondaryProgramPanel>& type) {
    type.Base<ProgramPanel>();
}

void ModeSelectSecondaryProgramPanel::OnInitItem(int, const Value& data) {
    const auto program = data.AsRef<PlayerSecondaryProgramData::Program>();
    if (!program) return;
    const auto definition = program->GetDefinition();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"is_finished", program->m_finishTs < KW::SyncedTime::GetCurrentTimeInSeconds()},
                     {"finish_time", program->m_finishTs},
                     {"is_timer_shown", definition && definition->m_isTimerShown}});
    ShowSkin(dd, *program, "panel_secondary");
    ShowProgram(program->Id(), false);
}

}  // namespace Brim
