#pragma once

#include "game/playerdata/crafting/CraftingEvent.h"
#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

class CraftingProgress;

/// The inventory, picking the cards that one ingredient of a recipe consumes. The choice is kept in the player's
/// progress of the recipe, and sent to the server, when the player confirms it.
class CraftingInventoryScreenController final : public Engine::Object, public IInventoryScreenController {
public:
    CraftingInventoryScreenController(Engine::Ref<Brim::CraftingEvent> craftingEvent,
                                      Brim::CraftingEvent::Ingredient ingredient)
        : CraftingEvent(std::move(craftingEvent)), Ingredient(std::move(ingredient)) {}

    std::string State() const override { return "Crafting"; }
    std::optional<MarketplaceConfig> GetMarketplaceConfig() const override;
    eCardPrefab CardPrefab() const override { return eCardPrefab::CraftingItem; }
    bool SelectionModeAlwaysActive() const override { return true; }
    bool ShowFilterPresetUI() const override { return true; }
    bool SelectOnlyVisible() const override { return false; }
    std::string GetFilterPresetModalTitle() const override { return "TEXT_CraftingIngredientSelection"; }
    Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const override { return m_marketplaceStateData; }

    void OnScreenActivated() override;
    eHeaderState SetHeaderState() override { return eHeaderState::FilteredPlayers; }
    void SetTitleBar(int maxLength) override;
    /// Puts back the cards that were chosen for the ingredient before, those that the player still owns.
    void AddAnySelectedPlayers() override;
    void InitFilterPresetWidget(const PresetWidgets& /*widgets*/) override {}
    bool TryGetFilterPresetValues(const Engine::Value& data, int& numerator, int& denominator) override;
    void UpdateFilterPresetWidgetValues(const PresetWidgets& /*widgets*/) override {}
    void GetFilterPresetOptions(std::vector<Engine::Value>& visualOptions, PresetOptions& selectionOptions) override;
    Engine::Ref<FilterPresetOption> GetStartingFilterPresetOption(const PresetOptions& options) override;
    void SetFilterPresetOption() override;
    /// Picks or drops the card; the newest picks win once the ingredient has all it needs.
    void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) override;
    std::string GetPrefabId(const Engine::Value& data) override;
    void SetUtilityBar(eTab /*tab*/) override {}
    /// Every card but those promised to a quick sale.
    Cards BuildInventory() override;
    bool IsValidToSelect(const BrimItem& item) override;
    Engine::Dictionary GetSelectionDetails() override;
    bool ShouldShowContinueButton(eTab tab) override { return tab == eTab::Inventory; }
    void OnContinuePressed() override;
    Engine::Value GetFocusedObject() override { return {}; }
    void ClearAllSelectedPlayers() override;
    void OnPlayerUpdated(InventoryWidgetData& data) override;
    void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) override {
        m_marketplaceStateData = data;
    }

    const Engine::Ref<Brim::CraftingEvent> CraftingEvent;
    Brim::CraftingEvent::Ingredient Ingredient;

private:
    void Store(const Engine::Ref<BrimItem>& card);
    /// The player's progress of the recipe; a recipe without one is treated as untouched.
    Engine::Ref<CraftingProgress> Progress() const;

    Engine::Handle<MarketplaceStateData> m_marketplaceStateData;
};

}  // namespace Brim
