/*
 * Clears the selectable flag on updated tile data, in agreement with IsValidToSelect.
 */
#include "game/ui/carddetail/SynergyInventoryScreenController.h"

#include "game/ui/inventory/InventoryItemWidget.h"

namespace Brim {

void SynergyInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) { data.ValidToSelect = false; }

}  // namespace Brim
