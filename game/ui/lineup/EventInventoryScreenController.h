#pragma once

#include "game/app/analytics/TradeTrackers.h"
#include "game/ui/inventory/MarketplaceBrowsingController.h"

namespace Brim {

class LeagueEventStateData;

/// The inventory and the market for an event's entry: the cards that may join it, and searches for what its
/// requirement, its filter and each of its bonuses ask for, with how far the lineup is from each.
class EventInventoryScreenController final : public MarketplaceBrowsingController {
public:
    /// What one search preset stands for.
    struct OptionData {
        eMarketplaceListingType ListingType = eMarketplaceListingType::standard;
        std::string BonusId;
        std::optional<MarketplaceConfig> Config;
    };

    EventInventoryScreenController(eMarketplaceListingType listingType, std::string eventId, std::string bonusId);

    std::string State() const override { return "Event"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return m_config; }
    std::string InventoryBackgroundState() const override { return "EventInventory"; }
    std::string MarketplaceBackgroundState() const override { return "EventMarketplace"; }
    bool ShowFilterPresetUI() const override { return true; }
    bool ShouldSetFilterPresetOption() const override { return true; }
    std::string GetFilterPresetModalTitle() const override { return "TEXT_EventFilterSelection"; }

    eHeaderState SetHeaderState() override { return eHeaderState::EventPlayers; }
    void SetTitleBar(int maxLength) override;
    Cards BuildInventory() override;
    bool IsValidToSelect(const BrimItem& /*item*/) override { return true; }
    void OnPlayerUpdated(InventoryWidgetData& data) override;
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) override;
    void ClearAllSelectedPlayers() override;
    void SetUtilityBar(eTab /*tab*/) override {}

    void GetFilterPresetOptions(std::vector<Engine::Value>& visualOptions, PresetOptions& selectionOptions) override;
    Engine::Ref<FilterPresetOption> GetStartingFilterPresetOption(const PresetOptions& options) override;
    void SetFilterPresetOption() override;
    bool TryGetFilterPresetValues(const Engine::Value& data, int& numerator, int& denominator) override;
    void InitFilterPresetWidget(const PresetWidgets& widgets) override;
    void UpdateFilterPresetWidgetValues(const PresetWidgets& widgets) override;

private:
    eMarketplaceListingType m_listingType;
    std::string m_eventId;
    std::string m_bonusId;
    std::optional<MarketplaceConfig> m_config;
    Engine::Ref<LeagueEventStateData> m_leagueEvent;
};

}  // namespace Brim
