// The hub's panels that follow the seasonal program.

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// Refreshes whenever the program changes while its screen is shown.
class ProgramListener : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    // Takes m_dd first, since Show writes through it and Refresh relies on Show. The refresh at
    // the end catches up with changes made while the screen was hidden, when nothing was
    // subscribed.
    void OnScreenActivated() override {
        m_dd = GetComponent<UIDataDictionary>();
        Program().UpdatedEvents.Add(this, &ProgramListener::OnProgramUpdated);
        Refresh();
    }

    void OnScreenDisabled() override {
        // Program() goes through the player's data, which may already be gone when the screen is
        // disabled; there is then nothing to unsubscribe from.
        if (PlayerData::Instance()) Program().UpdatedEvents.Remove(this, &ProgramListener::OnProgramUpdated);
    }

protected:
    static PlayerSeasonalProgramData& Program() { return *PlayerData::GetSeasonalProgramData(); }
    static std::string SkinImage(const std::string& id) { return Program().GetSkinImageFilename(id, id); }
    void Show(const Dictionary& values) const { m_dd->SetVariables(values); }

private:
    // Runs on activation and again at each update of the program, so an override must bear being
    // repeated and must overwrite values left by its earlier run.
    virtual void Refresh() = 0;
    void OnProgramUpdated() { Refresh(); }

    Handle<UIDataDictionary> m_dd;
};

/// The season pass: how long it has to run, and how near its next reward is.
class GameHUBProgramPanel final : public ProgramListener {
public:
    static void Describe(Type<GameHUBProgramPanel>& type) {
        type.Handler("OnLiveHub", &GameHUBProgramPanel::OnLiveHub);
    }

private:
    // Leaves the panel as it was while no program has started. That early return also protects
    // ShowProgress, which dereferences the started definition without a check of its own.
    void Refresh() override {
        const PlayerSeasonalProgramData& program = Program();
        if (!program.GetStartedDefinition()) return;
        Show({{"program_id", program.ProgramId()}});
        if (PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::PowerPass))
            RefreshUnlocked();
        else
            RefreshLocked();
        // These values apply to the locked and the unlocked panel alike, so they stand outside the
        // branch.
        Show({{"is_finished", program.State() == PlayerSeasonalProgramData::eState::Finished},
              {"finish_time", program.FinishTs()},
              {"background_image", SkinImage("panel_gamehub_program_background")},
              {"program_icon_image", SkinImage("panel_gamehub_program_icon")}});
    }

    void RefreshUnlocked() {
        const PlayerSeasonalProgramData& program = Program();
        const auto* next = program.GetNextRewardTier();
        Show({{"has_program_next_reward", next != nullptr}});
        if (next) {
            ShowProgress(*program.GetStartedDefinition(), *next);
        } else {
            // With no next tier there is no span to measure, so a full bar and a fixed text
            // replace the points.
            Show({{"program_progress_float", 1.0f}, {"program_progress_string", Localization::Get("TEXT_Max")}});
        }
        Show({{"has_uncollected_reward", program.HasUncollectedReward()},
              {"show_attention_icon", program.HasUncollectedTask() || program.HasNewTasks()},
              {"locked", false},
              {"subheader", Localization::Get("TEXT_NowLive")}});
    }

    // Resets the flags that RefreshUnlocked may have left set. The progress and the next reward
    // are not touched and keep their last values.
    void RefreshLocked() {
        Show({{"has_program_next_reward", false},
              {"has_uncollected_reward", false},
              {"show_attention_icon", false},
              {"locked", !PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::PowerPass)}});
    }

    // Measures the points from the highest collected tier to the next one, not from zero. With 200
    // points for the collected tier, 300 for the next and 250 earned, the bar stands at 0.5 and
    // the text reads "50/100". From 1 upwards the text invites the player to collect instead.
    void ShowProgress(const SeasonalProgramsParams::ProgramDefinition& definition,
                      const RewardRoad::RewardRoadTier& next) const {
        const auto* collected = Program().GetHighestCollectedRewardTier();
        const int start = collected ? definition.GetPointsToComplete(collected->Index) : 0;
        // The next tier may lie below the highest collected one, so the end moves up until it is
        // no longer under the start. With the start at 500 and tiers at 300, 400 and 500, it stops
        // at 500; the span is then empty, and progress becomes 1 without a division by zero.
        int end = definition.GetPointsToComplete(next.Index);
        // Tiers can be collected out of order.
        for (int index = next.Index + 1; end < start && index < definition.GetTierCount(); ++index)
            end = definition.GetPointsToComplete(index);

        const int earned = Program().Points() - start;
        const float progress = end > start ? static_cast<float>(earned) / static_cast<float>(end - start) : 1;
        const std::string text =
            progress < 1 ? Format("{0}/{1}", earned, end - start) : Localization::Get("TEXT_Program_Panel_Collect");
        Show({{"program_next_reward", Value::From(next.m_reward)},
              {"program_progress_float", progress},
              {"program_progress_string", text}});
    }

    // Nothing is logged or opened while the feature is locked. New tasks bring the player straight
    // to their tab; otherwise no tab is asked for.
    void OnLiveHub() {
        if (!Navigation::RequireUnlocked(eUnlockableFeature::PowerPass, "TEXT_TrophiesXTooLowForProgram")) return;
        Navigation::LogHubButton("pass");
        const eLiveHubTab tab = Program().HasNewTasks() ? eLiveHubTab::Tasks : eLiveHubTab::None;
        FEFlowController::Instance()->SendFlowEvent("ON_LIVEHUB", Make<LiveHubStateData>(tab));
    }
};
ENGINE_REGISTER(GameHUBProgramPanel);

/// The shop's button, in the program's skin.
class GameHUBShopPanel final : public ProgramListener {
    void Refresh() override {
        Show({{"background_image", SkinImage("panel_gamehub_shop_background")},
              {"icon_image", SkinImage("panel_gamehub_shop_icon")}});
    }
};
ENGINE_REGISTER(GameHUBShopPanel);

}  // namespace
}  // namespace Brim
