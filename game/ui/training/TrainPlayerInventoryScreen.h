#pragma once

#include <map>
#include <optional>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Engine {
class InputField;
}

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CardWidgetInitQueue;
class PlayerCardWidget;
class TrainPlayerFilterToggleController;

/// Where the player picks the card to train: the cards that can still improve, those he can afford to improve first,
/// narrowed by a search, the filter and the sort. A tap selects a card and says which improvements it can have; the
/// level-up, rank-up and mint buttons check once more and lead on to the training screen.
class TrainPlayerInventoryScreen final : public Engine::Component,
                                         public KW::Frontend::IScreenActivatedHandler,
                                         public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eHeaderState, LockedPlayers, FilteredPlayers, SortedPlayers, AllPlayers, None);

    static void Describe(Engine::Type<TrainPlayerInventoryScreen>& type);

    /// The first card listed, for a lesson to point at.
    Engine::Ref<BrimPlayerItem> TutorialPlayer() const;
    /// Selects the card, or clears the selection with none; tapping the selected card again clears it.
    void OnPlayerSelected(const Engine::Ref<BrimPlayerItem>& player);
    const Engine::Ref<TrainPlayerStateData>& StateData() const { return m_stateData; }
    const std::vector<Engine::Ref<BrimPlayerItem>>& FilteredInventory() const { return m_filteredInventory; }

    /// When the player lacks the points for the card's next training (its rank-up at a rank-up level, else a level),
    /// leads on that stack to the flow that says what he lacks, and answers true.
    static bool CantAffordPoints(const Engine::Ref<BrimPlayerItem>& card, const std::string& stackName);
    static void PushCantAfford(const std::string& stackName, const std::string& event,
                               const Engine::Ref<KW::Frontend::IFlowStateData>& payload);

    /// Raised with the id of the newly selected card, or empty text when none is.
    Engine::Event<std::string> m_onPlayerSelected;

private:
    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    std::vector<Engine::Ref<BrimPlayerItem>> GetInventory() const;
    void StartPopulate();
    void Populate();
    void SetHeaderState();
    void SetTitleResources() const;
    void PushCantAfford(const std::string& event, const Engine::Ref<KW::Frontend::IFlowStateData>& payload) const;
    std::string StackName() const;
    void Train(eTrainingType type, TrainingFlowTracker::eFlowEvent event);

    // Bound in the layout.
    void OnFilterNameUpdated(const std::string& name) { OnFilterNameCommitted(name); }
    void OnFilterNameCommitted(const std::string& name);
    void OnFilterNameCleared();
    void OnOpenFilterModal();
    void OnOpenSortModal();
    void OnLevelUp();
    void OnRankUp();
    void OnMint();

    // Handed to the modals.
    void OnFilterModalApply() { StartPopulate(); }
    void FilterModalClosed(bool apply);
    void OnSortModalClosed() { StartPopulate(); }
    void OnSortCleared();
    void SetSortFunction(InventorySorter::eSortFunction function);

    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
    Engine::Handle<Engine::InputField> m_inputField;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<CardWidgetInitQueue> m_queue;
    Engine::Handle<TrainPlayerFilterToggleController> m_toggleController;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    std::vector<Engine::Ref<BrimPlayerItem>> m_filteredInventory;
};

/// One card of the picker.
class TrainPlayerInventoryWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<TrainPlayerInventoryWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnTrainPlayer();
    void OnPlayerSelected(const std::string& playerId);

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<TrainPlayerInventoryScreen> m_screen;
    Engine::Ref<BrimPlayerItem> m_player;
    std::string m_selectedId;
    int m_index = -1;
};

}  // namespace Brim
