#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class TrainingSlotData;

/// The training ground: one tile per slot, with what trains there, when it is done, and the way on: collect, train
/// again, or buy the next slot.
class TrainPlayerSlotScreen final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<TrainPlayerSlotScreen>& type);

    void Refresh();
    void UpdateHeaderState();
    const Engine::Ref<TrainPlayerStateData>& StateData() const { return m_stateData; }
    /// Minting is explained once, on the training screens, to a player who holds a mint token.
    static void TryStartMintLesson();

    /// Whether a slot whose rewards are ready lies out of view to either side, for the arrows that scroll to it.
    void CheckOffScreen();

private:
    void Awake() override;
    void Update() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnTrainingSlotDataSet();
    void OnTravelToLeftIndicated();
    void OnTravelToRightIndicated();

    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    int m_leftIndicatorIndex = -1;  ///< The last ready slot found out of view on that side; never forgotten.
    int m_rightIndicatorIndex = -1;
};

/// One training slot: for sale, free, busy with its countdown, or done and waiting to be collected.
class TrainPlayerSlotWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eSlotState, Purchase, Available, Upgrading);

    static void Describe(Engine::Type<TrainPlayerSlotWidget>& type);

    /// The element is the slot's index.
    void OnInitItem(int index, const Engine::Value& data) override;
    void Refresh();
    int Index() const { return m_index; }
    /// The collection has been shown: the slot shows what the server made of it.
    void OnUpgradeAnimationFinished();

    Engine::Event<Engine::Handle<TrainPlayerSlotWidget>> m_onUpgradeAnimationFinished;

private:
    void Update() override;
    void OnDisable() override;
    std::string GetState() const;
    void OnTrainingUpdated();
    /// What the training in progress changes, by its kind.
    void SetUpgradeStats(const BrimPlayerItem& card, const TrainingSlotData& slot);
    Engine::Handle<TrainPlayerSlotScreen> Screen() const;

    // Bound in the layout.
    void OnTrain();
    void OnTrainAgain();
    void OnBuyTrainingSlot();
    void OnCollect();
    void OnClear();
    void OnQuickTrain();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainingSlotData> m_trainingSlotData;
    Engine::Ref<BrimPlayerItem> m_player;
    std::string m_state;
    int m_index = 0;
};

/// On the animation of a collection: its end tells the slot around it.
class OnTrainPlayerUpgradeAnimationEnded final : public Engine::Component {
public:
    static void Describe(Engine::Type<OnTrainPlayerUpgradeAnimationEnded>& type);

    void OnAnimationFinished() const;
};

}  // namespace Brim
