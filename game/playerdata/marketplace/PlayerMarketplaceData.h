#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/MarketplaceOfferCache.h"
#include "game/playerdata/marketplace/MarketplaceQuery.h"

namespace Brim {

class PurchaseListingLogic;

/// The player's view of the card marketplace: recommended listings, searches, purchases, quick-sell offers, exchange
/// rates and history.
class PlayerMarketplaceData : public Engine::Object {
public:
    using History = std::vector<Engine::Ref<MarketplaceTransactionHistory>>;

    void Login() { m_marketplaceOfferCache->Clear(); }

    /// Up to `limit` of the listings on sale, of kinds that the player lacks (all, if it is negative), topped up to
    /// three with other kinds. None is of a card that the player has.
    static MarketplaceListings GetRecommendations(const MarketplaceListings& listings, int limit);
    /// The recommendations among those that the server pushed.
    MarketplaceListings GetUnfilteredRecommendations(int limit) const { return GetRecommendations(m_listings, limit); }
    bool HasRecommendations() const { return !GetUnfilteredRecommendations(1).empty(); }
    /// Among the recommendations and the results of every search.
    Engine::Ref<MarketplaceItemData> GetMarketplaceListingById(const std::string& listingId) const;
    /// The player's card to compare with the listing's.
    static Engine::Ref<BrimPlayerItem> GetMatchingCard(const MarketplaceItemData& listing);
    Engine::Ref<MarketplaceQuery> GetMarketplaceQuery(const MarketplaceQuery::FilterOptions& filters,
                                                      const std::string& nameFilter, const std::string& sort,
                                                      const std::optional<MarketplaceConfig>& config);

    /// Buys the listing, and polls until the server knows the outcome.
    void OnStartPurchase(const Engine::Ref<MarketplaceItemData>& listing);
    void OnNewMpNotification(const std::string& listingId, const std::string& status);
    /// A listing that is no longer for sale leaves every search's answer at once.
    void ForgetListing(const std::string& listingId);

    const ExchangeRateData& ExchangeRates() const { return m_exchangeRates; }
    /// Prices every available listing at the present rates.
    void RefreshListingCosts();

    const History& PurchaseHistory() const { return m_purchaseHistory; }
    bool IsTransactionHistoryValid() const;
    /// Calls back at once unless the history has to be fetched.
    void GetTransactionHistory(const Engine::Callback<History>& callback);

    Engine::Handle<MarketplaceOfferCache> OfferCache() const { return m_marketplaceOfferCache; }
    Engine::Ref<MarketplaceOffer> GetMarketplaceOffer(const BrimItem& item) {
        return m_marketplaceOfferCache->GetOffer(item);
    }
    /// Asks for the offers of a few sellable cards, the first time that it is called.
    void PreFetchOffers();

    /// A notification has told how a purchase ended.
    Engine::Event<Engine::Ref<MarketplaceItemData>> OnListingComplete;
    /// After every reply about a purchase, with its status and error.
    Engine::Event<Engine::Ref<MarketplaceItemData>, std::string, std::string> OnPurchasedListingUpdated;

private:
    void OnCreated() override;
    void OnDestroy() override;

    void SetListings(const std::string& json);
    void SetExchangeRates(const std::string& json);
    void SetPurchaseHistory(const std::string& json);
    void SetOfferData(const std::string& json);
    void SetMarketplaceHistory(const std::string& json);

    void MergeListing(const Engine::Ref<MarketplaceItemData>& listing);
    MarketplaceListings AllListings() const;
    void ScheduleRefresh(int seconds);
    Engine::Routine RefreshListings();

    void SubmitPurchaseStep(const Engine::Ref<PurchaseListingLogic>& logic);
    void ProcessPurchaseResult(const PurchaseListingLogic& logic);
    Engine::Routine GetPurchaseStatus(std::string jobId, Engine::Value listing);
    /// With the purchase dialog closed, the server also tells the player of the end by a notification.
    void SendGetPurchaseStatus(const Engine::Ref<MarketplaceItemData>& listing);

    MarketplaceListings m_listings;
    Engine::Ref<MarketplaceQueryCache> m_marketplaceQueryCache = Engine::Make<MarketplaceQueryCache>();
    Engine::Ref<MarketplaceOfferCache> m_marketplaceOfferCache = Engine::Make<MarketplaceOfferCache>();
    History m_purchaseHistory;
    double m_transactionHistoryExpireTS = 0;
    ExchangeRateData m_exchangeRates;
    bool m_offersPreFetched = false;
};

}  // namespace Brim
