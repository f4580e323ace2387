#pragma once

#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

/// What every view of the marketplace's cards shares: the market's title, no filter presets, no continue button, and
/// listings and cards each in their own tile. A subclass says what it is for and what a tap on a card does.
class MarketplaceBrowsingController : public Engine::Object, public IInventoryScreenController {
public:
    eCardPrefab CardPrefab() const override { return eCardPrefab::InventoryItem; }
    std::string GetFilterPresetModalTitle() const override { return {}; }
    std::string SearchbarSize() const override { return "Large"; }
    bool ShouldSetFilterPresetOption() const override { return false; }
    Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const override { return m_marketplaceStateData; }

    void OnScreenActivated() override;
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
    std::string GetPrefabId(const Engine::Value& data) override;
    Cards BuildInventory() override { return BuildDefaultInventory(); }
    Engine::Dictionary GetSelectionDetails() override { return {}; }
    bool ShouldShowContinueButton(eTab /*tab*/) override { return false; }
    void OnContinuePressed() override {}
    Engine::Value GetFocusedObject() override { return {}; }
    void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) override {
        m_marketplaceStateData = data;
    }

protected:
    Engine::Handle<MarketplaceStateData> m_marketplaceStateData;
};

}  // namespace Brim
