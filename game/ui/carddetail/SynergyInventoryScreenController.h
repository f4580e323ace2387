#pragma once

#include "game/ui/inventory/MarketplaceBrowsingController.h"

namespace Brim {

/// The marketplace, searching for the cards that a synergy row or column asks for. Nothing is picked there: it is for
/// browsing and buying.
class SynergyInventoryScreenController final : public MarketplaceBrowsingController {
public:
    explicit SynergyInventoryScreenController(MarketplaceConfig preset) : m_preset(std::move(preset)) {}

    std::string State() const override { return "Synergy"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return m_preset; }

    eHeaderState SetHeaderState() override { return eHeaderState::FilteredPlayers; }
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& /*tile*/) override {}
    void SetUtilityBar(eTab /*tab*/) override {}
    bool IsValidToSelect(const BrimItem& /*item*/) override { return false; }
    void ClearAllSelectedPlayers() override {}
    void OnPlayerUpdated(InventoryWidgetData& data) override;

private:
    MarketplaceConfig m_preset;
};

}  // namespace Brim
