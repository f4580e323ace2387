/*
 * Builds the crafting requests that carry chosen cards, and handles the reply to a start. Apply
 * saves the record's state and marks it in progress; HandleResponse puts the saved state back if
 * the start did not succeed.
 */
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
    if (const auto progress = PlayerData::GetCraftingData()->GetProgressData(m_eventId)) {
        m_stateBefore = progress->State;
        progress->SetStateToInProgress();
    }
}

bool StartCraftingLogic::HandleResponse(const std::string& json) {
    StatusReplyLogic::HandleResponse(json);
    if (GetResult() == "Success") return true;
    // Nothing was crafted, so the record is as it was, unless the server has already said otherwise.
    const auto crafting = PlayerData::GetCraftingData();
    // Looked up again rather than kept from Apply, since a full progress update may have dropped
    // the record in the meantime.
    const auto progress = crafting->GetProgressData(m_eventId);
    // If a server update has already moved the record to Failed, say, that state is newer than the
    // saved one and stays.
    if (progress && progress->State == CraftingProgress::eState::InProgress) {
        progress->State = m_stateBefore;
        crafting->m_onCraftingProgressSet.Raise();
    }
    return true;
}

UpdateCraftingIngredientsLogic::UpdateCraftingIngredientsLogic(
    const std::string& eventId, std::vector<CraftingProgress::PlayerIngredient> ingredients)
    : GenericServerTransactionLogic("updateCraftingIngredients", {{"craft_event_id", eventId}}, ORDER_DEPENDENT) {
    m_data.SerialiseAsDict("ingredients", "id", ingredients);
}

}  // namespace Brim
