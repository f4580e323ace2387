#pragma once

#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

/// The marketplace, searching for the cards that a synergy row or column asks for. Nothing is picked there: it is for
/// browsing and buying.
class SynergyInventoryScreenController final : public Engine::Object, public IInventoryScreenController {
public:
    explicit SynergyInventoryScreenController(MarketplaceConfig preset) : m_preset(std::move(preset)) {}

    std::string State() const override { return "Synergy"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override { return m_preset; }
    eCardPrefab CardPrefab() const override { return eCardPrefab::InventoryItem; }
    std::string GetFilterPresetModalTitle() const override { return {}; }
    std::string SearchbarSize() const override { return "Large"; }
    bool ShouldSetFilterPresetOption() const override { return false; }
    Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const override { return m_marketplaceStateData; }

    void OnScreenActivated() override;
    eHeaderState SetHeaderState() override { return eHeaderState::FilteredPlayers; }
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
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& /*tile*/) override {}
    std::string GetPrefabId(const Engine::Value& data) override;
    void SetUtilityBar(eTab /*tab*/) override {}
    Cards BuildInventory() override { return BuildDefaultInventory(); }
    bool IsValidToSelect(const BrimItem& /*item*/) override { return false; }
    Engine::Dictionary GetSelectionDetails() override { return {}; }
    bool ShouldShowContinueButton(eTab /*tab*/) override { return false; }
    void OnContinuePressed() override {}
    Engine::Value GetFocusedObject() override { return {}; }
    void ClearAllSelectedPlayers() override {}
    void OnPlayerUpdated(InventoryWidgetData& data) override;
    void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) override {
        m_marketplaceStateData = data;
    }

private:
    MarketplaceConfig m_preset;
    Engine::Handle<MarketplaceStateData> m_marketplaceStateData;
};

}  // namespace Brim
