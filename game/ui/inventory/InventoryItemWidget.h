#pragma once

#include <string>

#include "framework/frontend/lists/UIBasePopulator.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimItem;
class MarketplaceItemData;
class MarketplaceOffer;
class MarketplaceStateData;
class PlayerCardWidget;

/// The amount of a price in a single currency: its first entry, or 0 when it has none.
template <class Resources>
int FirstAmount(const Resources& resources) {
    return resources.m_items.empty() ? 0 : resources.m_items.front().m_amount;
}

/// What the inventory screen hands each card tile: the card, whether the context lets it be picked, and the context.
struct InventoryWidgetData final : Engine::Object {
    InventoryWidgetData(Engine::Ref<BrimItem> item, bool validToSelect, std::string state)
        : BrimItem(std::move(item)), ValidToSelect(validToSelect), State(std::move(state)) {}

    Engine::Ref<Brim::BrimItem> BrimItem;
    bool ValidToSelect;
    std::string State;
};

/// A card of the inventory grid, with its marks: picked, locked, committed to crafting, its quick-trade value and the
/// rating that the current sort orders by.
class InventoryItemWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    using WidgetData = InventoryWidgetData;

    static void Describe(Engine::Type<InventoryItemWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void SetupWidget();
    /// Draws the picked mark and whether the card may be picked.
    void DisplaySelected(bool validToSelect);
    /// Whether the card is committed to another ingredient of a crafting event that runs.
    bool IsUsedInCraftingIngredient() const;
    void SetSortRating();
    /// The card's rating at its level, as the rating sorts see it.
    int GetCurrentRating(int rating) const;
    void UpdateItemOnQuickSellUpdate(const Engine::Ref<MarketplaceOffer>& offer);

    Engine::Ref<Brim::BrimItem> BrimItem() const;
    bool IsActiveCraftingIngredient() const { return m_isActiveCraftingIngredient; }
    const Engine::Ref<WidgetData>& Data() const { return m_widgetData; }

private:
    /// Picks the card while cards are being picked, and otherwise opens it.
    void OnSelectClicked();

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Ref<WidgetData> m_widgetData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    bool m_isActiveCraftingIngredient = false;
    int m_index = 0;
    Engine::Handle<MarketplaceStateData> m_state;
};

/// A row of the Listings tab: a card tile with the listing's price and state.
class MarketListingItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    struct WidgetData final : Engine::Object {
        WidgetData(Engine::Ref<Brim::MarketplaceItemData> listing, Engine::Ref<InventoryWidgetData> tile)
            : MarketplaceItemData(std::move(listing)), InventoryWidgetData(std::move(tile)) {}

        Engine::Ref<Brim::MarketplaceItemData> MarketplaceItemData;
        Engine::Ref<Brim::InventoryWidgetData> InventoryWidgetData;
    };

    static void Describe(Engine::Type<MarketListingItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void SetUpdating(bool isUpdating);
    /// Opens the purchase dialog, unless the price is being brought up to date.
    void OpenListing();

private:
    void PublishCost();

    Engine::Handle<InventoryItemWidget> m_inventoryItemWidget;
    Engine::Ref<MarketplaceItemData> m_marketplaceItemData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    bool m_isUpdating = false;
};

/// A row of the Transactions tab: one of the player's purchases or sales.
class MarketTransactionItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
};

}  // namespace Brim
