#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class IPromotionalMessageHandler {
public:
    virtual bool HasUncollectedRewards() const = 0;

protected:
    ~IPromotionalMessageHandler() = default;
};

/// The player's claims in the marketplace partner's monthly promotion.
class AmazonMarketplaceManager : public KW::SingletonComponent<AmazonMarketplaceManager>,
                                 public IPromotionalMessageHandler {
public:
    struct Claim {
        void Serialise(KW::DictSerialiser& serialiser);
        bool IsUncollected() const { return m_claimed && !m_collected; }

        std::string m_promoId;
        std::string m_claimCode;
        bool m_claimed = false;
        bool m_collected = false;
        double m_claimedTS = 0;
        Engine::Dictionary m_rewards;  ///< Empty when the promotion's own rewards apply.
    };

    const std::vector<Claim>& Claims() const { return m_claims; }
    bool HasClaims() const { return !m_claims.empty(); }
    std::optional<Claim> GetClaim(const std::string& claimCode) const;
    std::vector<Claim> GetClaims(const std::string& promoId) const;
    bool HasUncollectedRewards() const override;

    /// Waits until the player is signed in.
    void ClaimCode(const std::string& passthrough, const std::string& deeplink, const Engine::Callback<>& callback);
    /// Does nothing unless the player has an uncollected claim with that code.
    void CollectRewards(const std::string& claimCode);

private:
    void Start() override;
    void SetPromos(const std::string& json);

    std::vector<Claim> m_claims;
};

/// The player's promotions with the gaming-subscription partner.
class PrimeGamingManager : public KW::SingletonComponent<PrimeGamingManager>, public IPromotionalMessageHandler {
public:
    struct Promo {
        void Serialise(KW::DictSerialiser& serialiser);
        bool IsUncollected() const { return m_claimed && !m_collected; }

        std::string m_promoId;
        std::string m_claimId;
        bool m_claimed = false;
        bool m_collected = false;
    };

    const std::vector<Promo>& Promos() const { return m_promos; }
    bool HasPromos() const { return !m_promos.empty(); }
    std::optional<Promo> GetPromo(const std::string& promoId) const;
    std::optional<Promo> GetPromoForClaimID(const std::string& claimId) const;
    bool HasUncollectedRewards() const override;

    /// Waits until the player is signed in.
    void ClaimCode(const std::string& passthrough, const std::string& deeplink, const Engine::Callback<>& callback);
    /// Asks the server unless the promotion is known to be collected; the callback runs once it has answered.
    void CollectRewards(const std::string& promoId, const Engine::Callback<>& callback = {});

private:
    void Start() override;
    void SetPromos(const std::string& json);

    std::vector<Promo> m_promos;
};

}  // namespace Brim
