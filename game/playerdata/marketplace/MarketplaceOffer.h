#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/ResourceType.h"

namespace Brim {

/// The server's quote for buying one of the player's cards at once.
struct MarketplaceOfferData {
    ENGINE_ENUM(eState, NONE, PENDING, SUCCESS, FAILED);

    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_offerId;
    std::string m_itemId;
    float m_priceZelk = 0;
    float m_feeZelk = 0;
    eState m_eState = eState::FAILED;
};

/// What is known of the quick-sell price of one card. Screens hold it and watch its state.
class MarketplaceOffer : public Engine::Object {
public:
    ENGINE_ENUM(eState, Invalid, Updating, HasOffer, NoOffer, OfferAcceptedAndPending, Sold);

    /// What a sort by price reads of an offer. Its cache keeps a copy of each of its offers' side by side, which the
    /// offer writes again whenever one of these changes.
    struct SortKey {
        double ts = 0;                     ///< Of the last answer, in synced seconds.
        double nextEligibleRequestTs = 0;  ///< The card is not asked for again before then. 0 until it is worked out.
        int credits = 0;                   ///< What the cost comes to in credits.
        eState state = eState::Updating;
    };
    /// The keys of many offers by place, each field side by side, so that a sort over many cards reads of each offer
    /// only the fields that tell what it needs.
    struct SortKeys {
        std::vector<double> ts;
        std::vector<double> nextEligibleRequestTs;
        std::vector<int> credits;
        std::vector<eState> states;

        std::size_t Size() const { return credits.size(); }
        void Set(std::uint32_t place, const SortKey& key) {
            ts[place] = key.ts;
            nextEligibleRequestTs[place] = key.nextEligibleRequestTs;
            credits[place] = key.credits;
            states[place] = key.state;
        }
        void Add(const SortKey& key) {
            ts.push_back(key.ts);
            nextEligibleRequestTs.push_back(key.nextEligibleRequestTs);
            credits.push_back(key.credits);
            states.push_back(key.state);
        }
        void Clear() {
            ts.clear();
            nextEligibleRequestTs.clear();
            credits.clear();
            states.clear();
        }
    };

    explicit MarketplaceOffer(std::string itemId) : ItemId(std::move(itemId)) {}
    MarketplaceOffer(const MarketplaceOffer&) = delete;
    MarketplaceOffer& operator=(const MarketplaceOffer&) = delete;

    eState State() const { return m_key.state; }
    double Ts() const { return m_key.ts; }
    double NextEligibleRequestTs() const { return m_key.nextEligibleRequestTs; }
    void SetNextEligibleRequestTs(double ts);
    const SortKey& Key() const { return m_key; }

    const std::optional<MarketplaceOfferData>& OfferData() const { return m_offerData; }
    /// None without a quote.
    std::optional<std::string> OfferId() const;
    const ResourceCollection& Cost() const { return m_cost; }
    const ResourceCollection& Fee() const { return m_fee; }

    /// Takes the server's answer, which may be that there is no quote.
    void OnResult(const std::optional<MarketplaceOfferData>& offerData);
    /// From the present exchange rates.
    void RefreshPrice();
    /// In credits, the price rounded down and the fee up. Both are 0 without a quote.
    int CalculateOfferPrice(float rate, float usdToCredits) const;
    int CalculateOfferFee(float rate, float usdToCredits) const;
    void SetUpdating();
    void SetPending();
    /// Back to its quote, once a deal that would have taken it has fallen through.
    void SetHasOffer();

    const std::string ItemId;
    float ZelkToUsdRate = 0;
    bool Locked = false;  ///< Ignores every later answer.

private:
    friend class MarketplaceOfferCache;

    /// Writes the key again where the cache keeps it, if one does.
    void Publish() const {
        if (m_keptIn) m_keptIn->Set(m_place, m_key);
    }

    SortKey m_key;
    SortKeys* m_keptIn = nullptr;  ///< The cache's keys, while it keeps this offer.
    std::uint32_t m_place = 0;     ///< Among them.
    std::optional<MarketplaceOfferData> m_offerData;
    ResourceCollection m_cost;
    ResourceCollection m_fee;
};

}  // namespace Brim
