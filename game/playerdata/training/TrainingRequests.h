#pragma once

#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/requests/StatusReplyLogic.h"
#include "game/playerdata/training/TrainingSlotData.h"

namespace Brim {

/// Marks the slot as busy and, outside a lesson, spends the cost at once.
class StartTrainingLogic final : public StatusReplyLogic {
public:
    StartTrainingLogic(int slotId, const Engine::Ref<BrimPlayerItem>& target, int levelIncrease,
                       const TrainingIngredients& ingredients, eTrainingType trainingType,
                       ResourceCollection trainingCost);

    std::string GetHandlerID() const override { return "startTraining"; }
    /// Gives back what was spent ahead of a server that refused the start.
    void Refund();

private:
    void Apply() override;

    int m_slotId;
    ResourceCollection m_trainingCost;
    bool m_spent = false;
};

class CollectTrainingRewardsLogic final : public KW::Server::GenericServerTransactionLogic {
public:
    explicit CollectTrainingRewardsLogic(int slotId)
        : GenericServerTransactionLogic("collectTrainingRewards", {{"slot_id", slotId}}, ORDER_DEPENDENT) {}
};

}  // namespace Brim
