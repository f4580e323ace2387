#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Routine.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"

namespace Brim {

class BrimItem;
class GetMarketplaceQuickSellOffersLogic;
class MarketplaceParams;

/// The quick-sell offers for the player's cards. Asking is cheap: cards whose answer is missing or stale are queued,
/// and go to the server in batches, one request at a time.
class MarketplaceOfferCache : public Engine::Object {
public:
    MarketplaceOfferCache();
    MarketplaceOfferCache(const MarketplaceOfferCache&) = delete;
    MarketplaceOfferCache& operator=(const MarketplaceOfferCache&) = delete;
    ~MarketplaceOfferCache() override;

    /// Empty for a card that nobody owns.
    Engine::Ref<MarketplaceOffer> GetOffer(const BrimItem& item);
    Engine::Ref<MarketplaceOffer> QueueItemOffer(const std::string& itemId);
    /// The same for many cards at once, as a sort by price asks: `credits` takes what each card's offer comes to in
    /// credits, or -1 for a card that cannot have one. The cards are given by the places of `rows` in a list of them,
    /// and `placeOf` holds, by row, each card's place among the offers, kept from an earlier call under the same Epoch,
    /// or kNoPlace; the places not known are filled in, from the cards that `cardAt` gives by their place in `rows`.
    /// A card's id must not change while its place is kept.
    void GetOfferCredits(std::span<const std::uint32_t> rows, std::span<std::uint32_t> placeOf,
                         Engine::FunctionRef<const BrimItem*(std::size_t)> cardAt, std::span<int> credits);
    static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
    /// Changes whenever the places of the offers do, and is never the same for two caches.
    std::uint64_t Epoch() const { return m_epoch; }
    void PreFetchOffers(const std::vector<Engine::Ref<BrimItem>>& items);
    /// Takes the card out of the queue. A request that has been sent runs on.
    void CancelOffer(const BrimItem& item);
    /// Takes a quote that the server has pushed, if its card has been asked for.
    void UpdateOffer(KW::DictReader& reader);
    void RefreshPrices();
    void Clear();

private:
    struct Entry {
        Engine::Ref<MarketplaceOffer> offer;
    };

    /// Finds or makes the card's offer, and queues the card if its answer is missing or stale, which sets `asks`.
    /// `now` is in synced seconds.
    MarketplaceOffer& Queue(std::string_view itemId, std::size_t hash, double now, bool& asks);
    /// The same for the entry at this place.
    MarketplaceOffer& Queue(std::size_t place, const MarketplaceParams& params, double now, bool& asks);
    MarketplaceOffer& Queue(const std::string& itemId, double now, bool& asks) {
        return Queue(itemId, m_marketplaceOffers.hash_function()(itemId), now, asks);
    }
    /// Keeps the new entry's offer at the end of the lists by place.
    void KeepOffer(MarketplaceOffer& offer);
    /// Lets go of the offers, which may outlive the cache.
    void ReleaseOffers();
    /// Sends the queue in a while, after the last card queued.
    void ScheduleSending();
    Engine::Routine SendQueuedItems();
    bool IsBatchDue(double deadline) const;
    std::vector<std::string> TakeBatch(int size);
    void GetOffersCallback(GetMarketplaceQuickSellOffersLogic& request);
    Engine::Ref<MarketplaceOffer> Find(const std::string& itemId) const;

    /// Both hash and compare an id the same whether it is a string or a view of one.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
    };
    struct IdEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    // The entries lie side by side, in the order that their cards were first asked for.
    tsl::ordered_map<std::string, Entry, IdHash, IdEqual, std::allocator<std::pair<std::string, Entry>>,
                     std::vector<std::pair<std::string, Entry>>>
        m_marketplaceOffers;
    /// By place, the offer of each entry and its key, each side by side, so that a sort by price reads the key of each
    /// offer alone, and the offer and its entry only to queue its card.
    std::vector<MarketplaceOffer*> m_offers;
    MarketplaceOffer::SortKeys m_keys;
    /// By place, whether the card waits in the queue, told at once since a sort queues them all.
    std::vector<bool> m_queued;
    std::vector<std::string> m_pendingItems;
    Engine::RoutineHandle m_sendQueuedItemsCoroutine;
    double m_lastRequestTime = 0;  ///< The real time at which a card was last queued.
    std::uint64_t m_epoch;
};

}  // namespace Brim
