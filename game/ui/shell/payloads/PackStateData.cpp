/*
 * Works out which pack a screen shows and whether it may be bought, starting from a pack, a
 * chained offer's node, a definition id or an exchange offer. With only a definition id, the
 * constructor settles the right to buy but holds no pack until TrySetCachedPack finds one. Pack()
 * is the common way to read the result, and a pack set later takes precedence over the node's. The
 * reveal payloads at the end carry either a pack or a shop item.
 */
#include "game/ui/shell/payloads/PackStateData.h"

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/packs/RequestedPackCache.h"

namespace Brim {

using namespace Engine;

namespace {

// Compares definition ids exactly, including case, and covers both ordinary and rewarded packs.
bool HasPackOfDefinition(const std::string& defId) {
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    const auto matches = [&](const auto& pack) { return pack->m_defId == defId; };
    return std::ranges::any_of(packs.Packs(), matches) || std::ranges::any_of(packs.RewardedPacks(), matches);
}

/// The first exchange offer, of the squad's store and then of the programs', that gives the pack.
Ref<PlayerExchangeStoreData::OfferData> FindExchangeOffer(const std::string& defId) {
    std::vector<Ref<PlayerExchangeStoreData::OfferData>> offers;
    const auto store = PlayerData::GetExchangeStoreData();
    store->GetActiveOffers("squad", offers);
    store->GetActiveOffers("program", offers);
    for (const auto& offer : offers) {
        if (std::ranges::any_of(offer->m_rewards.m_items, [&](const auto& item) { return item.m_id == defId; }))
            return offer;
    }
    return nullptr;
}

}  // namespace

// m_defId stays empty here, so TrySetCachedPack returns false and cannot replace the given pack.
PackInfoStateData::PackInfoStateData(Ref<PackData> pack, std::string location, bool allowQuickNav)
    : m_location(std::move(location)), m_pack(std::move(pack)), m_allowPurchase(true), m_allowQuickNav(allowQuickNav) {}

PackInfoStateData::PackInfoStateData(Ref<ChainedOffersParams::ChainedOfferNodeDefinition> offerNode,
                                     Ref<PlayerChainedOfferData::Offer> activeOffer, bool allowPurchase,
                                     std::string location, bool allowQuickNav)
    : m_location(std::move(location)),
      m_offerNode(std::move(offerNode)),
      m_chainedOffer(std::move(activeOffer)),
      m_allowPurchase(allowPurchase),
      m_allowQuickNav(allowQuickNav) {}

// Purchase starts as not allowed and is granted by either lookup. The exchange search runs even
// when a pack was found, since ExchangeStoreOffer() needs its result. A matching pack only grants
// the purchase; it is not stored, so HasPack() stays false.
PackInfoStateData::PackInfoStateData(const std::string& defId, std::string location, bool allowQuickNav)
    : m_location(std::move(location)), m_defId(defId), m_allowQuickNav(allowQuickNav) {
    if (HasPackOfDefinition(defId)) m_allowPurchase = true;
    m_exchangeStoreOffer = FindExchangeOffer(defId);
    if (m_exchangeStoreOffer) m_allowPurchase = true;
}

// The caller already has the offer, so no lookup is made and purchase is allowed outright.
PackInfoStateData::PackInfoStateData(Ref<PlayerExchangeStoreData::OfferData> exchangeOffer, const std::string& defId,
                                     std::string location)
    : m_location(std::move(location)),
      m_defId(defId),
      m_exchangeStoreOffer(std::move(exchangeOffer)),
      m_allowPurchase(true),
      m_allowQuickNav(true) {}

// HasPack() looks at m_pack alone, so it can be false while this still returns the node's pack.
// With neither a pack nor a node the result is null.
Ref<PackData> PackInfoStateData::Pack() const {
    if (m_pack || !m_offerNode) return m_pack;
    Ref<PackData> nodePack;
    m_offerNode->TryGetPackData(nodePack);
    return nodePack;
}

// Takes the first other copy in list order: with copies 1, 2 and 3 of one definition and 2 on
// show, it picks 1. The match is stored in m_pack, so from then on Pack() returns it even if the
// first pack came from a node.
bool PackInfoStateData::TrySetAsNextRewardedPack() {
    const Ref<PackData> shown = Pack();
    if (!shown || !dynamic_cast<RewardedPackData*>(shown.Get())) return false;
    for (const auto& pack : PlayerData::GetPacksData()->RewardedPacks()) {
        if (pack->m_defId == shown->m_defId && pack->m_id != shown->m_id) {
            m_pack = pack;
            return true;
        }
    }
    return false;
}

// With the player in tier 3, "stadium_gold" becomes "stadium_gold_tier_3". An id that already
// contains "_tier_" is returned unchanged, so applying this twice adds no second suffix. Both
// checks ignore case.
std::string PackInfoStateData::TieredDefId(const std::string& defId) {
    if (!ContainsIgnoreCase(defId, "stadium") || ContainsIgnoreCase(defId, "_tier_")) return defId;
    return Format("{0}_tier_{1}", defId, PlayerData::GetTieredLeagueData()->Tier());
}

// The plain id is tried before the tiered one. When both miss, m_pack keeps its former value.
bool PackInfoStateData::TrySetCachedPack() {
    if (!HasDefId()) return false;
    RequestedPackCache& cache = *PlayerData::GetRequestedPackCache();
    Ref<PackData> pack;
    if (cache.TryGetInDatePack(m_defId, pack)) {
        m_pack = pack;
        return true;
    }
    const std::string tiered = TieredDefId(m_defId);
    // An id that needs no tier comes back equal to m_defId, and asking the cache for it again
    // would be pointless.
    if (tiered != m_defId && cache.TryGetInDatePack(tiered, pack)) {
        m_pack = pack;
        return true;
    }
    return false;
}

// Leaves m_item null, as the other constructor leaves m_pack null; HasPackData() and
// HasItemDefinition() tell the two cases apart. The qualified type names are needed because the
// class has accessors called PackData and Callback, which hide the types.
PackRevealStateData::PackRevealStateData(Ref<IPurchaseRewardsController> controller, Ref<Brim::PackData> pack,
                                         Engine::Callback<bool> callback)
    : m_controller(std::move(controller)), m_callback(std::move(callback)), m_pack(std::move(pack)) {}

PackRevealStateData::PackRevealStateData(Ref<IPurchaseRewardsController> controller,
                                         Ref<ShopParams::ItemDefinition> item, Engine::Callback<bool> callback)
    : m_controller(std::move(controller)), m_callback(std::move(callback)), m_item(std::move(item)) {}

}  // namespace Brim
