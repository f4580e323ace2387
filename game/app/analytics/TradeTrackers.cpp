/*
 * Logs the steps of buying, quick-selling and quick-trading cards as three analytics flows, with
 * one tracker for each. The screens call the handlers, which update the tracker's state, such as
 * the source screen, the offers or the last error, and then pass an action and a page to OnAction.
 * OnAction drops the event if the feature is not open to the player, and otherwise builds the item
 * list from that state and logs it. Later steps reuse what earlier ones set, so the opening call
 * has to come first and state has to be set before OnAction.
 */
#include "game/app/analytics/TradeTrackers.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::EnumName;
using Engine::List;
using Engine::Ref;
using Engine::Value;
using KW::CoreAnalytics;

constexpr const char* kMarketplaceEvent = "in_game_marketplace_flow";
constexpr const char* kQuickSellEvent = "quick_sell_flow";
constexpr const char* kQuickTradeEvent = "quick_trade_flow";

void RegisterSchema(const char* eventId, const char* version) {
    CoreAnalytics::RegisterSchema(eventId, CoreAnalytics::GameSchema(eventId, version), true);
}

// Gates quick sell and quick trade; the marketplace flow checks a player level of its own instead.
bool IsMarketplaceUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace); }

/// None for a card that the player does not own.
std::optional<std::string> NameOfCard(const std::string& itemId) {
    // An offer carries only an item id, which may belong to a player card or to a blueprint, so
    // both inventories are searched.
    Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(itemId);
    if (!card) card = PlayerData::GetBlueprints()->FindItem(itemId);
    return card ? std::optional(card->m_name) : std::nullopt;
}

/// Adds nothing for what has no cost.
void AddItem(const List& items, const Value& listingId, const std::string& itemId, const Value& name,
             const ResourceCollection& cost, int fee = 0) {
    // Also protects the calls of front() below.
    if (cost.m_items.empty()) return;
    // Currency and price come from the cost's first resource alone. The fee is taken off it and
    // the result sent as text: a cost of 500 with a fee of 50 gives "450".
    items.Add(Dictionary{{"listing_id", listingId},
                         {"item_id", itemId},
                         {"item_brand", "brim-duelry"},
                         {"item_name", name},
                         {"currency", Engine::ToUpper(EnumName(cost.m_items.front().m_resourceType))},
                         {"price", std::to_string(cost.m_items.front().m_amount - fee)},
                         {"quantity", 1}});
}

// The listing's m_item must be set. No fee is passed, so the price is what the buyer pays.
void AddListing(const List& items, const MarketplaceItemData& listing) {
    AddItem(items, listing.m_listingId, listing.m_itemId, listing.m_item->m_name, listing.m_cost);
}

}  // namespace

ENGINE_REGISTER(InGameMarketplaceTracker);
ENGINE_REGISTER(InGameQuickSellTracker);
ENGINE_REGISTER(InGameQuickTradeTracker);

void InGameMarketplaceTracker::Start() {
    RegisterSchema(kMarketplaceEvent, "2-0-3");
    ClientLink::Get().marketplaceSearchAnswered.Add(this, &InGameMarketplaceTracker::OnMarketplaceListingsUpdated);
    // The outcome of a purchase arrives through ClientLink, not from a screen. The id it brings is
    // logged as the viewed card.
    ClientLink::Get().marketplacePurchaseEnded.Add(
        this, [this](ClientLink::ePurchaseWaitResult result, const std::string& id) {
            switch (result) {
                case ClientLink::ePurchaseWaitResult::Success: return OnPurchaseWaitSuccess(id);
                case ClientLink::ePurchaseWaitResult::NotAvailable: return OnNotAvailable(id);
                case ClientLink::ePurchaseWaitResult::Failed: return OnPurchaseWaitFailed(id);
            }
        });
}

// Listing types that are not tied to an event count as the general marketplace.
InGameMarketplaceTracker::eFlowType InGameMarketplaceTracker::GetMarketplaceFlowType(
    eMarketplaceListingType listingType) {
    switch (listingType) {
        case eMarketplaceListingType::event_requirements: return eFlowType::event_requirement;
        case eMarketplaceListingType::event_filter: return eFlowType::event_filter;
        case eMarketplaceListingType::event_bonus: return eFlowType::event_bonus;
        default: return eFlowType::marketplace;
    }
}

void InGameMarketplaceTracker::OnMarketplaceOpened(const std::string& source, eFlowType flowType) {
    // Set before the action is logged, since OnAction both reports the flow and picks its listings
    // by it. It then holds for the following steps until another entry point changes it.
    m_flowType = flowType;
    // This navigation event is logged even when OnAction holds back the marketplace one.
    CoreAnalytics::Log("user_app_navigation",
                       {{"action", "button"}, {"app_location", source}, {"app_destination", "collection_page"}},
                       CoreAnalytics::EVENT_STREAM);
    OnAction(eAction::enter_marketplace, ePageName::collection_page);
}

void InGameMarketplaceTracker::OnMarketplaceOpened(const std::string& source, eMarketplaceListingType listingType) {
    OnMarketplaceOpened(source, GetMarketplaceFlowType(listingType));
}

void InGameMarketplaceTracker::OnChangedEventSelection(eMarketplaceListingType listingType) {
    m_flowType = GetMarketplaceFlowType(listingType);
    OnAction(eAction::changed_event_selection, ePageName::collection_page);
}

void InGameMarketplaceTracker::OnEnterRoster() {
    // Makes OnAction send the recommended listings instead of the search results, and
    // OnListingClicked name the roster page.
    m_flowType = eFlowType::recommendations;
    OnAction(eAction::marketplace_listing_shown, ePageName::roster_page);
}

void InGameMarketplaceTracker::OnListingClicked(const std::string& id) {
    OnListingClicked(id,
                     m_flowType == eFlowType::recommendations ? ePageName::roster_page : ePageName::collection_page);
}

void InGameMarketplaceTracker::OnCantAffordItem(const std::string& id) {
    OnAction(eAction::not_enough_currency, ePageName::confirmation_page, id);
}

void InGameMarketplaceTracker::OnProcessingPurchase(const std::string& id) {
    OnAction(eAction::processing_page_reached, ePageName::processing_page, id);
}

void InGameMarketplaceTracker::OnNotAvailable(const std::string& id) {
    OnAction(eAction::item_no_longer_available, ePageName::item_no_longer_available_page, id);
}

void InGameMarketplaceTracker::OnCloseAfterListingUnavailable(const std::string& id) {
    OnAction(eAction::back_to_roster, ePageName::item_no_longer_available_page, id);
}

void InGameMarketplaceTracker::OnPurchaseWaitSuccess(const std::string& id) {
    // insert tells whether the id was new, so an outcome announced twice is logged once.
    if (m_completedItemIds.insert(id).second)
        OnAction(eAction::purchase_success_reached, ePageName::purchase_success_page, id);
}

void InGameMarketplaceTracker::OnPurchaseWaitFailed(const std::string& id) {
    // Shares its set of ids with OnPurchaseWaitSuccess, so an id already logged there is not
    // logged here.
    if (m_completedItemIds.insert(id).second)
        OnAction(eAction::purchase_fail_reached, ePageName::purchase_failure_page, id);
}

void InGameMarketplaceTracker::OnPurchaseRetry(const std::string& id) {
    OnAction(eAction::retry_purchase, ePageName::purchase_failure_page, id);
}

// Logs the step that follows a purchase, adding the card to the lineup; the success itself is
// logged by OnPurchaseWaitSuccess.
void InGameMarketplaceTracker::OnPurchaseSuccessful(const std::string& id) {
    OnAction(eAction::add_to_lineup, ePageName::purchase_success_page, id);
}

void InGameMarketplaceTracker::OnAction(eAction action, ePageName pageName,
                                        const std::optional<std::string>& viewedItemId) const {
    const MarketplaceParams& params = *MarketplaceParams::Instance();
    // Applies to every marketplace flow, not just to recommendations. With an unlock level of 10,
    // a player at level 9 logs nothing and one at level 10 does.
    if (!params.m_enableMarketplaceRecommendations ||
        PlayerData::Instance()->Level() < params.m_recommendationsUnlockLevel)
        return;

    const List items;
    for (const auto& listing : m_flowType == eFlowType::recommendations ? m_recommendations : m_mpListings)
        AddListing(items, *listing);
    // An empty item list is sent as a null value, not as an empty list.
    CoreAnalytics::Log(kMarketplaceEvent, {{"action", EnumName(action)},
                                           {"page_name", EnumName(pageName)},
                                           {"in_game_marketplace_version", params.m_mpVersion},
                                           {"player_card_viewed_id", viewedItemId},
                                           {"items", items.IsEmpty() ? Value() : Value(items)},
                                           {"marketplace_flow_type", EnumName(m_flowType)}});
}

void InGameQuickSellTracker::Start() { RegisterSchema(kQuickSellEvent, "2-0-0"); }

void InGameQuickSellTracker::OnInventoryOpened(const std::string& flow) {
    constexpr std::pair<std::string_view, eFlowState> kSources[] = {{"Inventory", eFlowState::inventory},
                                                                    {"Event", eFlowState::league_event},
                                                                    {"Crafting", eFlowState::crafting},
                                                                    {"QuickTrade", eFlowState::quick_trade}};
    // A name that is not in the table leaves the source as it was.
    for (const auto& [name, source] : kSources)
        if (name == flow) m_flowState = source;
    OnAction(eAction::inventory_viewed, ePageName::inventory_page);
}

// Keeps the source that OnInventoryOpened set, while the roster and pack handlers below set their
// own.
void InGameQuickSellTracker::OnListingSelectedInventory(const Offers& offers) {
    m_offers = offers;
    OnAction(eAction::card_selected, ePageName::inventory_page);
}

// May be called when there is no tracker or player yet, and then does nothing. A card without a
// standing offer is still logged as selected, with no items and a sale price of 0.
void InGameQuickSellTracker::OnCardOpened(const BrimItem& card) {
    const auto tracker = Instance();
    if (!tracker || !PlayerData::Instance()) return;
    const auto offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(card);
    const bool isListed = offer && offer->State() == MarketplaceOffer::eState::HasOffer;
    tracker->OnListingSelectedInventory(isListed ? Offers{offer} : Offers{});
}

void InGameQuickSellTracker::OnListingSelectedRoster(const Ref<MarketplaceOffer>& offer, bool isEvent) {
    m_offers = {offer};
    m_flowState = isEvent ? eFlowState::league_event : eFlowState::roster;
    OnAction(eAction::card_selected, ePageName::roster_page);
}

void InGameQuickSellTracker::OnListingSelectedPackReveal(const Offers& offers) {
    m_offers = offers;
    m_flowState = eFlowState::pack_reveal;
    OnAction(eAction::card_selected, ePageName::pack_reveal_page);
}

// The source is left alone, so the click is credited to the screen on which the card was selected.
void InGameQuickSellTracker::OnQuickSellClicked(const Offers& offers) {
    m_offers = offers;
    OnAction(eAction::quick_sell_clicked, ePageName::item_details_page);
}

// The offers of the last step are still held, so the error is logged along with the cards it
// concerns.
void InGameQuickSellTracker::OnQuickSellFailed(const std::string& error) {
    m_error = error;
    OnAction(eAction::purchase_error, ePageName::purchase_failure_page);
}

void InGameQuickSellTracker::OnAction(eAction action, ePageName pageName) {
    if (!MarketplaceParams::Instance()->m_quickSellEnabled || !IsMarketplaceUnlocked()) return;

    const List items;
    int salePrice = 0;
    for (const Ref<MarketplaceOffer>& offer : m_offers) {
        if (!offer) continue;
        const ResourceCollection& fee = offer->Fee();
        // Sums what the player receives over all offers, in credits and after fees: costs of 500
        // and 300 with fees of 50 and 30 give 450 + 270 = 720.
        salePrice +=
            offer->Cost().GetResourceAmount(eResourceType::credits) - fee.GetResourceAmount(eResourceType::credits);
        // The fee's first resource is read below, so an offer without a fee adds to the sale price
        // only.
        if (fee.m_items.empty()) continue;
        AddItem(items, offer->OfferId(), offer->ItemId, NameOfCard(offer->ItemId).value_or(""), offer->Cost(),
                fee.m_items.front().m_amount);
    }
    // The exchange empties m_error as it is logged, so the next action does not repeat an old
    // error.
    CoreAnalytics::Log(kQuickSellEvent, {{"action", EnumName(action)},
                                         {"page_name", EnumName(pageName)},
                                         {"instant_sell_version_number", 1},
                                         {"source_screen", EnumName(m_flowState)},
                                         {"sale_price", salePrice},
                                         {"sale_currency", EnumName(eResourceType::credits)},
                                         {"error", std::exchange(m_error, std::nullopt)},
                                         {"items", items}});
}

void InGameQuickTradeTracker::Start() { RegisterSchema(kQuickTradeEvent, "1-0-0"); }

// Starts a flow with no listing and no offers, so that nothing chosen in an earlier one is logged
// with it.
void InGameQuickTradeTracker::Enter(eFlowType flowType) {
    m_flowType = flowType;
    m_listing = nullptr;
    m_offers.clear();
}

void InGameQuickTradeTracker::OnMarketplaceOpened(const std::string& listingType) {
    constexpr std::pair<std::string_view, eFlowType> kSources[] = {
        {"Inventory", eFlowType::marketplace}, {"Event", eFlowType::league_event}, {"Crafting", eFlowType::crafting}};
    for (const auto& [name, source] : kSources)
        if (name == listingType) return Enter(source);
    // For an unknown name the flow type stays, but the listing and offers are still cleared.
    Enter(m_flowType);
}

void InGameQuickTradeTracker::OnListingClicked(const Ref<MarketplaceItemData>& listing) {
    m_listing = listing;
    OnAction(eAction::listing_viewed,
             m_flowType == eFlowType::roster ? ePageName::roster_page : ePageName::collection_page);
}

void InGameQuickTradeTracker::OnOfferAdjusted(const Offers& offers) {
    // The clicked listing stays held beside the offers, so from here on an event shows both sides
    // of the trade: the card wanted and the cards given for it.
    m_offers = offers;
    OnAction(eAction::offer_clicked, ePageName::trade_selection_page);
}

void InGameQuickTradeTracker::OnQuickTradeFailed(const std::string& error) {
    m_error = error;
    OnAction(eAction::purchase_error, ePageName::purchase_failure_page);
}

void InGameQuickTradeTracker::OnAction(eAction action, ePageName pageName) {
    if (!MarketplaceParams::Instance()->m_quickTradeEnabled || !IsMarketplaceUnlocked()) return;

    const List items;
    // Comes before the offers, so the wanted card leads the list.
    if (m_listing) AddListing(items, *m_listing);
    for (const Ref<MarketplaceOffer>& offer : m_offers) {
        const std::optional<std::string> name = NameOfCard(offer->ItemId);
        // After a success, the cards have been traded away.
        if (!name && action != eAction::quick_trade_success)
            KW::Debug::LogErrorCat("Unable to find item for offer ", offer->OfferId(), ". Item Id: ", offer->ItemId);
        // A card that was not found is still listed, with its id but no name. No fee is passed, so
        // the price is the offer's full cost, unlike in quick sell.
        AddItem(items, offer->OfferId(), offer->ItemId, name, offer->Cost());
    }
    CoreAnalytics::Log(kQuickTradeEvent, {{"action", EnumName(action)},
                                          {"page_name", EnumName(pageName)},
                                          {"source_screen", EnumName(m_flowType)},
                                          {"items", items},
                                          {"error", std::exchange(m_error, std::nullopt)}});
}

}  // namespace Brim
