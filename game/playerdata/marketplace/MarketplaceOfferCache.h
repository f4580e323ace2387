#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"

namespace Brim {

class BrimItem;
class GetMarketplaceQuickSellOffersLogic;

/// The quick-sell offers for the player's cards. Asking is cheap: cards whose answer is missing or stale are queued,
/// and go to the server in batches, one request at a time.
class MarketplaceOfferCache : public Engine::Object {
public:
    /// Empty for a card that nobody owns.
    Engine::Ref<MarketplaceOffer> GetOffer(const BrimItem& item);
    Engine::Ref<MarketplaceOffer> QueueItemOffer(const std::string& itemId);
    void PreFetchOffers(const std::vector<Engine::Ref<BrimItem>>& items);
    /// Takes the card out of the queue. A request that has been sent runs on.
    void CancelOffer(const BrimItem& item);
    /// Takes a quote that the server has pushed, if its card has been asked for.
    void UpdateOffer(KW::DictReader& reader);
    void RefreshPrices();
    void Clear();

private:
    Engine::Routine SendQueuedItems();
    bool IsBatchDue(double deadline) const;
    std::vector<std::string> TakeBatch(int size);
    void GetOffersCallback(GetMarketplaceQuickSellOffersLogic& request);
    Engine::Ref<MarketplaceOffer> Find(const std::string& itemId) const;

    tsl::ordered_map<std::string, Engine::Ref<MarketplaceOffer>> m_marketplaceOffers;
    std::vector<std::string> m_pendingItems;
    /// The same, to tell at once whether a card waits: a sort by price queues every card of the collection.
    std::unordered_set<std::string> m_pendingIds;
    Engine::RoutineHandle m_sendQueuedItemsCoroutine;
    double m_lastRequestTime = 0;  ///< The real time at which a card was last queued.
};

}  // namespace Brim
