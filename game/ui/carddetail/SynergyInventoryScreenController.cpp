#include "game/ui/carddetail/SynergyInventoryScreenController.h"

#include "game/app/analytics/TradeTrackers.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;

void SynergyInventoryScreenController::OnScreenActivated() {
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnMarketplaceOpened(State());
}

void SynergyInventoryScreenController::SetTitleBar(int /*maxLength*/) {
    const auto bar = TitleBar::Instance();
    if (!bar) return;
    bar->SetTitle("TEXT_MarketplaceName", TitleBar::eCurrencyState::Inventory, true);
    bar->SetTitleState(TitleBar::eTitleState::Title);
}

bool SynergyInventoryScreenController::TryGetFilterPresetValues(const Value& /*data*/, int& numerator,
                                                                int& denominator) {
    numerator = -1;
    denominator = -1;
    return false;
}

void SynergyInventoryScreenController::GetFilterPresetOptions(std::vector<Value>& visualOptions,
                                                              PresetOptions& selectionOptions) {
    visualOptions.clear();
    selectionOptions.clear();
}

std::string SynergyInventoryScreenController::GetPrefabId(const Value& data) {
    return data.AsRef<MarketplaceItemData>() ? "ListingsItem" : "InventoryItem";
}

void SynergyInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) { data.ValidToSelect = false; }

}  // namespace Brim
