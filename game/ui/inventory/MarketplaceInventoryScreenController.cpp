#include "game/ui/inventory/MarketplaceInventoryScreenController.h"

#include "game/app/analytics/TradeTrackers.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;

void MarketplaceInventoryScreenController::OnScreenActivated() {
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnMarketplaceOpened(State());
}

void MarketplaceInventoryScreenController::SetTitleBar(int /*maxLength*/) {
    const auto bar = TitleBar::Instance();
    if (!bar) return;
    bar->SetTitle("TEXT_MarketplaceName", TitleBar::eCurrencyState::Inventory, true);
    bar->SetTitleState(TitleBar::eTitleState::Title);
}

bool MarketplaceInventoryScreenController::TryGetFilterPresetValues(const Value& /*data*/, int& numerator,
                                                                    int& denominator) {
    numerator = -1;
    denominator = -1;
    return false;
}

void MarketplaceInventoryScreenController::GetFilterPresetOptions(std::vector<Value>& visualOptions,
                                                                  PresetOptions& selectionOptions) {
    visualOptions.clear();
    selectionOptions.clear();
}

void MarketplaceInventoryScreenController::StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    if (!m_marketplaceStateData || !tile.BrimItem()) return;
    m_marketplaceStateData->m_inventorySelecter->ToggleSelection(tile.BrimItem(), true);
    tile.DisplaySelected(true);
}

std::string MarketplaceInventoryScreenController::GetPrefabId(const Value& data) {
    return data.AsRef<MarketplaceItemData>() ? "ListingsItem" : "InventoryItem";
}

void MarketplaceInventoryScreenController::ClearAllSelectedPlayers() {
    if (!m_marketplaceStateData) return;
    const auto& selecter = m_marketplaceStateData->m_inventorySelecter;
    selecter->MassSelect(selecter->CurrentlySelected(), false, true);
}

void MarketplaceInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) { data.ValidToSelect = true; }

}  // namespace Brim
