/*
 * Builds the request that starts a training and keeps the local balance in step with it. The
 * constructor writes the payload, Apply marks the slot and may spend the cost, and Refund gives
 * that cost back. m_spent links the last two, so a refund returns only what Apply took.
 */
#include "game/playerdata/training/TrainingRequests.h"

#include <utility>

#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/PlayerTrainingData.h"

namespace Brim {

StartTrainingLogic::StartTrainingLogic(int slotId, const Engine::Ref<BrimPlayerItem>& target, int levelIncrease,
                                       const TrainingIngredients& ingredients, eTrainingType trainingType,
                                       ResourceCollection trainingCost)
    : StatusReplyLogic("TEXT_TrainingError_"), m_slotId(slotId), m_trainingCost(std::move(trainingCost)) {
    m_data.Serialise("slot_id", m_slotId);
    m_data.Serialise("ingredients", ingredients);
    m_data.Serialise("upgrade_type", trainingType);
    m_data.Serialise("client_cost", m_trainingCost);
    // Without a target the payload ends here, with neither target_id nor levels_to_train.
    if (!target) return;
    // A mint names the card by its definition id, any other training by the id of the card itself.
    m_data.Serialise("target_id", trainingType == eTrainingType::Mint ? target->m_defId : target->m_id);
    m_data.Serialise("levels_to_train", levelIncrease);
}

void StartTrainingLogic::Apply() {
    PlayerData::GetTrainingData()->GetTrainingSlotData(m_slotId)->SetStateToInProgress();
    if (m_trainingCost.HasAnyAmount() && !ClientLink::IsLessonActive()) {
        PlayerData::GetResources()->SpendResources(m_trainingCost, true);
        m_spent = true;
    }
}

void StartTrainingLogic::Refund() {
    // The flag is cleared as it is read, so a second call pays nothing, nor does a call after a
    // start that spent nothing.
    if (std::exchange(m_spent, false)) PlayerData::GetResources()->RewardResource(m_trainingCost, true);
}

}  // namespace Brim
