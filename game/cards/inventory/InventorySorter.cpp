#include "game/cards/inventory/InventorySorter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/platform/Culture.h"
#include "framework/core/ListExtensions.h"
#include "game/cards/items/CardTable.h"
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

/// The rating that a rating sort orders by.
eRating SortedRating(eSortFunction function) { return kSortedRatings[PairOf(function) - PairOf(CatchDescending)]; }

/// Buffers that the sorts of a thread use again, so that a sort over many cards writes to memory in use rather than
/// to fresh pages.
struct Scratch {
    std::vector<int> prices;
    std::vector<int> order;
    std::vector<int> spare;
    std::vector<std::uint64_t> words;
    std::vector<std::uint64_t> spareWords;
    std::vector<std::uint32_t> fieldValues;
    std::vector<std::uint32_t> tieRanks;
    Spread priceSpread;
};

Scratch& ScratchOfThread() {
    thread_local Scratch scratch;
    return scratch;
}

/// Sorts `order`, a list of card indices, by their values, which take `bits` bits, keeping the order of the cards
/// alike: a few passes of a radix sort, as many as the values need.
void SortByField(std::vector<int>& order, std::vector<int>& spare, const std::vector<std::uint32_t>& values, int bits) {
    constexpr int kDigitBits = 11;
    std::vector<int> starts;
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        const int digitBits = std::min(kDigitBits, bits - shift);
        const std::uint32_t mask = (1u << digitBits) - 1;
        starts.assign((std::size_t{1} << digitBits) + 1, 0);
        for (const int card : order) ++starts[((values[card] >> shift) & mask) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const int card : order) spare[starts[(values[card] >> shift) & mask]++] = card;
        order.swap(spare);
    }
}

/// The digits that a radix sort of the words goes by, from the lowest: as few as the bits from `low` up to `high`
/// need, the bits shared out evenly among them. Digits of 12 bits at most sort the keys of up to 24 bits, those of the
/// ratings and the prices among them, in two passes: with the lines of the first pass's list asked for ahead, a pass
/// need not keep the lines that it writes to within the first-level cache.
struct Digits {
    static constexpr int kMaxBits = 12;
    static constexpr int kMost = (64 + kMaxBits - 1) / kMaxBits;

    Digits(int low, int high) {
        if (high <= low) return;
        count = (high - low + kMaxBits - 1) / kMaxBits;
        const int width = (high - low + count - 1) / count;
        for (int d = 0; d < count; ++d) {
            shift[d] = low + d * width;
            mask[d] = (std::uint32_t{1} << std::min(width, high - shift[d])) - 1;
        }
    }
    std::uint32_t Of(std::uint64_t word, int d) const { return static_cast<std::uint32_t>(word >> shift[d]) & mask[d]; }

    int count = 0;
    std::array<int, kMost> shift{};
    std::array<std::uint32_t, kMost> mask{};
};

/// For each digit and value, where the next word with that value goes: 16 KB a digit, too much to keep on the stack.
using DigitStarts = std::vector<std::array<std::uint32_t, (1u << Digits::kMaxBits) + 1>>;

/// Counts the words of each value of every digit, in one read of the words. It asks meanwhile for the lines of
/// `into`, which the first pass scatters its writes over: had they to be fetched one write at a time, a list past the
/// second-level cache would wait on each.
template <int kDigits>
void CountDigits(const std::uint64_t* words, std::size_t size, const Digits& digits, DigitStarts& starts,
                 const std::uint64_t* into) {
    constexpr std::size_t kWordsPerLine = 64 / sizeof(std::uint64_t);
    // The digits' places and the counts' rows are copied out first: the counts are of the type of the masks, and the
    // pass would otherwise read them again after each count.
    const Digits local = digits;
    std::array<std::uint32_t*, kDigits> counts;
    for (int d = 0; d < kDigits; ++d) counts[d] = starts[d].data() + 1;
    for (std::size_t i = 0; i < size; ++i) {
        for (int d = 0; d < kDigits; ++d) ++counts[d][local.Of(words[i], d)];
        if (i % kWordsPerLine == 0) __builtin_prefetch(into + i, 1);
    }
}

/// CountDigits for each number of digits, so that its inner loop is unrolled.
constexpr auto kCountDigits = []<std::size_t... D>(std::index_sequence<D...>) {
    return std::array{&CountDigits<static_cast<int>(D) + 1>...};
}(std::make_index_sequence<Digits::kMost>{});

/// Where the words of each value of each digit start, once sorted by that digit.
void FindStarts(const std::vector<std::uint64_t>& words, const Digits& digits, DigitStarts& starts,
                const std::vector<std::uint64_t>& into) {
    for (int d = 0; d < digits.count; ++d) std::fill_n(starts[d].begin(), digits.mask[d] + 2, 0);
    kCountDigits[digits.count - 1](words.data(), words.size(), digits, starts, into.data());
    for (int d = 0; d < digits.count; ++d)
        std::partial_sum(starts[d].begin(), starts[d].begin() + digits.mask[d] + 2, starts[d].begin());
}

/// Moves the words to where digit `d` places them, keeping the order of those alike in it. Two words a step: the
/// second's place is read before the first's is written back, so that a run of words alike in the digit, which the
/// passes before make common, doesn't wait on each of its stores.
void Scatter(const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to, const Digits& digits, int d,
             std::uint32_t* starts) {
    const std::uint64_t* in = from.data();
    std::uint64_t* out = to.data();
    const std::size_t size = from.size();
    const int shift = digits.shift[d];
    const std::uint32_t mask = digits.mask[d];
    const auto digitOf = [&](std::uint64_t word) { return static_cast<std::uint32_t>(word >> shift) & mask; };
    std::size_t i = 0;
    for (; i + 2 <= size; i += 2) {
        const std::uint64_t first = in[i], second = in[i + 1];
        const std::uint32_t firstDigit = digitOf(first), secondDigit = digitOf(second);
        const std::uint32_t firstPlace = starts[firstDigit];
        const std::uint32_t secondPlace = starts[secondDigit] + (firstDigit == secondDigit);
        out[firstPlace] = first;
        out[secondPlace] = second;
        starts[firstDigit] = firstPlace + 1;
        starts[secondDigit] = secondPlace + 1;
    }
    if (i < size) out[starts[digitOf(in[i])]++] = in[i];
}

/// Sorts the words by their bits from `low` up to `high`, keeping the order of those alike there: a pass of a radix
/// sort for each digit, after one count of them all.
void SortWords(std::vector<std::uint64_t>& words, std::vector<std::uint64_t>& spare, int low, int high) {
    const Digits digits(low, high);
    if (digits.count == 0) return;
    spare.resize(words.size());
    thread_local DigitStarts starts;
    starts.resize(digits.count);
    FindStarts(words, digits, starts, spare);
    for (int d = 0; d < digits.count; ++d) {
        Scatter(words, spare, digits, d, starts[d].data());
        words.swap(spare);
    }
}

/// Where each of a card's values goes in its word, as (value ^ flip) - base shifted to its place: value - least, or
/// most - value for the larger first. `used` has a bit for each value that takes a field.
struct Packing {
    std::array<std::uint32_t, 4> flip{}, base{};
    std::array<int, 4> place{};
    unsigned used = 0;
};

/// Writes each card's word: its values packed as Packing says, above its place in the list. Made for each set of
/// values used, so that a card's pass works out only those.
template <unsigned kUsed, class ValuesOf>
void PackWords(std::uint64_t* words, std::size_t count, const Packing& packing, const ValuesOf& valuesOf) {
    const Packing p = packing;
    // The bases come off all the fields at once: each field's (value ^ flip) - base fits its bits, so the word is the
    // sum of the shifted values less the sum of the shifted bases, whatever the shifts carry past the word's top.
    std::uint64_t bases = 0;
    for (int v = 0; v < 4; ++v)
        if (kUsed >> v & 1u) bases += std::uint64_t{p.base[v]} << p.place[v];
    for (std::size_t i = 0; i < count; ++i) {
        const std::array<int, 4> card = valuesOf(i);
        std::uint64_t word = i - bases;
        [&]<std::size_t... v>(std::index_sequence<v...>) {
            ((word +=
              (kUsed >> v & 1u) ? std::uint64_t{static_cast<std::uint32_t>(card[v]) ^ p.flip[v]} << p.place[v] : 0),
             ...);
        }(std::make_index_sequence<4>());
        words[i] = word;
    }
}

template <class ValuesOf>
constexpr auto kPackers = []<unsigned... used>(std::integer_sequence<unsigned, used...>) {
    return std::array{&PackWords<used, ValuesOf>...};
}(std::make_integer_sequence<unsigned, 16>());

/// What GetPlayerPrice gives, for many cards at once, whose places among the offers the table keeps.
void PlayerPrices(const CardTable::Rows& rows, Scratch& scratch) {
    const Engine::Handle<MarketplaceOfferCache> offers = PlayerData::GetMarketplaceData()->OfferCache();
    scratch.prices.resize(rows.Size());
    offers->GetOfferCredits(
        rows.List(), rows.OfferPlaces(offers->Epoch(), MarketplaceOfferCache::kNoPlace),
        [&](std::size_t i) { return &rows.Card(i); }, scratch.prices);
    scratch.priceSpread = Spread();
    for (const int price : scratch.prices) scratch.priceSpread.Take(price);
}

int PriceOf(const Engine::Ref<MarketplaceItemData>& listing) {
    const auto& cost = listing->m_cost.m_items;
    return cost.empty() ? 0 : cost.front().m_amount;
}

}  // namespace

InventorySorter::SortedPlaces InventorySorter::Order(eSortFunction function, const CardTable::Rows& rows) {
    return OrderBy(function, rows, RankedTies(rows, Engine::Culture::Current()));
}

const std::uint32_t* InventorySorter::RankedTies(const CardTable::Rows& rows, const Engine::Culture& culture) {
    if (const std::uint32_t* ranks = rows.TieRanks(culture)) return ranks;
    // Ranking costs about a sort of every row, which the sorts after it earn back only over many of them.
    if (!rows.CanRankTies() || rows.Size() * 4 < rows.TableRows()) return nullptr;

    // A sort by power from the strongest breaks its ties as every sort does, and nothing else.
    const CardTable::Rows every = rows.EveryRow();
    const SortedPlaces order = OrderBy(PowerDescending, every, nullptr);
    const std::vector<int>& names = every.NameRanks(culture);
    std::vector<std::uint32_t>& ranks = ScratchOfThread().tieRanks;
    ranks.resize(every.Size());
    int rank = -1;
    const SortKeys* last = nullptr;
    for (const std::uint64_t word : order.words) {
        const std::size_t place = word & order.placeMask;
        const SortKeys& card = every[place];
        if (!last || card.power != last->power || card.effectiveRarity != last->effectiveRarity ||
            names[card.name] != names[last->name])
            ++rank;
        ranks[every.Row(place)] = static_cast<std::uint32_t>(rank);
        last = &card;
    }
    every.KeepTieRanks(culture, ranks, rank);
    return rows.TieRanks(culture);
}

InventorySorter::SortedPlaces InventorySorter::OrderBy(eSortFunction function, const CardTable::Rows& rows,
                                                       const std::uint32_t* tieRanks) {
    Scratch& scratch = ScratchOfThread();
    const bool ascending = IsAscending(function);
    const bool byName = PairOf(function) == PairOf(LastNameAscending);
    const bool byPrice = IsByPrice(function);
    if (byPrice) PlayerPrices(rows, scratch);
    const std::vector<int>* ratings =
        ShowingSortLabelOnItems(function) ? &rows.Ratings(SortedRating(function)) : nullptr;
    const std::vector<int>& ranks = rows.NameRanks(Engine::Culture::Current());

    // From the first to the last thing that the order goes by: the function's own key, for a sort by name the name
    // (A to Z when descending), then the stronger, the rarer, and A to Z; the cards alike in all of these keep the
    // order given. A tie-break that the key itself settles is left out: among cards alike in power, say, power
    // breaks no tie. The last three can be one field, the ranks of the ties, and a key that those settle is then left
    // out: a sort by power from the strongest is their own order.
    const std::size_t count = rows.Size();
    const bool byPower = PairOf(function) == PairOf(PowerAscending);
    const bool byRarity = PairOf(function) == PairOf(RarityAscending);
    const bool byLevel = PairOf(function) == PairOf(LevelAscending);
    const bool byKey = byPrice || ratings || byPower || byRarity || byLevel;
    // The fields, first things first: the key, the name, then power, rarity and A to Z, or the ranks of the ties.
    constexpr int NumFields = 5;
    // A card's values, which its fields are worked out from: its key, its name's rank (by name, then A to Z), and
    // either its power and rarity or the rank of its ties.
    enum eValue { KeyValue, NameValue, PowerValue, RarityValue, TieValue = PowerValue };
    using Values = std::array<int, 4>;
    struct Field {
        eValue value;
        bool smallerFirst;
        bool used;
    };
    using Fields = std::array<Field, NumFields>;
    const Fields ownFields = {Field{KeyValue, ascending, byKey}, Field{NameValue, !ascending, byName},
                              Field{PowerValue, false, !byPower}, Field{RarityValue, false, !byRarity},
                              Field{NameValue, true, !byName}};
    const Fields tieFields = {Field{KeyValue, ascending, byKey && !(byPower && !ascending)},
                              Field{NameValue, !ascending, byName}, Field{TieValue, true, true}};

    // Where each field goes in a word: its least and most, or at least a spread that holds them all, and its bits.
    struct Layout {
        std::array<int, NumFields> least{}, most{}, fieldBits{};
        int bits = 0;  ///< With the place in the list.
    };
    const int indexBits = std::bit_width(count);
    const auto layoutOf = [&](const Fields& fields, const std::array<Spread, 4>& spreads) {
        Layout layout;
        layout.bits = indexBits;
        for (int f = 0; f < NumFields; ++f) {
            layout.least[f] = count == 0 ? 0 : spreads[fields[f].value].least;
            layout.most[f] = count == 0 ? 0 : spreads[fields[f].value].most;
            // Each field made unsigned and to start from 0, so that the smaller comes first; a field alike for all
            // the cards takes no bits.
            if (fields[f].used && layout.least[f] < layout.most[f])
                layout.bits += layout.fieldBits[f] = std::bit_width(static_cast<std::uint32_t>(layout.most[f]) -
                                                                    static_cast<std::uint32_t>(layout.least[f]));
        }
        return layout;
    };

    // The passes over the cards are made for the function's own key, and for the fields that break its ties, so that
    // they test nothing for each card that is the same for every card.
    const auto sortBy = [&](const Fields& fields, const Layout& layout, const auto& valuesOf) -> SortedPlaces {
        const auto& [least, most, fieldBits, bits] = layout;
        std::vector<std::uint64_t>& words = scratch.words;
        words.resize(count);
        if (bits <= 64) {
            // All the keys of a card and its place fit in one word, first things first, which one sort orders. A
            // field's value goes in as (value ^ flip) - base: value - least, or most - value for the larger first.
            // Each value goes into one field at most, since a sort by name orders by the name where the others order
            // A to Z.
            Packing packing;
            int next = bits;
            for (int f = 0; f < NumFields; ++f) {
                if (fieldBits[f] == 0) continue;
                const int v = fields[f].value;
                packing.place[v] = next -= fieldBits[f];
                packing.used |= 1u << v;
                packing.flip[v] = fields[f].smallerFirst ? 0 : ~std::uint32_t{0};
                packing.base[v] = fields[f].smallerFirst ? static_cast<std::uint32_t>(least[f])
                                                         : ~static_cast<std::uint32_t>(most[f]);
            }
            kPackers<std::decay_t<decltype(valuesOf)>>[packing.used](words.data(), count, packing, valuesOf);
            SortWords(words, scratch.spareWords, indexBits, bits);
            return {.words = words, .placeMask = (std::uint64_t{1} << indexBits) - 1};
        }

        // Otherwise by one field at a time, from the last to the first, each sort keeping the order of the cards that
        // it finds alike.
        std::vector<int>& order = scratch.order;
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
        scratch.spare.resize(count);
        std::vector<std::uint32_t>& fieldValues = scratch.fieldValues;
        fieldValues.resize(count);
        for (int f = NumFields - 1; f >= 0; --f) {
            if (fieldBits[f] == 0) continue;
            for (std::size_t i = 0; i < count; ++i) {
                const int value = valuesOf(i)[fields[f].value];
                fieldValues[i] = fields[f].smallerFirst
                                     ? static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(least[f])
                                     : static_cast<std::uint32_t>(most[f]) - static_cast<std::uint32_t>(value);
            }
            SortByField(order, scratch.spare, fieldValues, fieldBits[f]);
        }
        std::ranges::copy(order, words.begin());
        return {.words = words, .placeMask = ~std::uint64_t{0}};
    };

    // Each value's spread, or at least a spread that holds them all: the table's take in every key that it has read
    // and every rating that it has worked out, and the ranks of the names and of the ties run from 0. The ranks of
    // the ties stand in for the fields after the key and the name unless that takes more passes of the radix sort, or
    // as many in a sort by name, which reads each card's keys for its name all the same. The sort then reads of a
    // card only the rank and its key, which `keyOfRow` reads from a column of the table where there is one.
    const Spread nameSpread{.least = 0, .most = rows.MostNameRank()};
    const auto passesOf = [&](const Layout& layout) {
        return layout.bits > 64 ? Digits::kMost + 1 : Digits(indexBits, layout.bits).count;
    };
    const auto orderBy = [&](const Spread& keySpread, auto keyOf, auto keyOfRow) -> SortedPlaces {
        const Layout own = layoutOf(ownFields, {keySpread, nameSpread, rows.PowerSpread(), rows.RaritySpread()});
        if (tieRanks) {
            const Spread tieSpread{.least = 0, .most = rows.MostTieRank()};
            const Layout ties = layoutOf(tieFields, {keySpread, nameSpread, tieSpread, Spread()});
            if (passesOf(ties) < passesOf(own) || (passesOf(ties) == passesOf(own) && !byName))
                return sortBy(tieFields, ties, [&](std::size_t i) {
                    const std::uint32_t row = rows.Row(i);
                    return Values{keyOfRow(i, row), ranks[rows[i].name], static_cast<int>(tieRanks[row]), 0};
                });
        }
        return sortBy(ownFields, own, [&](std::size_t i) {
            const SortKeys& card = rows[i];
            return Values{keyOf(i), ranks[card.name], card.power, card.effectiveRarity};
        });
    };
    const auto fromColumn = [&](CardTable::eField field) {
        return [column = rows.Column(field)](std::size_t, std::uint32_t row) { return column[row]; };
    };
    if (byPrice) {
        const auto price = [&](std::size_t i) { return scratch.prices[i]; };
        return orderBy(scratch.priceSpread, price, [&](std::size_t i, std::uint32_t) { return price(i); });
    }
    if (ratings) {
        const auto rating = [&](std::size_t i) { return (*ratings)[rows.Row(i)]; };
        return orderBy(rows.RatingSpread(SortedRating(function)), rating,
                       [&](std::size_t, std::uint32_t row) { return (*ratings)[row]; });
    }
    if (byPower)
        return orderBy(
            rows.PowerSpread(), [&](std::size_t i) { return rows[i].power; }, fromColumn(CardTable::eField::Power));
    if (byRarity)
        return orderBy(
            rows.RaritySpread(), [&](std::size_t i) { return rows[i].effectiveRarity; },
            fromColumn(CardTable::eField::Rarity));
    const auto level = [&](std::size_t i) { return rows[i].level; };
    return orderBy(rows.LevelSpread(), level, [&](std::size_t i, std::uint32_t) { return level(i); });
}

void InventorySorter::SortListingsBy(eSortFunction function, std::vector<Engine::Ref<MarketplaceItemData>>& listings) {
    if (function == PriceAscending) return KW::ListExtensions::SortAscending(listings, PriceOf);
    if (function == PriceDescending) return KW::ListExtensions::SortDescending(listings, PriceOf);

    const CardTable::Rows rows(
        CardTable::OfThisThread(), listings,
        [](const Engine::Ref<MarketplaceItemData>& listing) -> const BrimItem* { return &*listing->m_item; });
    Reorder(listings, Order(function, rows));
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
    return UpgradePlayerParams::Instance()->CalculateLevelRating(card, card.m_isBlueprint ? 0 : card.m_level,
                                                                 SortedRating(function), true);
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
