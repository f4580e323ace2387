#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/playerdata/training/TrainingSlotData.h"

namespace Brim {

/// The player's training slots, as the server last sent them.
class PlayerTrainingData : public Engine::Object {
public:
    using Slot = Engine::Ref<TrainingSlotData>;

    PlayerTrainingData();

    /// `duration` is in seconds. A refusal is shown to the player.
    void TrainPlayer(int index, const Engine::Ref<BrimPlayerItem>& player, int levelIncrease,
                     TrainingIngredients ingredients, const ResourceCollection& trainingCost, double duration,
                     eTrainingType trainingType);
    void UnlockTrainingSlot();
    void CollectTrainingRewards(int slotId);

    /// Makes an empty record when the server has sent none.
    Slot GetTrainingSlotData(int index);
    /// The highest unlocked slot; -1 when there is none.
    int TrainingSlotIndex() const { return m_trainingSlotsIndex; }
    bool AllSlotsAvailable();
    bool AllSlotsUnlocked() const { return std::ssize(m_trainingSlots) == m_trainingSlotsIndex + 1; }
    bool CanAffordNextUnlockableSlot() const;

    /// The ids of the cards being trained, then of the ingredients of mints.
    std::vector<std::string> PlayersInTraining();
    std::vector<std::string> IngredientPlayers() const;
    /// Empties the slots whose card has gone.
    void ValidateSlots();
    Slot GetSlotByPlayer(const BrimItem& player);
    /// Whether a slot holds the card, trained or fed, until its training has been collected: it may not be sold.
    bool IsTiedUp(const BrimItem& player);

    /// The card's own slot, free or not, if it has one; otherwise the first free one.
    bool TryGetFreeSlot(Slot& data, const Engine::Ref<BrimPlayerItem>& player = {});
    int GetFreeSlotCount() { return static_cast<int>(FreeSlots().size()); }
    bool HasTrainingComplete() const;
    bool HasRewardsToCollect() { return RewardsToCollectCount() > 0; }
    int RewardsToCollectCount();
    bool TryGetFirstReward(Slot& data);
    bool TryGetQuickTrainSlot(Slot& data);
    bool CanTrainAgain() { return CanTrainAgainCount() > 0; }
    int CanTrainAgainCount();

    Engine::Event<> m_onTrainingSlotDataSet;
    /// Whether the server took the training; a refused one leaves the slot as it was.
    Engine::Event<bool> m_onTrainingStarted;
    Engine::Event<> m_onTrainingSlotUnlocked;

private:
    void SetTrainingProgress(const std::string& json);
    void SetAllTrainingSlotProgress(const std::string& json);
    Slot SerialiseTrainingSlot(KW::DictReader& reader);

    /// Of the slots that the game offers.
    std::vector<Slot> SlotsWhere(Engine::FunctionRef<bool(const TrainingSlotData&)> matches);
    std::vector<Slot> FreeSlots();

    std::map<int, Slot> m_trainingSlots;
    int m_trainingSlotsIndex = 0;
};

}  // namespace Brim
