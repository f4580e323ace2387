/*
 * Reads and writes the shop's items, product lists and tab settings, and answers lookups over them
 * by linear search. Reading the game data also starts a routine that waits for the store and then
 * has it configure its purchases. An item's price and store availability come from the product
 * that Init last found, so Init must run before they are asked for. Pack recommendations are
 * sorted and filtered anew on each query.
 */
#include "game/config/shop/ShopParams.h"

#include <algorithm>
#include <limits>

#include "framework/core/ListExtensions.h"
#include "framework/presentation/textures/TextureManager.h"

namespace Brim {
namespace {

using Recommendation = ShopParams::MinimumResourcesForPacks;

// Takes the list by value, so sorting it leaves the params' own order alone. Packs with equal
// counts stay in the order of the data. The limit is strict: of packs with 100, 50 and 20, a
// minimum of 20 gives the 50 and then the 100, and a minimum of 100 gives none.
std::vector<std::string> PackIdsAbove(std::vector<Recommendation> packs, int minRequired) {
    std::ranges::stable_sort(packs, {}, &Recommendation::m_minimumResourceCount);
    std::vector<std::string> ids;
    for (const Recommendation& pack : packs) {
        if (pack.m_minimumResourceCount > minRequired) ids.push_back(pack.m_packId);
    }
    return ids;
}

}  // namespace

KW_REGISTER_PARAMS(ShopParams);

void ShopParams::ItemDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("product_id", m_productId);
    s.Serialise("name", m_name);
    s.Serialise("purchase_type", m_purchaseType);
    s.Serialise("shop_tab", m_shopTab);
    s.Serialise("cost", m_cost);
    s.Serialise("rewards", m_rewards);
    s.Serialise("description", m_description);
    s.Serialise("image", m_image);
    s.Serialise("ref_price", m_referencePrice);

    // Must stay below the line that reads the image, whose name it uses. There may be no texture
    // manager, and then nothing is prefetched; writing brings no new image to fetch.
    if (const auto textures = KW::Frontend::TextureManager::Instance(); textures && s.IsReading())
        textures->PrefetchTexture("Shop/Images_New/" + m_image);
}

void ShopParams::ItemDefinition::Init() { m_productDefinition = ClientLink::FindProduct(m_productId); }

bool ShopParams::ItemDefinition::IsAvailable() const {
    // An item bought with currency needs no store product, so it is available even before Init. An
    // iap item also needs Init to have found its product, and the product to be marked available.
    return m_purchaseType == ePurchaseType::currency || (m_productDefinition && m_productDefinition->IsAvailable);
}

std::string ShopParams::ItemDefinition::LocalisedPrice() const {
    // Empty until Init has found a product.
    return m_productDefinition ? m_productDefinition->LocalisedPrice : "";
}

void ShopParams::ProductConversion::Serialise(KW::DictSerialiser& s) {
    s.Serialise("product_id", m_productId);
    s.Serialise("dollars", m_dollars);
    s.Serialise("credits", m_credits);
}

void ShopParams::DuelCurrencyBehaviour::Serialise(KW::DictSerialiser& s) {
    s.Serialise("platform", m_platform);
    s.Serialise("behaviour", m_behaviour);
}

void ShopParams::MinimumResourcesForPacks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("min_resource_count", m_minimumResourceCount);
    s.Serialise("id", m_packId);
}

void ShopParams::RecommendedResourcePacks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("key", m_key);
    s.Serialise("packs", m_packs);
}

void ShopParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    // Ends a routine still waiting from an earlier read, so that two reads before the store exists
    // do not leave two routines to configure it.
    m_configureRoutine.Stop();
    m_configureRoutine = StartRoutine(DoConfigureIaps());
}

Engine::Routine ShopParams::DoConfigureIaps() {
    while (!ClientLink::Get().store) co_await Engine::NextFrame();
    ClientLink::Get().store->ConfigureIaps();
}

void ShopParams::Serialise(KW::DictSerialiser& s) {
    // Has to run before product_ids is written below. It changes the member itself, so the added
    // ids stay after the write.
    if (s.IsWriting()) ListItemProducts();

    s.Serialise("battle_pass_product_id", m_battlePassProductId);
    s.SerialiseAsDict("items", "product_id", m_items);
    s.SerialiseAsDict("product_conversion", "product_id", m_productConversions);
    s.SerialiseAsDict("duel_currency_behaviour", "platform", m_duelCurrencyBehaviour);
    s.Serialise("product_ids", m_productIds);
    s.Serialise("enable_iaps", m_enableIAPs);
    s.Serialise("default_pack_tab", m_defaultPackTab);
    s.Serialise("highlighted_tabs", m_highlightedTabs);
    s.Serialise("highlighted_exchange_store_tabs", m_highlightedExchangeStoreTabs);
    s.Serialise("resource_tab_priority", m_resourceTabPriorities);
    s.Serialise("credits_per_dollar", m_creditsPerDollar);
    s.Serialise("enable_loyalty_currency", m_enableLoyaltyCurrency);
    s.Serialise("ignore_free_pack_sorting_in_tabs", m_ignoreFreePackSortingInTabs);
    s.Serialise("ignore_sk_client_invalid", m_ignoreSKErrorClientInvalid);
    s.Serialise("recommended_resource_packs", m_recommendedResourcePacks);
    s.Serialise("recommended_cxp_packs", m_recommendedCXPPacks);
}

// Ids already listed keep their places and new ones go to the end: items A and B with a list of B,
// C give B, C, A. Writing again adds nothing, and items that share a product add it once.
void ShopParams::ListItemProducts() {
    for (const auto& item : m_items) {
        if (std::ranges::count(m_productIds, item->m_productId) == 0) m_productIds.push_back(item->m_productId);
    }
}

// Empties these six lists only. The duel currency behaviours, both kinds of recommended packs, the
// free pack sorting list and the single settings keep their values.
void ShopParams::ClearLists() {
    m_items.clear();
    m_productConversions.clear();
    m_productIds.clear();
    m_highlightedTabs.clear();
    m_highlightedExchangeStoreTabs.clear();
    m_resourceTabPriorities.clear();
}

Engine::Ref<ShopParams::ItemDefinition> ShopParams::FindItem(const std::string& productId) const {
    return KW::ListExtensions::FirstOrDefault(m_items, &ItemDefinition::m_productId, productId);
}

bool ShopParams::HasItemForCurrency(eResourceType resourceType) const {
    return std::ranges::any_of(m_items,
                               [&](const auto& item) { return item->m_rewards.ContainsResourceType(resourceType); });
}

int ShopParams::GetTabPriority(const std::string& tab) const {
    const auto found = std::ranges::find(m_resourceTabPriorities, tab);
    // The largest int sorts an unlisted tab behind the listed ones, whose priority is their
    // position: the first is 0, the second 1.
    if (found == m_resourceTabPriorities.end()) return std::numeric_limits<int>::max();
    return static_cast<int>(found - m_resourceTabPriorities.begin());
}

std::vector<std::string> ShopParams::GetResourcePackIds(eResourceType resourceType, int minRequired) const {
    const auto entry = std::ranges::find(m_recommendedResourcePacks, resourceType, &RecommendedResourcePacks::m_key);
    // A resource with no entry gives an empty list, just as one whose packs are all too small
    // does.
    if (entry == m_recommendedResourcePacks.end()) return {};
    return PackIdsAbove(entry->m_packs, minRequired);
}

std::vector<std::string> ShopParams::GetCXPPackIds(int minRequired) const {
    return PackIdsAbove(m_recommendedCXPPacks, minRequired);
}

}  // namespace Brim
