/*
 * Works out one state from the slots, the rewards and the player's resources and publishes it to
 * the layout, whose buttons call the handlers. FindState makes the choice, and it is asked again
 * whenever a handler finds that its offer no longer holds. Unlocking and collecting end in a later
 * slot notification: they raise m_trainWhenSlotsChange and send a request, and OnSlotsChanged then
 * goes on to OnTrain. The payload shared with the training screen carries the card and the chosen
 * slot there.
 */
#include "game/ui/training/TrainPlayerUpgradeDialog.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "game/ui/training/TrainPlayerScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eSlotState = eTrainingSlotState;

ENGINE_REGISTER(TrainPlayerUpgradeDialog);

namespace {

PlayerTrainingData& Training() { return *PlayerData::GetTrainingData(); }

/// The configuration of the slot that is for sale next, if there is one.
const TrainingParams::TrainingSlot* NextSlotForSale() {
    const PlayerTrainingData& training = Training();
    const auto& slots = TrainingParams::Instance()->m_trainingSlots;
    // The slot after the index that the training data reports. With four slots configured, an
    // index of 3 gives 4, which lies past the end, so nothing is for sale.
    const int next = training.TrainingSlotIndex() + 1;
    if (training.AllSlotsUnlocked() || next < 0 || next >= std::ssize(slots)) return nullptr;
    return &slots.at(next);
}

bool IsTraining(const TrainingSlotData& slot) { return slot.m_state == eSlotState::InProgress; }

}  // namespace

void TrainPlayerUpgradeDialog::Describe(Type<TrainPlayerUpgradeDialog>& type) {
    type.Handler("OnCollectCards", &TrainPlayerUpgradeDialog::OnCollectCards)
        .Handler("OnUnlockSlot", &TrainPlayerUpgradeDialog::OnUnlockSlot)
        .Handler("OnQuickTrain", &TrainPlayerUpgradeDialog::OnQuickTrain)
        .Handler("OnTrain", &TrainPlayerUpgradeDialog::OnTrain)
        .Handler("OnFinishCollection", &TrainPlayerUpgradeDialog::OnFinishCollection)
        .Handler("OnBack", &TrainPlayerUpgradeDialog::OnBack);
}

void TrainPlayerUpgradeDialog::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
}

void TrainPlayerUpgradeDialog::OnScreenActivated() {
    const auto screen = GetComponent<FEScreen>();
    m_stateData =
        screen ? FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(screen->StackName()) : nullptr;
    // Without a payload on this stack the dialog works on a fresh one, so the handlers can use
    // m_stateData without a test. The card may be null, which FindState allows for.
    if (!m_stateData) m_stateData = Make<TrainPlayerStateData>();
    m_player = m_stateData->PlayerItem();
    m_trainWhenSlotsChange = false;
    // Removed before it is added, so that two activations without a disable between them leave one
    // subscription and not two.
    Training().m_onTrainingSlotDataSet.Remove(this, &TrainPlayerUpgradeDialog::OnSlotsChanged);
    Training().m_onTrainingSlotDataSet.Add(this, &TrainPlayerUpgradeDialog::OnSlotsChanged);
    SetState(FindState());
}

void TrainPlayerUpgradeDialog::OnScreenDisabled() {
    // Training() dereferences what PlayerData hands out, so the instance is tested first in case
    // it has gone before the screen.
    if (PlayerData::Instance())
        Training().m_onTrainingSlotDataSet.Remove(this, &TrainPlayerUpgradeDialog::OnSlotsChanged);
    // Once the dialog is hidden, a pending unlock or collection no longer leads on to training.
    m_trainWhenSlotsChange = false;
}

// The first match wins, so the order of the tests is the priority: the card's own slot, a reward
// in any slot, quick training, the price of the training itself, and last a new slot. A price is
// published before the state that goes with it is returned.
TrainPlayerUpgradeDialog::eState TrainPlayerUpgradeDialog::FindState() {
    PlayerTrainingData& training = Training();
    if (m_player) {
        if (const PlayerTrainingData::Slot own = training.GetSlotByPlayer(*m_player)) {
            // Having a slot is not enough to count as in training: the slot must be running, or
            // the card's id must be among the ingredients. This comes before the RewardsReady
            // test, so an ingredient gives TrainingInProgress even then.
            const auto ingredients = training.IngredientPlayers();
            if (IsTraining(*own) || std::ranges::count(ingredients, m_player->m_id) > 0)
                return eState::TrainingInProgress;
            if (own->m_state == eSlotState::RewardsReady) return eState::CanCollect;
        }
    }
    if (training.HasRewardsToCollect()) return eState::CanCollect;

    // Quick training counts only if the player can pay for it. Otherwise the search goes on below,
    // as though no slot offered it.
    PlayerTrainingData::Slot quick;
    if (training.TryGetQuickTrainSlot(quick) && PlayerData::GetResources()->CanAfford(quick->m_quickTrainCost)) {
        m_dd->SetVariable("quick_train_cost", Value::From(quick->m_quickTrainCost));
        return eState::QuickTrain;
    }
    // A new slot is no help to a player who cannot pay for the training itself, so that price is
    // tested before the price of the slot.
    if (!m_player || !Make<TrainPlayerUpgradeCache>()->CanAfford(m_player, m_stateData->Tab()))
        return eState::CantAfford;
    if (!training.CanAffordNextUnlockableSlot()) return eState::CannotTrain;
    m_dd->SetVariable("unlock_slot_cost", Value::From(NextSlotForSale()->m_cost));
    return eState::UnlockSlot;
}

void TrainPlayerUpgradeDialog::SetState(eState state) {
    m_state = state;
    m_dd->SetVariable("state", state);
}

void TrainPlayerUpgradeDialog::SendFlowEvent(const std::string& event) const {
    if (const auto screen = GetComponent<FEScreen>()) screen->SendFlowEvent(event);
}

void TrainPlayerUpgradeDialog::OnSlotsChanged() {
    // The exchange lowers the flag before OnTrain runs, so one request leads to one attempt, and
    // further notifications only refresh the state.
    if (std::exchange(m_trainWhenSlotsChange, false)) return OnTrain();
    SetState(FindState());
}

void TrainPlayerUpgradeDialog::OnCollectCards() {
    PlayerTrainingData::Slot ready;
    // The reward is looked up again at the tap, since it may have gone after the button was drawn.
    if (!Training().TryGetFirstReward(ready)) return SetState(FindState());
    SetState(eState::CollectCards);
    m_stateData->SelectSlot(ready->m_slotId);
    // Raised before the request goes out, so that a slot notification arriving during the call
    // already finds it.
    m_trainWhenSlotsChange = true;
    ready->SetStateToSucceeded();
    Training().CollectTrainingRewards(ready->m_slotId);
}

/// Trains in a free slot when there is one; the training screen refuses to start without one.
void TrainPlayerUpgradeDialog::OnTrain() {
    PlayerTrainingData::Slot free;
    // The index is written either way: -1 replaces a slot chosen earlier, such as the one
    // OnCollectCards left there, and the next line then falls back to FindState.
    m_stateData->SelectSlot(Training().TryGetFreeSlot(free, m_player) ? free->m_slotId : -1);
    if (m_stateData->m_index < 0) return SetState(FindState());
    // The training screen opens on a stack of its own, so the card goes along with the event for it to claim there.
    if (const auto screen = GetComponent<FEScreen>())
        FEFlowController::Instance()->SendFlowEvent("ON_TRAIN", screen->StackName(), m_stateData);
}

void TrainPlayerUpgradeDialog::OnUnlockSlot() {
    const TrainingParams::TrainingSlot* next = NextSlotForSale();
    if (!next) return SetState(FindState());
    const ResourceCollection cost = next->m_cost;
    // A price out of reach is handed to the training screen's flow and never gets to the
    // confirmation.
    if (!PlayerData::GetResources()->CanAfford(cost))
        return TrainPlayerScreen::CantAffordFlow(cost, Callback<bool>::Unowned([](bool) {}),
                                                 "TEXT_CantAffordTrainingSlot");
    SpendConfirmationDialog::Show("TEXT_PurchaseTrainingSlot", cost, {this, [this](bool confirmed) {
                                                                          if (!confirmed) return;
                                                                          // Raised only once the player has agreed. After a
                                                                          // refusal it stays down, and the next slot
                                                                          // notification merely refreshes the state.
                                                                          m_trainWhenSlotsChange = true;
                                                                          // Until the slot is answered, its button
                                                                          // would offer the same slot again.
                                                                          BusyDialog::Show("TEXT_Busy", true);
                                                                          Training().UnlockTrainingSlot();
                                                                      }});
}

void TrainPlayerUpgradeDialog::OnQuickTrain() {
    PlayerTrainingData::Slot quick;
    // Both conditions are tested again, because the slot or the resources may have changed since
    // FindState made the offer.
    if (!Training().TryGetQuickTrainSlot(quick) || !PlayerData::GetResources()->CanAfford(quick->m_quickTrainCost))
        return SetState(FindState());
    // Quick training has no request of its own: the slot only shows as done until the server says otherwise.
    SpendConfirmationDialog::Show("TEXT_QuickTrain", quick->m_quickTrainCost, {this, [this, quick](bool confirmed) {
                                                                                   if (!confirmed) return;
                                                                                   quick->m_state =
                                                                                       eSlotState::RewardsReady;
                                                                                   SetState(FindState());
                                                                               }});
}

}  // namespace Brim
