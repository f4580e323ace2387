/*
 * Ties the marketplace's settings to their keys in the data and works out whether quick sell is
 * open to this player. One list of calls serves both reading and writing. The settings are plain
 * fields, but the quick sell check also asks for the account's linked state on each call, so its
 * answer should be asked for when needed and not stored.
 */
#include "game/config/shop/MarketplaceParams.h"

#include "framework/server/player/PlayerDataBase.h"

namespace Brim {

KW_REGISTER_PARAMS(MarketplaceParams);

// The data knows a setting by its key, and several keys differ from their fields: mp_unlock_level
// fills m_marketplaceUnlockLevel. Renaming a field leaves existing data readable, while changing a
// key does not.
void MarketplaceParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("enable_mp_recommendations", m_enableMarketplaceRecommendations);
    s.Serialise("mp_version", m_mpVersion);
    s.Serialise("recommendations_unlock_level", m_recommendationsUnlockLevel);
    s.Serialise("mp_unlock_level", m_marketplaceUnlockLevel);
    s.Serialise("improve_lineup_to_marketplace", m_improveLineupToMarketplaceScreen);
    s.Serialise("sorting_order", m_sortFilterOrder);
    s.Serialise("enable_recommendations_tutorial", m_enableRecommendationsTutorial);
    s.Serialise("enable_listings_tutorial", m_enableListingsTutorial);
    s.Serialise("use_client_name_filtering", m_useClientNameFilteringOnListings);
    s.Serialise("gamehub_button_image", m_gameHubButtonImage);
    s.Serialise("roster_marketplace_button_text", m_rosterMarketplaceButtonText);
    s.Serialise("roster_requirements_button_text", m_rosterReqirementsButtonText);
    s.Serialise("add_filter_to_entry_string", m_addFilterToEntryString);
    s.Serialise("exchange_rate_tolerance", m_exchangeRatePercentageChangeTolerance);
    s.Serialise("quick_sell_enabled", m_quickSellEnabled);
    s.Serialise("offers_to_linked_only", m_showOffersToLinkedAccountsOnly);
    // Of the two switches about linked accounts, this is the one that GetQuickSellUnlocked obeys.
    s.Serialise("accept_offers_on_linked_only", m_acceptOffersOnLinkedAccountsOnly);
    s.Serialise("enable_offers_on_inventory", m_enableOffersOnInventory);
    s.Serialise("quick_sell_max_requests", m_quickSellMaxRequests);
    s.Serialise("quick_sell_max_queue_size", m_quickSellMaxDebounceQueueSize);
    s.Serialise("quick_sell_offer_expire_seconds", m_quickSellOfferExpireSeconds);
    s.Serialise("quick_sell_throttle_seconds", m_quickSellThrottleSeconds);
    s.Serialise("quick_sell_throttle_max_wait", m_quickSellThrottleMaxWait);
    s.Serialise("quick_sell_debounce_seconds", m_quickSellRequestThrottleDebounceSeconds);
    s.Serialise("quick_trade_enabled", m_quickTradeEnabled);
    s.Serialise("quick_trade_quote_expire_in_seconds", m_quickTradeQuoteExpireInSeconds);
    // Held as an int with a default of 1, unlike the bool switches around it.
    s.Serialise("enable_quick_trade_offer_only_hack", m_enableQuickTradeOfferOnlyHack);
    s.Serialise("use_level_greater_than_filter", m_useLevelGreaterThanFilter);
    s.Serialise("default_sort_inventory_by_power", m_defaultSortInventoryByPower);
    s.Serialise("trade_wire_enabled", m_tradeWireEnabled);
    s.Serialise("trade_wire_loop_time", m_tradeWireLoopTime);
    s.Serialise("show_highest_matching_player", m_showHighestMatchingPlayer);
}

// With both switches on, as by default, the account must be linked; with the linked-only switch
// off, an unlinked one passes too. The player data is asked only when both are on, and its
// instance must exist by then.
bool MarketplaceParams::GetQuickSellUnlocked() const {
    return m_quickSellEnabled &&
           (!m_acceptOffersOnLinkedAccountsOnly || KW::Server::PlayerDataBase::Instance()->IsLinked());
}

}  // namespace Brim
