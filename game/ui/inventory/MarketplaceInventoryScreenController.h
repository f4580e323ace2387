#pragma once

#include "game/ui/inventory/MarketplaceBrowsingController.h"

namespace Brim {

/// The plain inventory and marketplace: every card may be picked, and picking only toggles it. The sell button shows
/// on the Inventory tab.
class MarketplaceInventoryScreenController final : public MarketplaceBrowsingController {
public:
    std::string State() const override { return "Inventory"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return std::nullopt; }
    bool ShowSellUI() const override { return m_showSell; }

    eHeaderState SetHeaderState() override { return eHeaderState::AllPlayers; }
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) override;
    void SetUtilityBar(eTab tab) override { m_showSell = tab == eTab::Inventory; }
    bool IsValidToSelect(const BrimItem& /*item*/) override { return true; }
    void ClearAllSelectedPlayers() override;
    void OnPlayerUpdated(InventoryWidgetData& data) override;

private:
    bool m_showSell = true;
};

}  // namespace Brim
