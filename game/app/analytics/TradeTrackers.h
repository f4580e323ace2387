#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

// The three funnels of trading cards. Their screens call a step at each point; a tracker remembers where the funnel
// was entered and what is on view, and logs that with every step while its feature is open to the player.
namespace Brim {

class BrimItem;
class MarketplaceItemData;
class MarketplaceOffer;

/// Which of an event's rules the listings on view were chosen by.
ENGINE_ENUM(eMarketplaceListingType, event_requirements, event_filter, event_bonus, standard);

/// Buying a listing. A step's text is the id of the card on view.
class InGameMarketplaceTracker : public KW::SingletonComponent<InGameMarketplaceTracker> {
public:
    ENGINE_ENUM(eAction, marketplace_listing_shown, improve_lineup_click, player_card_click, redirect_to_marketplace,
                buy_click, make_offer_click, confirm_clicked, cancel_clicked, not_enough_currency,
                processing_page_reached, item_no_longer_available, back_to_roster, purchase_success_reached,
                add_to_lineup, purchase_fail_reached, retry_purchase, enter_marketplace, changed_event_selection);
    ENGINE_ENUM(ePageName, roster_page, collection_page, improved_lineup_page, item_details_page, confirmation_page,
                not_enough_currency_page, processing_page, item_no_longer_available_page, purchase_success_page,
                purchase_failure_page);
    ENGINE_ENUM(eFlowType, recommendations, marketplace, inventory, event_requirement, event_filter, event_bonus,
                crafting);
    using Listings = std::vector<Engine::Ref<MarketplaceItemData>>;

    static eFlowType GetMarketplaceFlowType(eMarketplaceListingType listingType);
    eFlowType FlowType() const { return m_flowType; }

    void OnRecommendationsUpdated(const Listings& recommendations) { m_recommendations = recommendations; }
    void OnMarketplaceListingsUpdated(const Listings& mpListings) { m_mpListings = mpListings; }

    void OnMarketplaceOpened(const std::string& source, eFlowType flowType);
    void OnMarketplaceOpened(const std::string& source, eMarketplaceListingType listingType);
    void OnChangedEventSelection(eMarketplaceListingType listingType);
    void OnEnterRoster();
    void OnImproveClicked(ePageName pageName) { OnAction(eAction::improve_lineup_click, pageName); }
    void OnListingClicked(const std::string& id);
    void OnListingClicked(const std::string& id, ePageName page) { OnAction(eAction::player_card_click, page, id); }
    void OnBuyClicked(const std::string& id) { OnAction(eAction::buy_click, ePageName::item_details_page, id); }
    void OnCantAffordItem(const std::string& id);
    void OnBuyConfirmed(const std::string& id) { OnAction(eAction::confirm_clicked, ePageName::confirmation_page, id); }
    void OnBuyCancelled(const std::string& id) { OnAction(eAction::cancel_clicked, ePageName::confirmation_page, id); }
    void OnProcessingPurchase(const std::string& id);
    void OnNotAvailable(const std::string& id);
    void OnCloseAfterListingUnavailable(const std::string& id);
    /// Of these two, only the first to come for a card is logged.
    void OnPurchaseWaitSuccess(const std::string& id);
    void OnPurchaseWaitFailed(const std::string& id);
    void OnPurchaseRetry(const std::string& id);
    void OnPurchaseSuccessful(const std::string& id);

private:
    void Start() override;
    void OnAction(eAction action, ePageName pageName, const std::optional<std::string>& viewedItemId = {}) const;

    Listings m_recommendations;
    Listings m_mpListings;
    std::set<std::string> m_completedItemIds;
    eFlowType m_flowType = eFlowType::recommendations;
};

/// Selling cards at once for credits.
class InGameQuickSellTracker : public KW::SingletonComponent<InGameQuickSellTracker> {
public:
    ENGINE_ENUM(eAction, inventory_viewed, card_selected, quick_sell_clicked, quick_sell_confirm_clicked,
                quick_sell_success, item_no_longer_available, purchase_error);
    ENGINE_ENUM(ePageName, roster_page, inventory_page, pack_reveal_page, item_details_page, quick_sell_page,
                processing_page, purchase_success_page, purchase_failure_page);
    ENGINE_ENUM(eFlowState, crafting, inventory, roster, quick_trade, league_event, pack_reveal);
    using Offers = std::vector<Engine::Ref<MarketplaceOffer>>;

    /// `flow` is the name of the inventory's state.
    void OnInventoryOpened(const std::string& flow);
    /// `offers` holds the listing of the card that was opened, if it has one.
    void OnListingSelectedInventory(const Offers& offers);
    /// The same for a card that the player has just opened, with the listing that the marketplace holds for it.
    static void OnCardOpened(const BrimItem& card);
    void OnListingSelectedRoster(const Engine::Ref<MarketplaceOffer>& offer, bool isEvent);
    void OnListingSelectedPackReveal(const Offers& offers);
    void OnQuickSellClicked(const Offers& offers);
    void OnQuickSellConfirmed() { OnAction(eAction::quick_sell_confirm_clicked, ePageName::quick_sell_page); }
    void QuickSellSuccess() { OnAction(eAction::quick_sell_success, ePageName::purchase_success_page); }
    void OnQuickSellFailed(const std::string& error);

private:
    void Start() override;
    void OnAction(eAction action, ePageName pageName);

    eFlowState m_flowState = eFlowState::crafting;
    Offers m_offers;
    std::optional<std::string> m_error;  ///< Goes with the next event only.
};

/// Trading cards for a listing.
class InGameQuickTradeTracker : public KW::SingletonComponent<InGameQuickTradeTracker> {
public:
    ENGINE_ENUM(eAction, listing_viewed, quick_trade_clicked, offer_clicked, review_trade_click, confirm_click,
                quick_trade_success, item_no_longer_available, purchase_error);
    ENGINE_ENUM(ePageName, roster_page, collection_page, item_details_page, trade_selection_page, quick_trade_page,
                processing_page, purchase_success_page, purchase_failure_page);
    ENGINE_ENUM(eFlowType, marketplace, roster, league_event, crafting);
    using Offers = std::vector<Engine::Ref<MarketplaceOffer>>;

    /// `listingType` is the name of the inventory's state.
    void OnMarketplaceOpened(const std::string& listingType);
    void OnRosterOpened() { Enter(eFlowType::roster); }
    void OnListingClicked(const Engine::Ref<MarketplaceItemData>& listing);
    void OnQuickTradeClicked() { OnAction(eAction::quick_trade_clicked, ePageName::item_details_page); }
    void OnOfferAdjusted(const Offers& offers);
    void OnReviewTrade() { OnAction(eAction::review_trade_click, ePageName::trade_selection_page); }
    void OnOfferConfirmed() { OnAction(eAction::confirm_click, ePageName::quick_trade_page); }
    void OnQuickTradeSuccess() { OnAction(eAction::quick_trade_success, ePageName::purchase_success_page); }
    void OnQuickTradeFailed(const std::string& error);

private:
    void Start() override;
    void Enter(eFlowType flowType);
    void OnAction(eAction action, ePageName pageName);

    Engine::Ref<MarketplaceItemData> m_listing;
    Offers m_offers;
    eFlowType m_flowType = eFlowType::marketplace;
    std::optional<std::string> m_error;  ///< Goes with the next event only.
};

}  // namespace Brim
