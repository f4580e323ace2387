#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "framework/frontend/flow/IFlowStateData.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"

// The payloads of the screens that show one pack.

namespace Brim {

class IPurchaseRewardsController;
class PackData;

/// Which pack the pack-information screens show, and whether they may sell it and show the quick navigation. A pack
/// known only by its definition is looked up among those the player can buy, and among the exchange offers.
class PackInfoStateData final : public Engine::Object, public KW::Frontend::IFlowStateData {
public:
    /// A known pack, which may be bought.
    PackInfoStateData(Engine::Ref<PackData> pack, std::string location, bool allowQuickNav);
    /// The pack of a chained offer's node.
    PackInfoStateData(Engine::Ref<ChainedOffersParams::ChainedOfferNodeDefinition> offerNode,
                      Engine::Ref<PlayerChainedOfferData::Offer> activeOffer, bool allowPurchase, std::string location,
                      bool allowQuickNav);
    /// A definition id, to be resolved.
    PackInfoStateData(const std::string& defId, std::string location, bool allowQuickNav);
    /// The pack of that definition, as an exchange offer sells it.
    PackInfoStateData(Engine::Ref<PlayerExchangeStoreData::OfferData> exchangeOffer, const std::string& defId,
                      std::string location);

    bool HasPack() const { return bool(m_pack); }
    /// The pack, or else the node's.
    Engine::Ref<PackData> Pack() const;
    bool HasOfferNode() const { return bool(m_offerNode); }
    const Engine::Ref<ChainedOffersParams::ChainedOfferNodeDefinition>& OfferNode() const { return m_offerNode; }
    const Engine::Ref<PlayerChainedOfferData::Offer>& ActiveOffer() const { return m_chainedOffer; }
    bool HasExchangeOffer() const { return bool(m_exchangeStoreOffer); }
    const Engine::Ref<PlayerExchangeStoreData::OfferData>& ExchangeStoreOffer() const { return m_exchangeStoreOffer; }
    bool HasDefId() const { return !m_defId.empty(); }
    const std::string& DefId() const { return m_defId; }
    const std::string& Location() const { return m_location; }
    bool AllowPurchase() const { return m_allowPurchase; }
    bool AllowQuickNav() const { return m_allowQuickNav; }

    /// Moves on to another free copy of the shown rewarded pack; false when there is none, or no rewarded pack.
    bool TrySetAsNextRewardedPack();
    /// Takes the pack of the definition id from the cache of requested packs, when it is there and in date.
    bool TrySetCachedPack();
    /// A stadium's pack is kept per league tier, so its id gains the player's tier; other ids stay as they are.
    static std::string TieredDefId(const std::string& defId);

private:
    std::string m_location;
    Engine::Ref<PackData> m_pack;
    Engine::Ref<ChainedOffersParams::ChainedOfferNodeDefinition> m_offerNode;
    Engine::Ref<PlayerChainedOfferData::Offer> m_chainedOffer;
    std::string m_defId;
    Engine::Ref<PlayerExchangeStoreData::OfferData> m_exchangeStoreOffer;
    bool m_allowPurchase = false;
    bool m_allowQuickNav = false;
};

/// What a reveal of a purchase shows: the pack bought, or the shop item, with the controller that grants its rewards
/// and the callback told whether the purchase went through.
class PackRevealStateData final : public Engine::Object, public KW::Frontend::IFlowStateData {
public:
    PackRevealStateData(Engine::Ref<IPurchaseRewardsController> controller, Engine::Ref<Brim::PackData> pack,
                        Engine::Callback<bool> callback);
    PackRevealStateData(Engine::Ref<IPurchaseRewardsController> controller,
                        Engine::Ref<ShopParams::ItemDefinition> item, Engine::Callback<bool> callback);

    const Engine::Ref<IPurchaseRewardsController>& PurchaseRewardsController() const { return m_controller; }
    const Engine::Callback<bool>& Callback() const { return m_callback; }
    const Engine::Ref<Brim::PackData>& PackData() const { return m_pack; }
    const Engine::Ref<ShopParams::ItemDefinition>& ItemDefinition() const { return m_item; }
    bool HasPackData() const { return bool(m_pack); }
    bool HasItemDefinition() const { return bool(m_item); }

private:
    Engine::Ref<IPurchaseRewardsController> m_controller;
    Engine::Callback<bool> m_callback;
    Engine::Ref<Brim::PackData> m_pack;
    Engine::Ref<ShopParams::ItemDefinition> m_item;
};

}  // namespace Brim
