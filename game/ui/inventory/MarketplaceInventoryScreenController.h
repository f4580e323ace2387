#pragma once

#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

/// The plain inventory and marketplace: every card may be picked, and picking only toggles it. The sell button shows
/// on the Inventory tab.
class MarketplaceInventoryScreenController final : public Engine::Object, public IInventoryScreenController {
public:
    std::string State() const override { return "Inventory"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return std::nullopt; }
    eCardPrefab CardPrefab() const override { return eCardPrefab::InventoryItem; }
    bool ShowSellUI() const override { return m_showSell; }
    std::string GetFilterPresetModalTitle() const override { return {}; }
    std::string SearchbarSize() const override { return "Large"; }
    bool ShouldSetFilterPresetOption() const override { return false; }
    Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const override { return m_marketplaceStateData; }

    void OnScreenActivated() override;
    eHeaderState SetHeaderState() override { return eHeaderState::AllPlayers; }
    void SetTitleBar(int maxLength) override;
    void AddAnySelectedPlayers() override {}
    void InitFilterPresetWidget(const PresetWidgets& /*widgets*/) override {}
    bool TryGetFilterPresetValues(const Engine::Value& data, int& numerator, int& denominator) override;
    void UpdateFilterPresetWidgetValues(const PresetWidgets& /*widgets*/) override {}
    void GetFilterPresetOptions(std::vector<Engine::Value>& visualOptions, PresetOptions& selectionOptions) override;
    Engine::Ref<FilterPresetOption> GetStartingFilterPresetOption(const PresetOptions& /*options*/) override {
        return {};
    }
    void SetFilterPresetOption() override {}
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) override;
    std::string GetPrefabId(const Engine::Value& data) override;
    void SetUtilityBar(eTab tab) override { m_showSell = tab == eTab::Inventory; }
    Cards BuildInventory() override { return BuildDefaultInventory(); }
    bool IsValidToSelect(const BrimItem& /*item*/) override { return true; }
    Engine::Dictionary GetSelectionDetails() override { return {}; }
    bool ShouldShowContinueButton(eTab /*tab*/) override { return false; }
    void OnContinuePressed() override {}
    Engine::Value GetFocusedObject() override { return {}; }
    void ClearAllSelectedPlayers() override;
    void OnPlayerUpdated(InventoryWidgetData& data) override;
    void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) override {
        m_marketplaceStateData = data;
    }

private:
    Engine::Handle<MarketplaceStateData> m_marketplaceStateData;
    bool m_showSell = true;
};

}  // namespace Brim
