#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"
#include "game/ui/inventory/InventoryScreenEnums.h"

namespace Brim {

class BrimItem;
class FilterPresetOption;
class InventoryFilterPresetWidget;
class InventoryItemWidget;
class MarketplaceStateData;
struct InventoryWidgetData;

/// What one context of the inventory screen decides: what it lists, what may be picked, what a tap and the confirm
/// button do, and how the screen's sections and header look. The opener makes one and wraps it in the screen's payload.
class IInventoryScreenController {
public:
    ENGINE_ENUM(eCardPrefab, None, InventoryItem, ListingsItem, CraftingItem, QuickTradeItem);
    ENGINE_ENUM(eLeftPanelState, Marketplace, QuickTrade);
    using eTab = InventoryScreenEnums::eTab;
    using eHeaderState = InventoryScreenEnums::eHeaderState;
    using Cards = std::vector<Engine::Ref<BrimItem>>;
    using PresetWidgets = std::vector<Engine::Handle<InventoryFilterPresetWidget>>;
    using PresetOptions = std::vector<Engine::Ref<FilterPresetOption>>;

    /// The roster and the blueprints, strongest first unless the marketplace's settings say otherwise.
    static Cards BuildDefaultInventory();

    /// The context's name: "Inventory", "Event", "Crafting", "QuickTrade"...
    virtual std::string State() const = 0;
    /// Also asked while the payload is being made.
    virtual std::optional<MarketplaceConfig> GetMarketplaceConfig() const = 0;
    virtual std::string InventoryBackgroundState() const { return "Inventory"; }
    virtual std::string MarketplaceBackgroundState() const { return "Marketplace"; }
    virtual eCardPrefab CardPrefab() const = 0;
    virtual bool SelectionModeAlwaysActive() const { return false; }
    virtual bool ShowPanelUI() const { return true; }
    virtual bool ShowSellUI() const { return false; }
    virtual bool ShowFilterPresetUI() const { return false; }
    virtual std::string GetFilterPresetModalTitle() const = 0;
    /// After a lock, the selection is kept among the shown cards (true) or all of them.
    virtual bool SelectOnlyVisible() const { return true; }
    virtual std::string SearchbarSize() const { return "Small"; }
    virtual bool ShouldSetFilterPresetOption() const { return true; }
    virtual eLeftPanelState LeftPanelState() const { return eLeftPanelState::Marketplace; }
    /// Offers the price sorts on the Inventory tab too.
    virtual bool OverrideInventorySortingRestrictions() const { return false; }
    virtual bool ShowClearAllSelectedUI() const { return false; }
    virtual Engine::Handle<MarketplaceStateData> GetMarketplaceStateData() const = 0;
    virtual bool UseCredits() const { return false; }
    virtual void SetUseCredits(bool /*useCredits*/) {}
    virtual bool OnlyShowSelected() const { return false; }
    virtual void SetOnlyShowSelected(bool /*onlyShowSelected*/) {}

    virtual void OnScreenActivated() = 0;
    virtual void OnScreenDisabled() {}
    /// The header when neither a sort, a filter nor an empty list decides it.
    virtual eHeaderState SetHeaderState() = 0;
    virtual void SetTitleBar(int maxLength) = 0;
    /// The context may put its own cards into the selection.
    virtual void AddAnySelectedPlayers() = 0;
    virtual void InitFilterPresetWidget(const PresetWidgets& widgets) = 0;
    /// Whether the preset has a count pair to show.
    virtual bool TryGetFilterPresetValues(const Engine::Value& data, int& numerator, int& denominator) = 0;
    virtual void UpdateFilterPresetWidgetValues(const PresetWidgets& widgets) = 0;
    /// `visualOptions` are what the picker lists: section titles and presets; `selectionOptions` the presets alone.
    virtual void GetFilterPresetOptions(std::vector<Engine::Value>& visualOptions, PresetOptions& selectionOptions) = 0;
    virtual Engine::Ref<FilterPresetOption> GetStartingFilterPresetOption(const PresetOptions& selectionOptions) = 0;
    /// The preset is already stored in the payload.
    virtual void SetFilterPresetOption() = 0;
    /// What a tap on a tile's selection control does.
    virtual void StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) = 0;
    virtual std::string GetPrefabId(const Engine::Value& data) = 0;
    virtual void SetUtilityBar(eTab tab) = 0;
    /// A new list, before filter and search.
    virtual Cards BuildInventory() = 0;
    virtual bool IsValidToSelect(const BrimItem& item) = 0;
    /// Further variables for the screen, copied after every change of the selection.
    virtual Engine::Dictionary GetSelectionDetails() = 0;
    virtual bool ShouldShowContinueButton(eTab tab) = 0;
    virtual void OnContinuePressed() = 0;
    virtual Engine::Value GetFocusedObject() = 0;
    virtual void ClearAllSelectedPlayers() = 0;
    /// A tile's quick-sell offer changed; the controller may change whether it can be picked before it redraws.
    virtual void OnPlayerUpdated(InventoryWidgetData& data) = 0;
    /// Called once, by the payload that it belongs to.
    virtual void SetMarketplaceStateData(const Engine::Handle<MarketplaceStateData>& data) = 0;

protected:
    ~IInventoryScreenController() = default;
};

}  // namespace Brim
