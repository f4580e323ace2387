#pragma once

#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The marketplace's switches, unlock levels and request throttling.
class MarketplaceParams : public KW::GameParams<MarketplaceParams> {
public:
    MarketplaceParams() : GameParams("marketplace") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// These two also depend on whether the player's account is linked.
    bool GetQuickSellUnlocked() const;
    bool GetQuickTradeUnlocked() const { return GetQuickSellUnlocked() && m_quickTradeEnabled; }

    bool m_enableMarketplaceRecommendations = true;
    std::string m_mpVersion = "1";
    int m_recommendationsUnlockLevel = 4;
    int m_marketplaceUnlockLevel = 4;
    bool m_improveLineupToMarketplaceScreen = true;
    std::vector<std::string> m_sortFilterOrder;  ///< Names of the inventory's sort functions.
    bool m_enableRecommendationsTutorial = true;
    bool m_enableListingsTutorial = false;
    bool m_useClientNameFilteringOnListings = false;
    std::string m_gameHubButtonImage;
    std::string m_rosterMarketplaceButtonText = "TEXT_RosterMarketplaceButton";
    std::string m_rosterReqirementsButtonText = "TEXT_RosterReqirementsMarketplaceButton";
    bool m_addFilterToEntryString = true;
    int m_exchangeRatePercentageChangeTolerance = 10;  ///< A price that moves more draws a warning.
    bool m_quickSellEnabled = true;
    bool m_showOffersToLinkedAccountsOnly = true;
    bool m_acceptOffersOnLinkedAccountsOnly = true;
    bool m_enableOffersOnInventory = true;
    int m_quickSellMaxRequests = 30;           ///< Cards in one request.
    int m_quickSellMaxDebounceQueueSize = 60;  ///< A queue this long is sent at once.
    float m_quickSellOfferExpireSeconds = 60;
    float m_quickSellThrottleSeconds = 1;                 ///< The pause after each request.
    float m_quickSellThrottleMaxWait = 5;                 ///< The longest that a batch waits.
    float m_quickSellRequestThrottleDebounceSeconds = 1;  ///< The quiet time before a batch is sent.
    bool m_quickTradeEnabled = false;
    float m_quickTradeQuoteExpireInSeconds = 900;
    int m_enableQuickTradeOfferOnlyHack = 1;
    bool m_useLevelGreaterThanFilter = false;  ///< Makes level filters lower bounds.
    bool m_defaultSortInventoryByPower = true;
    bool m_tradeWireEnabled = true;
    int m_tradeWireLoopTime = 50;             ///< Seconds.
    bool m_showHighestMatchingPlayer = true;  ///< Else a listing is compared with the weakest card.
};

}  // namespace Brim
