/*
 * Supplies the marketplace's common answers to the inventory screen, leaving selection and header
 * rules to subclasses. It reports its opening to the tracker and sets the title bar if these
 * exist, offers no presets, and picks a tile prefab by the type of each entry.
 */
#include "game/ui/inventory/MarketplaceBrowsingController.h"

#include "game/app/analytics/TradeTrackers.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;

void MarketplaceBrowsingController::OnScreenActivated() {
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnMarketplaceOpened(State());
}

void MarketplaceBrowsingController::SetTitleBar(int /*maxLength*/) {
    const auto bar = TitleBar::Instance();
    if (!bar) return;
    bar->SetTitle("TEXT_MarketplaceName", TitleBar::eCurrencyState::Inventory, true);
    bar->SetTitleState(TitleBar::eTitleState::Title);
}

// The return value is what tells callers that there are no counts; the -1 pair just leaves both
// outputs defined.
bool MarketplaceBrowsingController::TryGetFilterPresetValues(const Value& /*data*/, int& numerator, int& denominator) {
    numerator = -1;
    denominator = -1;
    return false;
}

void MarketplaceBrowsingController::GetFilterPresetOptions(std::vector<Value>& visualOptions,
                                                           PresetOptions& selectionOptions) {
    visualOptions.clear();
    selectionOptions.clear();
}

// Anything that is not a listing, null included, falls back to the card tile.
std::string MarketplaceBrowsingController::GetPrefabId(const Value& data) {
    return data.AsRef<MarketplaceItemData>() ? "ListingsItem" : "InventoryItem";
}

}  // namespace Brim
