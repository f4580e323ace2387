#pragma once

#include <map>
#include <optional>

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/ui/training/ITrainPlayerMode.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class FEScreen;
}

namespace Brim {

class PlayerCardWidget;
class TrainPlayerFilterToggleController;

/// Where the player picks what a card trains on and starts its training. Each kind of training is a tab with a mode of
/// its own; the screen keeps what they share: the card, the picks and the checks before a start.
class TrainPlayerScreen final : public KW::Frontend::SingletonFEScreen<TrainPlayerScreen>,
                                public KW::Frontend::IScreenActivatedHandler,
                                public KW::Frontend::IScreenDisabledHandler,
                                public KW::Frontend::IFocusHandler {
public:
    using WidgetData = TrainPlayerWidgetData;
    ENGINE_ENUM(eValueMode, xp, credits);

    static void Describe(Engine::Type<TrainPlayerScreen>& type);
    /// Seconds; 0 while the level-up lesson runs.
    double TrainingTime() const;
    const Engine::Ref<TrainPlayerStateData>& StateData() const { return m_stateData; }
    /// Tells the player why not, and offers the shop when that can help. The callback hears whether to go on.
    static void CantAffordFlow(const ResourceCollection& cost, const Engine::Callback<bool>& callback,
                               const std::string& message = "TEXT_CantAffordTraining");

    Engine::Event<> m_onIngredientSelected;
    Engine::Event<> m_onIngredientCountIncreased;

private:
    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;

    void MakeModes();
    void SetTabs();
    void SetDefaultTab();
    void SetTab(eTrainingType tab);
    void SetFilterLabel();
    ITrainPlayerMode* Mode() const;
    void OnSelectionCountUpdated();
    void OnSelectionCountIncreased();
    void CheckForImportantPlayers();
    void TrackStep(TrainingFlowTracker::eFlowEvent step, const Engine::Dictionary& extra = {}) const;
    /// Logs the step that stands for the current tab; a mint logs one only where it has its own.
    void TrackByTab(TrainingFlowTracker::eFlowEvent levelUp, TrainingFlowTracker::eFlowEvent rankUp,
                    const Engine::Dictionary& extra = {},
                    std::optional<TrainingFlowTracker::eFlowEvent> mint = std::nullopt) const;
    void SetViewSelectedOnly(bool only);
    /// Picks for one level more or one fewer.
    void StepLevel(bool up);

    // Bound in the layout.
    void OnSetLevelUpTab() { SetTab(eTrainingType::LevelUp); }
    void OnSetRankUpTab() { SetTab(eTrainingType::RankUp); }
    void OnSetMintTab() { SetTab(eTrainingType::Mint); }
    void OnStartTraining();
    void OnIncreaseLevel() { StepLevel(true); }
    void OnDecreaseLevel() { StepLevel(false); }
    void OnMaxLevel();
    void OnViewSelectedItemsOnly() { SetViewSelectedOnly(true); }
    void OnViewUnselectedItems() { SetViewSelectedOnly(false); }
    void OnSetXPValueMode();
    void OnSetCreditsValueMode();

    void OnFilterTogglesUpdated();
    void OnOpenFilterModal();
    void OnOpenPlayerListScreen();
    void OnViewTokensInShop();
    void OnFilterModalClosed(bool applied);

    Engine::Handle<KW::Frontend::UIBasePopulator> m_inventoryPopulator;
    Engine::Handle<TrainPlayerFilterToggleController> m_filterToggleController;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<PlayerCardWidget> m_cardWidget;
    std::map<eTrainingType, Engine::Ref<ITrainPlayerMode>> m_modes;
    eValueMode m_valueMode = eValueMode::xp;
};

}  // namespace Brim
