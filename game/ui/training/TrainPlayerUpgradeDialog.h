#pragma once

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Says why a card cannot start training at once, and offers the way on: collect a finished training, quick train,
/// open another slot, or train when a slot has come free.
class TrainPlayerUpgradeDialog final : public KW::Frontend::SingletonFEScreen<TrainPlayerUpgradeDialog>,
                                       public KW::Frontend::IScreenActivatedHandler,
                                       public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eState, QuickTrain, UnlockSlot, CanCollect, CollectCards, CannotTrain, TrainingInProgress, CantAfford);

    static void Describe(Engine::Type<TrainPlayerUpgradeDialog>& type);

    eState State() const { return m_state; }

private:
    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    eState FindState();
    void SetState(eState state);
    void SendFlowEvent(const std::string& event) const;
    void OnSlotsChanged();

    // Bound in the layout.
    void OnCollectCards();
    void OnUnlockSlot();
    void OnQuickTrain();
    void OnTrain();
    void OnFinishCollection() { OnTrain(); }
    void OnBack() { SendFlowEvent("ON_BACK"); }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::Ref<BrimPlayerItem> m_player;
    eState m_state = eState::CannotTrain;
    /// Set while an unlock or a collection is on its way: the dialog goes on to train when the slots change.
    bool m_trainWhenSlotsChange = false;
};

}  // namespace Brim
