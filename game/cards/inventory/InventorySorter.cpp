#include "game/cards/inventory/InventorySorter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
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
    return UpgradePlayerParams::Instance()->CalculateLevelRating(card, LevelOf(card), rating, true);
}

/// The rating that a rating sort orders by.
eRating SortedRating(eSortFunction function) { return kSortedRatings[PairOf(function) - PairOf(CatchDescending)]; }

/// What the function sorts by, but for a price or a rating; the same for every card in a sort by name.
int KeyOf(eSortFunction function, const BrimItem& card) {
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

/// One part of the order of the cards, made unsigned so that the smaller value comes first.
class SortField {
public:
    SortField(std::size_t count, bool smallerFirst) : m_values(count), m_smallerFirst(smallerFirst) {}

    void Set(std::size_t card, int value) {
        m_values[card] = static_cast<std::uint32_t>(value);
        m_least = std::min(m_least, value);
        m_most = std::max(m_most, value);
    }

    /// Sorts `order`, a list of card indices, by this field, keeping the order of the cards that it finds alike: a
    /// few passes of a radix sort, as many as the spread of the values needs.
    void Sort(std::vector<int>& order, std::vector<int>& spare) {
        if (m_least >= m_most) return;
        const auto least = static_cast<std::uint32_t>(m_least);
        const auto most = static_cast<std::uint32_t>(m_most);
        for (std::uint32_t& value : m_values) value = m_smallerFirst ? value - least : most - value;

        constexpr int kDigitBits = 11;
        const int bits = std::bit_width(most - least);
        std::vector<int> starts;
        for (int shift = 0; shift < bits; shift += kDigitBits) {
            const int digitBits = std::min(kDigitBits, bits - shift);
            const std::uint32_t mask = (1u << digitBits) - 1;
            starts.assign((std::size_t{1} << digitBits) + 1, 0);
            for (const int card : order) ++starts[((m_values[card] >> shift) & mask) + 1];
            std::partial_sum(starts.begin(), starts.end(), starts.begin());
            for (const int card : order) spare[starts[(m_values[card] >> shift) & mask]++] = card;
            order.swap(spare);
        }
    }

private:
    std::vector<std::uint32_t> m_values;
    bool m_smallerFirst;
    int m_least = std::numeric_limits<int>::max();
    int m_most = std::numeric_limits<int>::min();
};

/// How far ahead of a pass over many cards the characters of their names are asked for, enough to cover the memory's
/// delay; the cards themselves are asked for twice as far ahead, so that they are there by then.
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

/// Each card's place among the distinct names, A to Z, gathered as the cards are read.
class NameRanks {
public:
    explicit NameRanks(std::size_t count) { m_distinctIndex.reserve(count); }

    void Add(const BrimItem& card) {
        const FullName name{card.m_secondName, card.m_firstName, card.m_defId};
        // The copies of a definition nearly always bear its names, so the name last found for a definition is tried
        // first, which hashes one text rather than three.
        int& last = m_lastByDefId.try_emplace(card.m_defId, -1).first->second;
        if (last < 0 || FullName{m_distinct[last]->m_secondName, m_distinct[last]->m_firstName, card.m_defId} != name) {
            const auto [found, isNew] = m_distinctByName.try_emplace(name, static_cast<int>(m_distinct.size()));
            if (isNew) m_distinct.push_back(&card);
            last = found->second;
        }
        m_distinctIndex.push_back(last);
    }

    /// Of the cards in the order added; equal for names that the culture orders alike.
    std::vector<int> Ranks(const Engine::Culture& culture) const {
        std::vector<int> order(m_distinct.size());
        std::iota(order.begin(), order.end(), 0);
        const auto compare = [&](int a, int b) { return NameComparison(culture, *m_distinct[a], *m_distinct[b]); };
        std::ranges::stable_sort(order, [&](int a, int b) { return compare(a, b) < 0; });
        std::vector<int> rankOfDistinct(m_distinct.size());
        int rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && compare(order[i - 1], order[i]) != 0) ++rank;
            rankOfDistinct[order[i]] = rank;
        }

        std::vector<int> ranks(m_distinctIndex.size());
        for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = rankOfDistinct[m_distinctIndex[i]];
        return ranks;
    }

private:
    std::unordered_map<FullName, int, FullNameHash> m_distinctByName;
    std::unordered_map<std::string_view, int> m_lastByDefId;
    std::vector<const BrimItem*> m_distinct;
    std::vector<int> m_distinctIndex;
};

/// What GetPlayerPrice gives, for many cards at once.
std::vector<int> PlayerPrices(const std::vector<const BrimItem*>& cards) {
    std::vector<int> prices;
    prices.reserve(cards.size());
    PlayerData::GetMarketplaceData()->OfferCache()->GetOffers(cards, [&](const MarketplaceOffer* offer) {
        prices.push_back(offer ? offer->Cost().GetResourceAmount(eResourceType::credits) : -1);
    });
    return prices;
}

int PriceOf(const Engine::Ref<MarketplaceItemData>& listing) {
    const auto& cost = listing->m_cost.m_items;
    return cost.empty() ? 0 : cost.front().m_amount;
}

}  // namespace

std::vector<int> InventorySorter::Order(eSortFunction function, const std::vector<const BrimItem*>& cards) {
    const bool ascending = IsAscending(function);
    const bool byName = PairOf(function) == PairOf(LastNameAscending);
    const std::optional<eRating> rating =
        ShowingSortLabelOnItems(function) ? std::optional(SortedRating(function)) : std::nullopt;
    const std::vector<int> prices = IsByPrice(function) ? PlayerPrices(cards) : std::vector<int>();

    // From the first to the last thing that the order goes by: the function's own key, for a sort by name the name
    // (A to Z when descending), then the stronger, the rarer, and A to Z; the cards alike in all of these keep the
    // order given. Everything is read in one pass over the cards.
    const std::size_t count = cards.size();
    SortField key(count, ascending), name(count, !ascending), power(count, false), rarity(count, false),
        alphabetical(count, true);
    NameRanks names(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kCardsAhead < count) {
            cards[i + 2 * kCardsAhead]->Prefetch();
            cards[i + 2 * kCardsAhead]->PrefetchNames();
            if (rating) cards[i + 2 * kCardsAhead]->PrefetchRating(*rating);
        }
        if (i + kCardsAhead < count) cards[i + kCardsAhead]->PrefetchNameCharacters();
        const BrimItem& card = *cards[i];
        key.Set(i, !prices.empty() ? prices[i] : rating ? RatingOf(card, *rating) : KeyOf(function, card));
        power.Set(i, card.TotalPower);
        rarity.Set(i, EffectiveRarity(card));
        names.Add(card);
    }
    const std::vector<int> ranks = names.Ranks(Engine::Culture::Current());
    for (std::size_t i = 0; i < count; ++i) {
        if (byName) name.Set(i, ranks[i]);
        alphabetical.Set(i, ranks[i]);
    }

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> spare(count);
    // Each sort keeps the order of the last among the cards that it finds alike, so the last thing goes first.
    for (SortField* field : {&alphabetical, &rarity, &power, &name, &key}) field->Sort(order, spare);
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
    return RatingOf(card, SortedRating(function));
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
