#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "game/config/shop/ShopParams.h"
#include "game/playerdata/packs/PackData.h"

namespace Brim {

/// What each step of each chained offer sells. When a chain runs is the server's business: see PlayerChainedOfferData.
class ChainedOffersParams : public KW::GameParams<ChainedOffersParams> {
public:
    class ChainedOfferDefinition;

    class ChainedOfferNodeDefinition : public Engine::Object {
    public:
        using ePurchaseType = PackData::ePurchaseType;
        ENGINE_ENUM(eState, COLLECTED = -1, CURRENT, FUTURE);

        void Serialise(KW::DictSerialiser& serialiser);

        ePurchaseType PurchaseType() const { return m_purchaseType; }
        eState GetState(int currentIndex) const;
        bool TryGetPackData(Engine::Ref<PackData>& packData) const;
        bool TryGetItemDefinition(Engine::Ref<ShopParams::ItemDefinition>& item) const;
        /// Logs an error when the node names no chain.
        bool TryGetParent(Engine::Ref<ChainedOfferDefinition>& parent) const;
        bool IsLast() const;

        int m_index = 0;
        RewardsDefinition m_rewards;
        ResourceCollection m_cost;
        std::string m_productId;
        std::string m_chainDefId;

    private:
        ePurchaseType m_purchaseType = ePurchaseType::iap;
        Engine::Ref<PackData> m_packData;
    };

    class ChainedOfferDefinition : public Engine::Object {
    public:
        void Serialise(KW::DictSerialiser& serialiser);

        /// A player who has either this level or these trophies is shown the chain.
        int OnboardedLevel() const { return m_onboardedLevel; }
        int OnboardedTrophies() const { return m_onboardedTrophies; }
        const std::vector<Engine::Ref<ChainedOfferNodeDefinition>>& Chain() const { return m_chain; }
        /// Empty for an index out of range.
        Engine::Ref<ChainedOfferNodeDefinition> GetNodeAtIndex(int index) const;

        std::string m_id;

    private:
        int m_onboardedLevel = 0;
        int m_onboardedTrophies = 0;
        std::vector<Engine::Ref<ChainedOfferNodeDefinition>> m_chain;
    };

    using Definitions = tsl::ordered_map<std::string, Engine::Ref<ChainedOfferDefinition>>;

    ChainedOffersParams() : GameParams("chained_offers") {}

    /// Writing throws.
    void Serialise(KW::DictSerialiser& serialiser) override;

    const Definitions& Offers() const { return m_offers; }
    Engine::Ref<ChainedOfferDefinition> GetOfferDefinition(const std::string& defId) const;
    Engine::Ref<ChainedOfferNodeDefinition> GetNodeAtIndex(int index, const std::string& defId) const;

private:
    Definitions m_offers;
};

}  // namespace Brim
