#pragma once

#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

// The promotions run with two outside partners, in order of their starts. A query gives null when nothing matches, and
// a pointer that is good until the entry is read again.
namespace Brim {

struct PartnerPromotion {
    void Serialise(KW::DictSerialiser& serialiser);
    /// The name of the month in which it starts.
    std::string GetMonth() const;

    std::string m_promoId;
    std::vector<std::string> m_campaignIds;
    double m_startTs = 0;
    double m_finishTs = 0;
    RewardsDefinition m_rewards;
};

/// The gaming-subscription partner's, each with a link of its own.
class PrimeGamingParams : public KW::GameParams<PrimeGamingParams> {
public:
    struct PromoDefinition : PartnerPromotion {
        ENGINE_ENUM(ePromoType, Codes, Codeless);

        void Serialise(KW::DictSerialiser& serialiser);

        ePromoType m_type = ePromoType::Codes;
        std::string m_deepLink;
    };

    PrimeGamingParams() : GameParams("primegaming") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    const PromoDefinition* GetPromo(const std::string& promoId) const;
    const PromoDefinition* GetCurrentPromo() const;
    const PromoDefinition* GetNextPromo() const;
    bool IsValidDeeplink(const std::string& deeplink) const;

    std::vector<PromoDefinition> m_promos;
};

/// The marketplace partner's, which share one link.
class AmazonMarketplaceParams : public KW::GameParams<AmazonMarketplaceParams> {
public:
    using ClaimDefinition = PartnerPromotion;

    AmazonMarketplaceParams() : GameParams("amazonmarketplace") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    const ClaimDefinition* GetClaimDefition(const std::string& promoId) const;
    const ClaimDefinition* GetCurrentClaimDefintion() const;
    const ClaimDefinition* GetNextClaim() const;
    /// An entry without a link of its own accepts none, not even an empty one.
    bool IsValidDeeplink(const std::string& deeplink) const { return !deeplink.empty() && deeplink == m_deepLink; }

    std::vector<ClaimDefinition> m_claims;
    std::string m_deepLink;
};

}  // namespace Brim
