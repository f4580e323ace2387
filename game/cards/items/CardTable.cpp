/*
 * Keeps parallel vectors with one row per card, and hands each pass over a list of cards a Rows
 * view of row numbers into them. A card is found by its address; new rows go at the end and a
 * removed row is filled by the last one, so a row number holds only until a removal. Ratings, tie
 * ranks, name ranks and offer places are kept beside the keys, and are dropped or made again when
 * what they rest on changes.
 */
#include "game/cards/items/CardTable.h"

#include <algorithm>
#include <numeric>

#include "engine/platform/Culture.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim {
namespace {

/// Set once this thread's table is gone, as the thread ends.
thread_local bool t_tableGone = false;

struct TableOfThread {
    ~TableOfThread() { t_tableGone = true; }
    CardTable table;
};

// A plain pointer, not reset when the table is destroyed, so IfAny must look at t_tableGone as
// well. The flag is set before the member table starts to be torn down.
thread_local TableOfThread* t_table = nullptr;

TableOfThread& MakeTable() {
    thread_local TableOfThread table;
    return table;
}

/// Each text after its length, so that no two names give the same key.
void AppendKeyPart(std::string& key, std::string_view text) {
    // The length takes four bytes, so "ab" then "c" and "a" then "bc" give different keys though
    // the joined letters are the same.
    const auto size = static_cast<std::uint32_t>(text.size());
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(text);
}

/// Negative when `a` comes first from A to Z.
int NameComparison(const Engine::Culture& culture, std::string_view a, std::string_view b) {
    return a == b ? 0 : culture.Compare(a, b);
}

}  // namespace

CardTable& CardTable::OfThisThread() {
    if (!t_table) t_table = &MakeTable();
    return t_table->table;
}

CardTable* CardTable::IfAny() { return t_table && !t_tableGone ? &t_table->table : nullptr; }

void CardTable::Update(const BrimItem& card) {
    const auto found = m_rowOf.find(&card);
    if (found == m_rowOf.end()) {
        Add(card);
        return;
    }
    SortKeys& keys = m_keys[found->second];
    const SortKeys read = Read(card);
    // Ties are ranked by power, rarity and name alone, so a change of level leaves the ranks
    // standing. The old keys must be compared before they are overwritten.
    if (read.power != keys.power || read.effectiveRarity != keys.effectiveRarity || read.name != keys.name)
        ForgetTieRanks(found->second);
    keys = read;
    ReadFields(card, found->second);
    ForgetRatings(found->second);
    m_offerPlaces[found->second] = m_unknownPlace;
}

void CardTable::UpdatePower(const BrimItem& card) {
    if (const auto found = m_rowOf.find(&card); found != m_rowOf.end()) {
        if (m_keys[found->second].power != card.TotalPower) ForgetTieRanks(found->second);
        m_keys[found->second].power = card.TotalPower;
        m_keySpreads.power.Take(card.TotalPower);
        m_columns[static_cast<std::size_t>(eField::Power)][found->second] = card.TotalPower;
    }
}

std::optional<std::int32_t> CardTable::TextNumber(std::string_view text) const {
    const auto found = m_filterTexts.find(text);
    return found == m_filterTexts.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
}

std::int32_t CardTable::FilterTextNumber(const std::string& text) {
    // The map's size before the insertion is the next free number: the first text gets 0, the
    // second 1, and a known text keeps its own.
    return static_cast<std::int32_t>(
        m_filterTexts.try_emplace(text, static_cast<std::uint32_t>(m_filterTexts.size())).first->second);
}

void CardTable::ReadFields(const BrimItem& card, std::uint32_t row) {
    // The order must match eField, since the position here picks the column. A blueprint keeps its
    // own level in this column, unlike in SortKeys::level, where it is 0.
    const std::array<std::int32_t, kNumFields> fields = {
        card.TotalPower,
        card.m_level,
        card.m_playerEdition == CardEditionParams::DefaultEdition ? 0 : static_cast<int>(card.m_rarity),
        static_cast<std::int32_t>(card.ItemType()),
        card.m_playerEdition,
        card.m_season,
        static_cast<std::int32_t>(card.Role),
        static_cast<std::int32_t>(card.m_team),
        FilterTextNumber(card.m_cardVariant),
        FilterTextNumber(card.m_timeFilter),
        card.m_isProgramHero,
        card.m_isBlueprint};
    for (std::size_t f = 0; f < kNumFields; ++f) m_columns[f][row] = fields[f];
}

void CardTable::Remove(const BrimItem& card) {
    if (const auto found = m_rowOf.find(&card); found != m_rowOf.end()) RemoveRow(found->second);
}

// Grows each vector indexed by row by one, so that they stay the same length. m_tieRanks does not
// grow: the new row lies past the ranked ones, so TieRanks gives nothing until the row goes again
// or the ties are ranked anew.
std::uint32_t CardTable::Add(const BrimItem& card) {
    const auto row = static_cast<std::uint32_t>(m_keys.size());
    m_keys.push_back(Read(card));
    m_cards.push_back(&card);
    m_offerPlaces.push_back(m_unknownPlace);
    for (auto& column : m_columns) column.push_back(0);
    ReadFields(card, row);
    for (auto& ratings : m_ratings) ratings.push_back(0);
    for (auto& has : m_hasRating) has.push_back(false);
    m_rowOf.emplace(&card, row);
    return row;
}

void CardTable::ForgetRatings(std::uint32_t row) {
    for (std::size_t r = 0; r < m_hasRating.size(); ++r) {
        if (m_hasRating[r][row]) {
            m_hasRating[r][row] = false;
            --m_ratingsKnown[r];
        }
    }
}

// With rows 0 to 4, removing row 1 moves row 4 into its place and leaves four rows.
void CardTable::RemoveRow(std::uint32_t row) {
    const std::size_t last = m_keys.size() - 1;
    // Must come before the move: it takes the leaving row out of the counts, while the last row's
    // flags move along with their counts unchanged.
    ForgetRatings(row);
    // The last row moves into this one's place with its rank, which leaves the others' ranks in order.
    if (row < m_rankedRows && last < m_rankedRows) {
        m_tieRanks[row] = m_tieRanks[last];
        m_rankedRows = last;
    } else {
        // Where the last row has no rank, the ranks survive only if the leaving row has none
        // either; otherwise an unranked row would move in among them.
        ForgetTieRanks(row);
    }
    m_rowOf.erase(m_cards[row]);
    if (row != last) {
        m_keys[row] = m_keys[last];
        m_cards[row] = m_cards[last];
        m_offerPlaces[row] = m_offerPlaces[last];
        for (auto& column : m_columns) column[row] = column[last];
        for (auto& ratings : m_ratings) ratings[row] = ratings[last];
        for (auto& has : m_hasRating) has[row] = has[last];
        m_rowOf[m_cards[row]] = row;
    }
    m_keys.pop_back();
    m_cards.pop_back();
    m_offerPlaces.pop_back();
    for (auto& column : m_columns) column.pop_back();
    for (auto& ratings : m_ratings) ratings.pop_back();
    for (auto& has : m_hasRating) has.pop_back();
}

SortKeys CardTable::Read(const BrimItem& card) {
    const SortKeys keys = {.power = card.TotalPower,
                           .level = card.m_isBlueprint ? 0 : card.m_level,
                           .name = NameNumber(card),
                           .effectiveRarity = card.m_playerEdition == CardEditionParams::DefaultEdition
                                                  ? 0
                                                  : static_cast<int>(card.m_rarity)};
    m_keySpreads.power.Take(keys.power);
    m_keySpreads.level.Take(keys.level);
    m_keySpreads.rarity.Take(keys.effectiveRarity);
    return keys;
}

std::uint32_t CardTable::NameNumber(const BrimItem& card) {
    std::string key;
    key.reserve(card.m_secondName.size() + card.m_firstName.size() + card.m_defId.size() + 12);
    AppendKeyPart(key, card.m_secondName);
    AppendKeyPart(key, card.m_firstName);
    AppendKeyPart(key, card.m_defId);
    // A new name's number is its index in m_names, so each new entry must be followed by the push
    // below. Names stay when their cards go.
    const auto [found, isNew] = m_nameNumbers.try_emplace(std::move(key), static_cast<std::uint32_t>(m_names.size()));
    if (isNew) m_names.push_back({card.m_secondName, card.m_firstName, card.m_defId});
    return found->second;
}

void CardTable::CheckGameData() {
    const std::uint64_t reads = KW::ServerGameParamsEntry::Reads();
    const std::array<std::uint64_t, 4> gameData = {
        reinterpret_cast<std::uintptr_t>(UpgradePlayerParams::Instance().Get()),
        reinterpret_cast<std::uintptr_t>(CardEditionParams::Instance().Get()), reads, 0};
    if (gameData == m_gameData) return;
    m_gameData = gameData;
    // The old numbers stay in m_ratings but count as unknown. The spreads restart, so that they
    // take in just the ratings worked out from the new data.
    for (auto& has : m_hasRating) has.assign(has.size(), false);
    m_ratingsKnown.fill(0);
    m_ratingSpreads.fill(Spread());
}

CardTable::Rows::Rows(CardTable& table, std::size_t count) : m_table(table), m_kept(table.m_keys.size()) {
    if (!table.m_spareRows.empty()) {
        m_rows = std::move(table.m_spareRows.back());
        table.m_spareRows.pop_back();
    }
    m_rows.resize(count);
}

// The card must not be null, since one without a row is read at once. A card listed twice finds
// the row that its first place added.
std::uint32_t CardTable::Rows::AddFound(const BrimItem* card) {
    const auto found = m_table.m_rowOf.find(card);
    return found != m_table.m_rowOf.end() ? found->second : m_table.Add(*card);
}

// The list's own rows go from the end, so no kept row moves and their ranks survive. Nested lists
// must therefore end in reverse order of their making.
CardTable::Rows::~Rows() {
    while (m_table.m_keys.size() > m_kept) m_table.RemoveRow(static_cast<std::uint32_t>(m_table.m_keys.size() - 1));
    // Kept at its size, so that the next list of as many rows writes over these rather than clearing them first.
    m_table.m_spareRows.push_back(std::move(m_rows));
}

const std::vector<int>& CardTable::Rows::Ratings(eRating rating) const {
    m_table.CheckGameData();
    const auto index = static_cast<std::size_t>(rating);
    std::vector<int>& ratings = m_table.m_ratings[index];
    std::vector<bool>& has = m_table.m_hasRating[index];
    std::size_t& known = m_table.m_ratingsKnown[index];
    if (known == has.size()) return ratings;
    const UpgradePlayerParams& params = *UpgradePlayerParams::Instance();
    for (const std::uint32_t row : m_rows) {
        // A row listed twice is worked out and counted once.
        if (has[row]) continue;
        const BrimItem& card = *m_table.m_cards[row];
        ratings[row] = params.CalculateLevelRating(card, card.m_isBlueprint ? 0 : card.m_level, rating, true);
        m_table.m_ratingSpreads[index].Take(ratings[row]);
        has[row] = true;
        ++known;
    }
    return ratings;
}

// The table holds the places of one epoch at a time; another epoch or marker wipes them all. The
// span covers the whole table by row, and what the caller writes there stays for later calls.
std::span<std::uint32_t> CardTable::Rows::OfferPlaces(std::uint64_t epoch, std::uint32_t unknown) const {
    std::vector<std::uint32_t>& kept = m_table.m_offerPlaces;
    if (m_table.m_offerEpoch != epoch || m_table.m_unknownPlace != unknown) {
        kept.assign(kept.size(), unknown);
        m_table.m_offerEpoch = epoch;
        m_table.m_unknownPlace = unknown;
    }
    return kept;
}

const std::uint32_t* CardTable::Rows::TieRanks(const Engine::Culture& culture) const {
    const CardTable& table = m_table;
    // A single row without a rank, such as a list's own, is enough to give null, as m_tieRanks has
    // no entry for it.
    const bool kept =
        table.m_rankedRows > 0 && table.m_rankedRows == table.m_keys.size() && table.m_tieCulture == culture.Name();
    return kept ? table.m_tieRanks.data() : nullptr;
}

void CardTable::Rows::KeepTieRanks(const Engine::Culture& culture, std::span<const std::uint32_t> ranks,
                                   int most) const {
    // There must be one rank for each row of the table, as their number becomes m_rankedRows,
    // which TieRanks compares with the row count.
    m_table.m_tieRanks.assign(ranks.begin(), ranks.end());
    m_table.m_rankedRows = ranks.size();
    m_table.m_tieCulture = culture.Name();
    m_table.m_mostTieRank = most;
}

const std::vector<int>& CardTable::Rows::NameRanks(const Engine::Culture& culture) const {
    const std::vector<FullName>& names = m_table.m_names;
    std::vector<int>& ranks = m_table.m_nameRanks;
    if (ranks.size() == names.size() && m_table.m_rankedCulture == culture.Name()) {
        // A short list may have changed the greatest rank since, so that of the full ranking is
        // put back.
        m_table.m_mostNameRank = m_table.m_mostFullNameRank;
        return ranks;
    }

    // Ranking every name seen would cost more than a short list's own.
    const bool ofList = m_rows.size() * 4 < names.size();
    // With 41 names seen, a list of 10 cards ranks just its own (40 < 41); with 40 names it ranks
    // them all and keeps the result.
    std::vector<std::uint32_t> order;
    if (ofList) {
        for (const std::uint32_t row : m_rows) order.push_back(m_table.m_keys[row].name);
        std::ranges::sort(order);
        order.erase(std::ranges::unique(order).begin(), order.end());
    } else {
        order.resize(names.size());
        std::iota(order.begin(), order.end(), 0);
    }
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        for (const auto text : {&FullName::second, &FullName::first, &FullName::defId})
            if (const int order = NameComparison(culture, names[a].*text, names[b].*text)) return order;
        return 0;
    };
    std::ranges::stable_sort(order, [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    std::vector<int>& ranked = ofList ? m_table.m_listNameRanks : ranks;
    // Indexed by name number in both cases. Names outside a short list stay at 0, which says
    // nothing about their order.
    ranked.assign(names.size(), 0);
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // If the culture orders the first two of three names alike, they get 0, 0 and 1.
        if (i > 0 && compare(order[i - 1], order[i]) != 0) ++rank;
        ranked[order[i]] = rank;
    }
    if (!ofList) {
        m_table.m_rankedCulture = culture.Name();
        m_table.m_mostFullNameRank = rank;
    }
    m_table.m_mostNameRank = rank;
    return ranked;
}

}  // namespace Brim
