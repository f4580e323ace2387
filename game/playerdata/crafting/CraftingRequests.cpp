#include "game/playerdata/crafting/CraftingRequests.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"

namespace Brim {

StartCraftingLogic::StartCraftingLogic(std::string eventId, std::vector<CraftingProgress::PlayerIngredient> ingredients)
    : StatusReplyLogic("TEXT_CraftingError_"), m_eventId(std::move(eventId)) {
    m_data.Serialise("craft_id", m_eventId);
    m_data.SerialiseAsDict("ingredients", "id", ingredients);
}

void StartCraftingLogic::Apply() {
    if (const auto progress = PlayerData::GetCraftingData()->GetProgressData(m_eventId))
        progress->SetStateToInProgress();
}

UpdateCraftingIngredientsLogic::UpdateCraftingIngredientsLogic(
    const std::string& eventId, std::vector<CraftingProgress::PlayerIngredient> ingredients)
    : GenericServerTransactionLogic("updateCraftingIngredients", {{"craft_event_id", eventId}}, ORDER_DEPENDENT) {
    m_data.SerialiseAsDict("ingredients", "id", ingredients);
}

}  // namespace Brim
