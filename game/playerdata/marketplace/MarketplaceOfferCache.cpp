/*
 * Hands out one quick-sell offer for each card id and fetches missing or stale ones in batches.
 * Asking for an offer goes through Queue, which marks the card and adds it to m_pendingItems; a
 * coroutine waits for a lull, sends a batch from the end of that list, and the callback passes
 * each offer its answer. An entry's place in m_marketplaceOffers is also its index in m_offers,
 * m_keys and m_queued, so all four must grow together, and entries are not erased singly. Clear
 * empties them all and takes a new epoch, which voids the places that callers have kept.
 */
#include "game/playerdata/marketplace/MarketplaceOfferCache.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Time.h"
#include "framework/core/SyncedTime.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"

namespace Brim {
namespace {

using eState = MarketplaceOffer::eState;

// Shared by all caches, so that no two of them get the same epoch, even when made on different
// threads. It is raised before it is read, so the first epoch is 1.
std::atomic<std::uint64_t> g_lastEpoch = 0;

/// Whether to ask for the offer again. One whose answer has gone stale starts updating.
bool PrepareUpdate(MarketplaceOffer& offer, const MarketplaceParams& params, double now) {
    if (const float debounce = params.m_quickSellRequestThrottleDebounceSeconds; debounce > 0) {
        // A time of 0 is worked out from the last answer: one that came at 100, with a debounce of
        // 2, gives 102, and calls before then are refused.
        if (offer.NextEligibleRequestTs() <= 0) offer.SetNextEligibleRequestTs(offer.Ts() + debounce);
        if (now < offer.NextEligibleRequestTs()) return false;
    }
    // A card that is being sold, or is sold, is not asked for again however old its answer is.
    if (offer.State() == eState::OfferAcceptedAndPending || offer.State() == eState::Sold) return false;
    if (offer.State() == eState::HasOffer || offer.State() == eState::NoOffer) {
        // With an expiry of 60, an answer from 100 still holds at 159 and is stale at 160.
        if (offer.Ts() > now - params.m_quickSellOfferExpireSeconds) return false;
        offer.SetUpdating();
        offer.SetNextEligibleRequestTs(0);
    }
    // An offer that is already updating gets here on each call once its debounce is over, so it is
    // m_queued that keeps its card from being queued twice.
    return true;
}

/// What PrepareUpdate would do with the offer at a place, told from as few of its key's fields as tell it.
enum class eNeed {
    Nothing,  ///< It would answer no and leave the offer as it is.
    Answer,   ///< It would answer yes and leave the offer as it is: its card has been asked for, and the answer is due.
    Update,   ///< Anything else.
};

// Must make the same tests in the same order as PrepareUpdate, so a change to one needs the same
// change in the other. Otherwise a sort would pass over offers that a single lookup would refresh.
eNeed NeedOf(const MarketplaceOffer::SortKeys& keys, std::size_t place, const MarketplaceParams& params, double now) {
    const bool debounced = params.m_quickSellRequestThrottleDebounceSeconds > 0;
    const double next = keys.nextEligibleRequestTs[place];
    if (debounced) {
        // PrepareUpdate would write the next request time here, so the offer itself is needed.
        if (next <= 0) return eNeed::Update;
        if (now < next) return eNeed::Nothing;
    }
    switch (keys.states[place]) {
        case eState::OfferAcceptedAndPending:
        case eState::Sold: return eNeed::Nothing;
        case eState::HasOffer:
        case eState::NoOffer:
            return keys.ts[place] > now - params.m_quickSellOfferExpireSeconds ? eNeed::Nothing : eNeed::Update;
        case eState::Updating: return eNeed::Answer;
        default: return eNeed::Update;
    }
}

}  // namespace

MarketplaceOfferCache::MarketplaceOfferCache() : m_epoch(++g_lastEpoch) {}

MarketplaceOfferCache::~MarketplaceOfferCache() { ReleaseOffers(); }

Engine::Ref<MarketplaceOffer> MarketplaceOfferCache::GetOffer(const BrimItem& item) {
    return item.ID().empty() ? nullptr : QueueItemOffer(item.ID());
}

Engine::Ref<MarketplaceOffer> MarketplaceOfferCache::QueueItemOffer(const std::string& itemId) {
    bool asks = false;
    MarketplaceOffer& offer = Queue(itemId, KW::SyncedTime::GetCurrentTimeInSeconds(), asks);
    if (asks) ScheduleSending();
    return &offer;
}

// The index i runs over rows, cardAt and credits alike, while placeOf is indexed by row: with rows
// of 7 and 3, credits[0] belongs to the card whose place is in placeOf[7]. A place kept from an
// older epoch could point to another card or past the end of the lists.
void MarketplaceOfferCache::GetOfferCredits(std::span<const std::uint32_t> rows, std::span<std::uint32_t> placeOf,
                                            Engine::FunctionRef<const BrimItem*(std::size_t)> cardAt,
                                            std::span<int> credits) {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const MarketplaceParams& params = *MarketplaceParams::Instance();
    bool asks = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::uint32_t& place = placeOf[rows[i]];
        if (place == kNoPlace) {
            const std::string& id = cardAt(i)->ID();
            if (id.empty()) {
                // The place stays kNoPlace, so the card is looked at afresh in the next call.
                credits[i] = -1;
                continue;
            }
            const MarketplaceOffer& offer = Queue(id, now, asks);
            // Looked up after Queue, which may only now have added the entry.
            place = static_cast<std::uint32_t>(m_marketplaceOffers.find(id) - m_marketplaceOffers.begin());
            credits[i] = offer.Key().credits;
            continue;
        }
        // Most offers need nothing done, or wait in the queue already, and are told from their keys and marks, which
        // lie side by side.
        switch (NeedOf(m_keys, place, params, now)) {
            case eNeed::Nothing: break;
            case eNeed::Answer:
                // A marked card is in m_pendingItems already, so only the sending needs
                // scheduling. An unmarked one has left the queue with a batch or been cancelled,
                // and is queued again.
                if (m_queued[place]) {
                    asks = true;
                    break;
                }
                [[fallthrough]];
            case eNeed::Update: Queue(place, params, now, asks); break;
        }
        // Queueing changes an offer's state and times but not its credits, so a stale offer sorts
        // by its last price until the new answer comes.
        credits[i] = m_keys.credits[place];
    }
    if (asks) ScheduleSending();
}

MarketplaceOffer& MarketplaceOfferCache::Queue(std::size_t place, const MarketplaceParams& params, double now,
                                               bool& asks) {
    MarketplaceOffer& offer = *m_offers[place];
    if (!PrepareUpdate(offer, params, now)) return offer;
    asks = true;
    if (!m_queued[place]) {
        m_queued[place] = true;
        m_pendingItems.push_back(m_marketplaceOffers.nth(place)->first);
    }
    return offer;
}

// The hash must be the map's own hash of itemId, or the lookup would miss the entry that is there.
MarketplaceOffer& MarketplaceOfferCache::Queue(std::string_view itemId, std::size_t hash, double now, bool& asks) {
    auto found = m_marketplaceOffers.find(itemId, hash);
    // Only an offer that exists is put to PrepareUpdate. A new one has no answer yet and is queued
    // at once.
    if (found != m_marketplaceOffers.end() && !PrepareUpdate(*found->second.offer, *MarketplaceParams::Instance(), now))
        return *found->second.offer;
    if (found == m_marketplaceOffers.end()) {
        std::string id(itemId);
        found = m_marketplaceOffers.emplace(id, Entry{Engine::Make<MarketplaceOffer>(id)}).first;
        // Has to follow the insertion directly: it gives the lists by place their element for this
        // entry, which the test of m_queued below reads.
        KeepOffer(*found->second.offer);
    }

    asks = true;
    if (const auto place = static_cast<std::size_t>(found - m_marketplaceOffers.begin()); !m_queued[place]) {
        m_queued[place] = true;
        m_pendingItems.emplace_back(itemId);
    }
    return *found->second.offer;
}

void MarketplaceOfferCache::KeepOffer(MarketplaceOffer& offer) {
    offer.m_keptIn = &m_keys;
    // Taken before the key is added, so the third offer gets place 2, the index at which its key,
    // pointer and mark then land.
    offer.m_place = static_cast<std::uint32_t>(m_keys.Size());
    m_offers.push_back(&offer);
    m_keys.Add(offer.m_key);
    m_queued.push_back(false);
}

void MarketplaceOfferCache::ReleaseOffers() {
    // Screens may still hold these offers, and a later change to one would otherwise be published
    // into keys that are gone or belong to other cards.
    for (MarketplaceOffer* offer : m_offers) offer->m_keptIn = nullptr;
    m_offers.clear();
    m_keys.Clear();
    m_queued.clear();
}

void MarketplaceOfferCache::ScheduleSending() {
    // Moves the lull on with each ask. A running coroutine sees the new time through IsBatchDue,
    // so it is started only when none is running.
    m_lastRequestTime = Engine::Time::RealtimeSinceStartup();
    if (!m_sendQueuedItemsCoroutine.IsRunning())
        m_sendQueuedItemsCoroutine = PlayerData::Instance()->StartRoutine(SendQueuedItems());
}

void MarketplaceOfferCache::PreFetchOffers(const std::vector<Engine::Ref<BrimItem>>& items) {
    for (const auto& item : items) QueueItemOffer(item->ID());
}

void MarketplaceOfferCache::CancelOffer(const BrimItem& item) {
    const auto found = m_marketplaceOffers.find(item.ID());
    if (found == m_marketplaceOffers.end()) return;
    // The offer itself keeps its entry, so the places of the others do not shift. The mark goes
    // together with the id, or the card could not be queued again.
    if (const auto place = static_cast<std::size_t>(found - m_marketplaceOffers.begin()); m_queued[place]) {
        m_queued[place] = false;
        std::erase(m_pendingItems, item.ID());
    }
}

Engine::Routine MarketplaceOfferCache::SendQueuedItems() {
    const Engine::Handle<MarketplaceParams> params = MarketplaceParams::Instance();
    while (!m_pendingItems.empty()) {
        // Fixed once for each batch, so that cards which keep being queued cannot put it off
        // forever.
        const double deadline = Engine::Time::RealtimeSinceStartup() + params->m_quickSellThrottleMaxWait;
        while (!IsBatchDue(deadline)) co_await Engine::NextFrame();
        // CancelOffer can empty the queue during the wait, and TakeBatch needs at least one id.
        if (m_pendingItems.empty()) break;

        const auto request =
            Engine::Make<GetMarketplaceQuickSellOffersLogic>(TakeBatch(params->m_quickSellMaxRequests));
        request->Submit({this, [this, request] { GetOffersCallback(*request); }});
        while (!request->IsFinished()) co_await Engine::NextFrame();
        co_await Engine::WaitSeconds(params->m_quickSellThrottleSeconds);
    }
}

bool MarketplaceOfferCache::IsBatchDue(double deadline) const {
    const MarketplaceParams& params = *MarketplaceParams::Instance();
    // With the last ask at 10, a debounce of 0.5 and a deadline of 10.3, the batch is due at 10.3,
    // or sooner if the queue reaches its size limit.
    const double quietTime = m_lastRequestTime + params.m_quickSellRequestThrottleDebounceSeconds;
    return Engine::Time::RealtimeSinceStartup() >= std::min(quietTime, deadline) ||
           std::ssize(m_pendingItems) >= params.m_quickSellMaxDebounceQueueSize;
}

std::vector<std::string> MarketplaceOfferCache::TakeBatch(int size) {
    // The cards that were queued last are the ones on screen.
    std::vector<std::string> batch;
    // Takes at least one id whatever the size. With a size of 2 and A, B, C queued, the batch is
    // C, B, and A waits for the next one.
    do {
        // The mark is lifted on leaving the queue, not on the answer, and before the id is moved
        // from, since the lookup reads it.
        if (const auto found = m_marketplaceOffers.find(m_pendingItems.back()); found != m_marketplaceOffers.end())
            m_queued[static_cast<std::size_t>(found - m_marketplaceOffers.begin())] = false;
        batch.push_back(std::move(m_pendingItems.back()));
        m_pendingItems.pop_back();
    } while (!m_pendingItems.empty() && std::ssize(batch) < size);
    return batch;
}

void MarketplaceOfferCache::GetOffersCallback(GetMarketplaceQuickSellOffersLogic& request) {
    std::vector<MarketplaceOfferData> quotes;
    // A failed request leaves no quotes, so its cards are answered like those the server left out:
    // unless locked, they become NoOffer and are asked for again only after the expiry time.
    if (request.HasSucceded()) request.ResultData.Serialise("offers", quotes);

    for (const std::string& itemId : request.ItemIds) {
        const auto quote = std::ranges::find(quotes, itemId, &MarketplaceOfferData::m_itemId);
        if (const auto offer = Find(itemId))
            offer->OnResult(quote == quotes.end() ? std::nullopt : std::optional(*quote));
    }
}

void MarketplaceOfferCache::UpdateOffer(KW::DictReader& reader) {
    const Engine::Ref<MarketplaceOffer> offer = Find(reader.Read<std::string>("player_item_id"));
    if (!offer) return;

    // The pushed fields are read over a copy of the held quote, which OnResult then prices and
    // stamps like the answer to a request.
    MarketplaceOfferData quote = offer->OfferData().value_or(MarketplaceOfferData());
    quote.Serialise(reader);
    offer->OnResult(quote);
}

void MarketplaceOfferCache::RefreshPrices() {
    for (const auto& [itemId, entry] : m_marketplaceOffers) {
        // Offers in other states keep the credits they have. One that is updating is priced again
        // when its answer brings a quote.
        if (entry.offer->State() == eState::HasOffer) entry.offer->RefreshPrice();
    }
}

void MarketplaceOfferCache::Clear() {
    m_epoch = ++g_lastEpoch;
    m_sendQueuedItemsCoroutine.Stop();
    m_pendingItems.clear();
    // Must come before the map is cleared, since it writes through plain pointers to offers that
    // may exist only through their entries.
    ReleaseOffers();
    m_marketplaceOffers.clear();
    m_lastRequestTime = 0;
}

// Unlike Queue it makes no entry, so an answer for a card that is not kept here is dropped.
Engine::Ref<MarketplaceOffer> MarketplaceOfferCache::Find(const std::string& itemId) const {
    const auto found = m_marketplaceOffers.find(itemId);
    return found == m_marketplaceOffers.end() ? nullptr : found->second.offer;
}

}  // namespace Brim
