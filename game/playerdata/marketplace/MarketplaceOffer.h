#pragma once

#include <optional>
#include <string>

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

    explicit MarketplaceOffer(std::string itemId) : ItemId(std::move(itemId)) {}

    /// Asks the memory for what a sort by price reads.
    void Prefetch() const {
        __builtin_prefetch(&State);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_cost) + sizeof m_cost - 1);
    }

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
    void SetUpdating() { State = eState::Updating; }
    void SetPending();

    // What a sort by price reads of each offer comes first, side by side: its state, its times and its cost.

    eState State = eState::Updating;
    double Ts = 0;                     ///< Of the last answer, in synced seconds.
    double NextEligibleRequestTs = 0;  ///< The card is not asked for again before then. 0 until it is worked out.

private:
    ResourceCollection m_cost;

public:
    const std::string ItemId;
    float ZelkToUsdRate = 0;
    bool Locked = false;  ///< Ignores every later answer.

private:
    std::optional<MarketplaceOfferData> m_offerData;
    ResourceCollection m_fee;
};

}  // namespace Brim
