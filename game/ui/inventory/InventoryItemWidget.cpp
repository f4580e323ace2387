/*
 * Fills the rows of the inventory screen's lists by publishing card, listing and transaction
 * values to each row's UIDataDictionary. A card tile combines its InventoryWidgetData with the
 * shared MarketplaceStateData payload and the player's team, marketplace and crafting data:
 * OnInitItem stores the data, SetupWidget draws the whole tile, and DisplaySelected redraws just
 * the marks that depend on picking and crafting. A listing row wraps a card tile and adds price
 * and state. A transaction row keeps nothing once it is filled.
 */
#include "game/ui/inventory/InventoryItemWidget.h"

#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/FilterPresetOption.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/PlayerInventoryScreen.h"
#include "game/ui/inventory/purchase/MarketplacePurchaseDialog.h"
#include "game/ui/inventory/quicksell/QuickSell.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// Other item types show a value and fee of 0, and the marketplace is not asked for an offer on
// them.
bool HasQuickTradeValue(const BrimItem& card) {
    const auto type = card.ItemType();
    return type == BrimItem::eItemType::le || type == BrimItem::eItemType::blueprint;
}

}  // namespace

ENGINE_REGISTER(InventoryItemWidget);
ENGINE_REGISTER(MarketListingItem);
ENGINE_REGISTER(MarketTransactionItem);

void InventoryItemWidget::Describe(Type<InventoryItemWidget>& type) {
    type.Field("m_playerCardWidget", &InventoryItemWidget::m_playerCardWidget)
        .Handler("OnSelectClicked", &InventoryItemWidget::OnSelectClicked);
}

Ref<BrimItem> InventoryItemWidget::BrimItem() const { return m_widgetData ? m_widgetData->BrimItem : nullptr; }

void InventoryItemWidget::OnInitItem(int index, const Value& data) {
    m_dd = GetComponent<UIDataDictionary>();
    m_state = FEFlowController::Instance()->FindFlowStateData<MarketplaceStateData>();
    if (!m_state || !m_dd) return;
    // Set before the data is checked, so a tile that turns out to have none does not keep an
    // earlier can_be_sold.
    m_dd->SetVariable("can_be_sold", false);
    m_index = index;
    m_widgetData = data.AsRef<WidgetData>();
    if (!m_widgetData) return;
    SetupWidget();
    // Needs both a quick-sell child and offers enabled in the config. Its updates come back
    // through UpdateItemOnQuickSellUpdate, which redraws this tile.
    if (const auto quickSell = GetComponentInChildren<BrimItemQuickSellWidget>(true);
        quickSell && MarketplaceParams::Instance()->m_enableOffersOnInventory)
        quickSell->Init(m_widgetData->BrimItem, {this, &InventoryItemWidget::UpdateItemOnQuickSellUpdate});
}

// Makes no checks of its own on m_dd and m_widgetData; both are set once OnInitItem has passed its
// early returns.
void InventoryItemWidget::SetupWidget() {
    const Ref<Brim::BrimItem>& card = m_widgetData->BrimItem;
    if (m_playerCardWidget) {
        const auto screen = GetComponentInParent<PlayerInventoryScreen>(true);
        m_playerCardWidget->InitAsStyle(card, screen ? screen->Varient() : m_playerCardWidget->m_varient);
        m_playerCardWidget->HideInfoPip();
    }
    m_dd->SetVariable("is_blueprint", card->m_isBlueprint);
    // The blueprint test comes first, so a blueprint is never marked as in a lineup and its id is
    // not looked up.
    m_dd->SetVariable("in_lineup",
                      !card->m_isBlueprint && PlayerData::GetTeamData()->PlayerInLineups().contains(card->m_id));
    m_dd->SetVariable("active_ingredient", m_widgetData->State == "Crafting" && IsUsedInCraftingIngredient());

    int value = 0;
    int fee = 0;
    if (HasQuickTradeValue(*card))
        if (const auto offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*card)) {
            value = FirstAmount(offer->Cost());
            fee = FirstAmount(offer->Fee());
        }
    m_dd->SetVariables({{"quick_trade_value", value},
                        {"quick_trade_fee", fee},
                        {"is_locked", card->m_locked},
                        {"index", m_index},
                        {"locked_by_player", card->m_lockedByPlayer}});
    SetSortRating();
    DisplaySelected(m_widgetData->ValidToSelect);
}

// Can be called directly after the selection changes, so it checks its own preconditions and reads
// the picked state afresh from the payload's selecter. The argument drives only can_be_sold, not
// whether the card shows as picked.
void InventoryItemWidget::DisplaySelected(bool validToSelect) {
    if (!m_dd || !m_widgetData) return;
    const bool selected = m_state && m_state->m_inventorySelecter->Contains(m_widgetData->BrimItem);
    m_isActiveCraftingIngredient = IsUsedInCraftingIngredient();
    m_dd->SetVariables(
        {{"selected", selected}, {"active_ingredient", m_isActiveCraftingIngredient}, {"can_be_sold", validToSelect}});
}

// Looks for the card's id in the progress of active events, skipping the ingredient that the
// selected preset carries. With ingredient A selected, a card committed to A alone gives false,
// while one that also sits in B gives true. The skip goes by ingredient id, whichever event it
// belongs to.
bool InventoryItemWidget::IsUsedInCraftingIngredient() const {
    if (!m_widgetData || !PlayerData::Instance()) return false;
    std::string currentIngredient;
    if (m_state && m_state->m_selectedFilterPresetOption)
        if (const auto* ingredient =
                m_state->m_selectedFilterPresetOption->ControllerData().Unbox<CraftingEvent::Ingredient>())
            currentIngredient = ingredient->Id;

    const auto crafting = PlayerData::GetCraftingData();
    const std::string& cardId = m_widgetData->BrimItem->m_id;
    for (const auto& event : crafting->Events()) {
        const auto progress = crafting->GetProgressData(event->Id);
        if (!progress || !event->Active()) continue;
        for (const auto& ingredient : progress->Ingredients)
            if (ingredient.Id != currentIngredient && std::ranges::count(ingredient.ItemIds, cardId) > 0) return true;
    }
    return false;
}

void InventoryItemWidget::SetSortRating() {
    // -1 means no rating and hides the label; the test is value >= 0, so a rating of 0 is still
    // shown.
    int value = -1;
    if (m_state && InventorySorter::ShowingSortLabelOnItems(m_state->m_currentSort))
        value = InventorySorter::GetSortRating(m_state->m_currentSort, *m_widgetData->BrimItem);
    m_dd->SetVariables({{"show_sort_rating", value >= 0}, {"sort_rating", value}});
}

// Calculates into a local copy, which leaves the card's stored ratings alone. A blueprint is
// calculated at level 0 whatever its m_level, while another card with m_level 5 is calculated at
// 5.
int InventoryItemWidget::GetCurrentRating(int rating) const {
    const Brim::BrimItem& card = *m_widgetData->BrimItem;
    Brim::BrimItem::Ratings ratings = card.m_ratings;
    UpgradePlayerParams::Instance()->CalculateLevelStats(card, card.m_isBlueprint ? 0 : card.m_level, ratings, true);
    return ratings.at(rating);
}

void InventoryItemWidget::UpdateItemOnQuickSellUpdate(const Ref<MarketplaceOffer>& /*offer*/) {
    if (!m_widgetData || !m_state) return;
    // Goes first because the controller may change ValidToSelect, which SetupWidget then passes on
    // to DisplaySelected.
    m_state->m_controller->OnPlayerUpdated(*m_widgetData);
    SetupWidget();
}

void InventoryItemWidget::OnSelectClicked() {
    const auto screen = GetComponentInParent<PlayerInventoryScreen>(true);
    if (!screen || !m_widgetData) return;
    if (screen->SelectionModeActive() || screen->SelectionAlwaysActive()) {
        screen->OnStoreCurrentlySelectedPlayers(*this);
    } else {
        BrimPlayerCardDialog::ShowTapped(*this, m_widgetData->BrimItem);
        InGameQuickSellTracker::OnCardOpened(*m_widgetData->BrimItem);
    }
}

void MarketListingItem::Describe(Type<MarketListingItem>& type) {
    type.Field("m_inventoryItemWidget", &MarketListingItem::m_inventoryItemWidget)
        .Handler("OpenListing", &MarketListingItem::OpenListing);
}

void MarketListingItem::OpenListing() {
    if (m_isUpdating || !m_marketplaceItemData) return;
    MarketplacePurchaseDialog::Show(*this, m_marketplaceItemData, false);
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnListingClicked(m_marketplaceItemData);
}

void MarketListingItem::OnInitItem(int /*index*/, const Value& data) {
    m_dd = GetComponent<UIDataDictionary>();
    const auto widgetData = data.AsRef<WidgetData>();
    if (!widgetData || !m_dd) return;
    m_marketplaceItemData = widgetData->MarketplaceItemData;
    // The inner tile sets itself up from its own part of the data, and gets index 0 whatever the
    // row's place in the list.
    if (m_inventoryItemWidget) m_inventoryItemWidget->OnInitItem(0, widgetData->InventoryWidgetData);
    m_dd->SetVariables({{"is_blueprint", m_marketplaceItemData->m_item->m_isBlueprint},
                        {"is_owned", m_marketplaceItemData->m_state == MarketplaceItemData::eState::OWNED}});
    // Publishes cost and state, and carries over an updating flag that was set before the row was
    // refilled.
    SetUpdating(m_isUpdating);
}

// While updating, "state" holds the text UPDATING in place of the listing's own state, and
// OpenListing ignores taps. A later call with false reads price and state from the listing again.
// Before the row has data the call does nothing and does not store the flag.
void MarketListingItem::SetUpdating(bool isUpdating) {
    if (!m_marketplaceItemData || !m_dd) return;
    m_isUpdating = isUpdating;
    PublishCost();
    if (isUpdating) {
        m_dd->SetVariable("state", "UPDATING");
    } else {
        m_dd->SetVariable("state", m_marketplaceItemData->m_state);
    }
}

void MarketListingItem::PublishCost() { m_dd->SetVariable("cost", FirstAmount(m_marketplaceItemData->m_cost)); }

void MarketTransactionItem::OnInitItem(int /*index*/, const Value& data) {
    const auto record = data.AsRef<MarketplaceTransactionHistory>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!record || !dd) return;
    const Ref<BrimItem>& card = record->m_item;
    // A serial of 12 is shown as #12, and an empty one gives an empty text without a lone #.
    const std::string serial = record->SerialNumber();
    // The record holds its time in milliseconds, and as a float.
    const double seconds = static_cast<float>(record->m_ts) / 1000.0F;
    const Culture culture = Culture::Current();
    dd->SetVariables({{"player", card},
                      {"name", card ? card->m_name : "TEXT_Unknown"},
                      {"status", record->m_status},
                      {"operation", record->m_operation},
                      {"credits", record->m_credits},
                      {"card_serial", serial.empty() ? "" : "#" + serial},
                      {"time", culture.FormatDate(seconds, "h:mm a")},
                      {"date", culture.FormatDate(seconds, "MMM dd, yyyy")}});
}

}  // namespace Brim
