#pragma once

#include <string>
#include <vector>

#include "game/config/ResourceType.h"

namespace Brim {

class BrimItem;
class BrimPlayerItem;

/// Reads the player card or blueprint under `key`, if there is one.
void ReadOptionalCard(KW::DictSerialiser& reader, std::string_view key, Engine::Ref<BrimItem>& card);

/// Marketplace prices come in tokens, and are shown and paid in credits. All three rates are 0 until they arrive.
class ExchangeRateData {
public:
    void Serialise(KW::DictSerialiser& serialiser);

    /// For what the player buys.
    float ZelkToUsdAsk() const { return m_zelkToUsdAsk; }
    /// For what the player sells.
    float ZelkToUsdBid() const { return m_zelkToUsdBid; }
    float UsdToCredits() const { return m_usdToCredits; }

private:
    float m_zelkToUsdAsk = 0;
    float m_zelkToUsdBid = 0;
    float m_usdToCredits = 0;
};

/// A listing: a card that another player offers for sale.
class MarketplaceItemData : public Engine::Object {
public:
    ENGINE_ENUM(eState, AVAILABLE, PURCHASING, UNAVAILABLE, PURCHASED, FAILED, OWNED);

    MarketplaceItemData();

    /// Those under "listings", less any without a card.
    static std::vector<Engine::Ref<MarketplaceItemData>> ReadListings(KW::DictReader& reader);
    /// For reading only.
    void Serialise(KW::DictSerialiser& serialiser);

    std::string SerialNumber() const;
    void RefreshCost(float zelkToUsd, float usdToCredits);
    /// Rounded up.
    int CalculateCreditsCost(float zelkToUsd, float usdToCredits) const;

    float ZelkToUsdRate = 0;  ///< The one that the cost was worked out with.

    std::string m_itemId;
    std::string m_listingId;
    ResourceCollection m_cost;
    Engine::Ref<BrimItem> m_item;
    Engine::Ref<BrimPlayerItem> m_shadowPlayer;  ///< To compare with, for a player who has no card of the position.
    eState m_state = eState::AVAILABLE;
    double m_ts = 0;  ///< The real time at which it came as a recommendation.
    double m_purchaseTs = 0;
    std::string m_statePreConversion;
    float m_priceZelk = 0;

private:
    void ConvertState();
};

using MarketplaceListings = std::vector<Engine::Ref<MarketplaceItemData>>;

/// One of the player's own purchases or sales.
class MarketplaceTransactionHistory : public Engine::Object {
public:
    ENGINE_ENUM(eStatus, INVALID, PROCESSING, SUCCEEDED, FAILED);

    /// For reading only.
    void Serialise(KW::DictSerialiser& serialiser);
    std::string SerialNumber() const;

    std::string m_id;
    int m_credits = 0;
    Engine::Ref<BrimItem> m_item;  ///< May be empty.
    std::string m_operation = "UNKNOWN";
    eStatus m_status = eStatus::INVALID;
    double m_ts = 0;  ///< Milliseconds since 1970.
};

}  // namespace Brim
