#include "game/cards/inventory/InventorySorter.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "engine/platform/Culture.h"
#include "framework/core/ListExtensions.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

namespace Brim {
namespace {

using eSortFunction = InventorySorter::eSortFunction;
using enum eSortFunction;
using eRating = BrimItem::eRating;

/// One for each pair of functions, from CatchDescending on.
constexpr eRating kSortedRatings[] = {
    eRating::catch_rating,         eRating::speed_rating,      eRating::insane_catch_rating,
    eRating::acceleration_rating,  eRating::jump_rating,       eRating::bc_power_move_rating,
    eRating::bc_skill_move_rating, eRating::quickness_rating,  eRating::endurance_rating,
    eRating::presence_rating,      eRating::strength_rating,   eRating::run_block_rating,
    eRating::pass_block_rating,    eRating::throw_power_rating};

// The functions come in pairs, the descending one first.
int PairOf(eSortFunction function) { return static_cast<int>(function) / 2; }
bool IsAscending(eSortFunction function) { return static_cast<int>(function) % 2 == 1; }
bool IsByPrice(eSortFunction function) { return PairOf(function) == PairOf(PriceAscending); }

int LevelOf(const BrimItem& card) { return card.m_isBlueprint ? 0 : card.m_level; }

int RatingOf(const BrimItem& card, eRating rating) {
    BrimItem::Ratings ratings;  // Every one is worked out.
    UpgradePlayerParams::Instance()->CalculateLevelStats(card, LevelOf(card), ratings, true);
    return ratings[static_cast<int>(rating)];
}

/// What the function sorts by; the same for every card in a sort by name.
int KeyOf(eSortFunction function, const BrimItem& card) {
    if (InventorySorter::ShowingSortLabelOnItems(function)) return InventorySorter::GetSortRating(function, card);
    if (IsByPrice(function)) return InventorySorter::GetPlayerPrice(card);
    if (PairOf(function) == PairOf(PowerAscending)) return card.TotalPower;
    if (PairOf(function) == PairOf(RarityAscending)) return InventorySorter::EffectiveRarity(card);
    return PairOf(function) == PairOf(LevelAscending) ? LevelOf(card) : 0;
}

/// Negative when `a` comes first from A to Z.
int NameComparison(const Engine::Culture& culture, const BrimItem& a, const BrimItem& b) {
    for (const auto text : {&BrimItem::m_secondName, &BrimItem::m_firstName, &BrimItem::m_defId})
        if (const int order = a.*text == b.*text ? 0 : culture.Compare(a.*text, b.*text)) return order;
    return 0;
}

/// What a comparison reads of a card, side by side, so that a sort of many cards stays in the cache.
struct SortKey {
    int key;
    int power;
    int rarity;
    int nameRank;  ///< Equal for names that the culture orders alike.
    int index;     ///< In the list given, which orders the cards that are alike in all else.
};

/// How far ahead of a pass over many cards their fields are asked for: enough to cover the memory's delay.
constexpr std::size_t kCardsAhead = 16;

/// The texts that a sort by name compares, in the card itself.
struct FullName {
    std::string_view second;
    std::string_view first;
    std::string_view defId;

    bool operator==(const FullName&) const = default;
};

struct FullNameHash {
    std::size_t operator()(const FullName& name) const {
        const std::hash<std::string_view> hash;
        return (hash(name.second) * 31 + hash(name.first)) * 31 + hash(name.defId);
    }
};

/// Each card's place among the distinct names, A to Z.
std::vector<int> NameRanks(const Engine::Culture& culture, const std::vector<const BrimItem*>& cards) {
    std::unordered_map<FullName, int, FullNameHash> distinctByName;
    std::vector<const BrimItem*> distinct;
    std::vector<int> distinctIndex(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i + kCardsAhead < cards.size()) cards[i + kCardsAhead]->Prefetch(true);
        const BrimItem& card = *cards[i];
        const FullName name{card.m_secondName, card.m_firstName, card.m_defId};
        const auto [found, isNew] = distinctByName.try_emplace(name, static_cast<int>(distinct.size()));
        if (isNew) distinct.push_back(&card);
        distinctIndex[i] = found->second;
    }

    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order,
                             [&](int a, int b) { return NameComparison(culture, *distinct[a], *distinct[b]) < 0; });
    std::vector<int> rankOfDistinct(distinct.size());
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && NameComparison(culture, *distinct[order[i - 1]], *distinct[order[i]]) != 0) ++rank;
        rankOfDistinct[order[i]] = rank;
    }

    std::vector<int> ranks(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) ranks[i] = rankOfDistinct[distinctIndex[i]];
    return ranks;
}

int PriceOf(const Engine::Ref<MarketplaceItemData>& listing) {
    const auto& cost = listing->m_cost.m_items;
    return cost.empty() ? 0 : cost.front().m_amount;
}

}  // namespace

std::vector<int> InventorySorter::Order(eSortFunction function, const std::vector<const BrimItem*>& cards) {
    const Engine::Culture culture = Engine::Culture::Current();
    const std::vector<int> nameRanks = NameRanks(culture, cards);
    const bool byRating = ShowingSortLabelOnItems(function);
    std::vector<SortKey> keys(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i + kCardsAhead < cards.size()) {
            cards[i + kCardsAhead]->Prefetch();
            if (byRating) cards[i + kCardsAhead]->PrefetchRatings();
        }
        keys[i] = {KeyOf(function, *cards[i]), cards[i]->TotalPower, EffectiveRarity(*cards[i]), nameRanks[i],
                   static_cast<int>(i)};
    }
    const bool ascending = IsAscending(function);
    const bool byName = PairOf(function) == PairOf(LastNameAscending);

    // The keys themselves are sorted, rather than indices to them, so that the sort reads them in order.
    std::ranges::sort(keys, [&](const SortKey& x, const SortKey& y) {
        if (x.key != y.key) return (x.key < y.key) == ascending;
        if (byName && x.nameRank != y.nameRank) return (x.nameRank > y.nameRank) == ascending;
        // Then the stronger, the rarer, and A to Z.
        if (x.power != y.power) return x.power > y.power;
        if (x.rarity != y.rarity) return x.rarity > y.rarity;
        if (x.nameRank != y.nameRank) return x.nameRank < y.nameRank;
        return x.index < y.index;
    });
    std::vector<int> order(cards.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    return order;
}

void InventorySorter::SortListingsBy(eSortFunction function, std::vector<Engine::Ref<MarketplaceItemData>>& listings) {
    if (function == PriceAscending) return KW::ListExtensions::SortAscending(listings, PriceOf);
    if (function == PriceDescending) return KW::ListExtensions::SortDescending(listings, PriceOf);

    std::vector<const BrimItem*> cards;
    for (const auto& listing : listings) cards.push_back(&*listing->m_item);
    Reorder(listings, Order(function, cards));
}

int InventorySorter::EffectiveRarity(const BrimItem& card) {
    return card.m_playerEdition == CardEditionParams::DefaultEdition ? 0 : static_cast<int>(card.m_rarity);
}

int InventorySorter::GetPlayerPrice(const BrimItem& item) {
    const Engine::Ref<MarketplaceOffer> offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(item);
    return offer ? offer->Cost().GetResourceAmount(eResourceType::credits) : -1;
}

bool InventorySorter::ShowingSortLabelOnItems(eSortFunction current) {
    return CatchDescending <= current && current <= ThrowPowerAscending;
}

int InventorySorter::GetSortRating(eSortFunction function, const BrimItem& card) {
    if (!ShowingSortLabelOnItems(function)) return -1;
    return RatingOf(card, kSortedRatings[PairOf(function) - PairOf(CatchDescending)]);
}

void InventorySorter::CreateOptionsList(bool includeInventoryOnly) {
    m_currentSortOptions.clear();
    for (eSortFunction function : Engine::EnumValues<eSortFunction>())
        if (function != eSortFunction::NUM && !(includeInventoryOnly && IsByPrice(function)))
            m_currentSortOptions.push_back(Engine::EnumName(function));
    KW::ListExtensions::SortAscending(m_currentSortOptions, SortScore);
}

int InventorySorter::SortScore(const std::string& option) {
    // Those that the game data does not place all score the same, and so keep their order.
    const std::vector<std::string>& preferred = MarketplaceParams::Instance()->m_sortFilterOrder;
    return static_cast<int>(std::ranges::find(preferred, option) - preferred.begin());
}

}  // namespace Brim
