/*
 * Applies taps and clearing to the selection held in the shared payload, and does nothing until
 * that payload has been set.
 */
#include "game/ui/inventory/MarketplaceInventoryScreenController.h"

#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"

namespace Brim {

void MarketplaceInventoryScreenController::StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    if (!m_marketplaceStateData || !tile.BrimItem()) return;
    // The toggle comes before the redraw, because DisplaySelected asks the selecter whether it
    // contains the card.
    m_marketplaceStateData->m_inventorySelecter->ToggleSelection(tile.BrimItem(), true);
    tile.DisplaySelected(true);
}

void MarketplaceInventoryScreenController::ClearAllSelectedPlayers() {
    if (!m_marketplaceStateData) return;
    const auto& selecter = m_marketplaceStateData->m_inventorySelecter;
    selecter->MassSelect(selecter->CurrentlySelected(), false, true);
}

// Keeps a tile pickable when it redraws from this data after a quick-sell update.
void MarketplaceInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) { data.ValidToSelect = true; }

}  // namespace Brim
