#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/cards/items/BrimItem.h"

namespace Engine {
class Culture;
}

namespace Brim {

/// What every sort of the collection reads of a card, copied out of it.
struct SortKeys {
    int power = 0;            ///< TotalPower.
    int level = 0;            ///< 0 for a blueprint.
    std::uint32_t name = 0;   ///< The card's second and first names and definition, among those the table has seen.
    int effectiveRarity = 0;  ///< Base cards count as common.
};

/// The least and the most of some values, none at first.
struct Spread {
    int least = std::numeric_limits<int>::max();
    int most = std::numeric_limits<int>::min();

    void Take(int value) {
        least = std::min(least, value);
        most = std::max(most, value);
    }
};

/// The keys of many cards side by side, so that a sort over thousands of cards reads a few compact rows rather than
/// each card and what it points to. The player's inventories keep a row for each of their
/// cards, read again whenever the card is, and a card's power is copied again whenever it is worked out again; the
/// ratings at a card's level, which few sorts need, are worked out the first time that one is asked for after the card
/// or the game data changes. Any other card gets a row for the length of one pass. Each thread has a table of its own.
class CardTable {
public:
    using eRating = BrimItem::eRating;

    /// What the collection's filters read of a card, each kept as a column of its own, so that a filter's pass over
    /// many cards reads a few bytes of each. The texts (variant and period) are kept as numbers among the texts seen.
    enum class eField : std::uint8_t {
        Power,
        Level,
        Rarity,  ///< As the sorts count it.
        ItemType,
        Edition,
        Season,
        Role,
        Team,
        Variant,
        Period,
        ProgramHero,
        Blueprint,
        NUM
    };
    static constexpr std::size_t kNumFields = static_cast<std::size_t>(eField::NUM);

    /// This thread's table, made on first use.
    static CardTable& OfThisThread();
    /// Empty while this thread has none.
    static CardTable* IfAny();

    /// Adds the card's row, or reads the card again into it.
    void Update(const BrimItem& card);
    /// Copies the card's power again, if it has a row.
    void UpdatePower(const BrimItem& card);
    void Remove(const BrimItem& card);
    bool HasRow(const BrimItem& card) const { return m_rowOf.contains(&card); }
    /// How many rows the table keeps.
    std::size_t Size() const { return m_keys.size(); }
    /// Empty if the card has no row.
    std::optional<std::uint32_t> RowOf(const BrimItem& card) const {
        const auto found = m_rowOf.find(&card);
        return found != m_rowOf.end() ? std::optional(found->second) : std::nullopt;
    }
    /// The number that the Variant and Period columns give a text; empty for a text that no card has had.
    std::optional<std::int32_t> TextNumber(std::string_view text) const;

    /// The rows of a list of cards, in its order, for the length of one pass. The table must not change meanwhile.
    class Rows {
    public:
        Rows(CardTable& table, std::span<const BrimItem* const> cards)
            : Rows(table, cards, [](const BrimItem* card) { return card; }) {}
        /// The rows of a list of anything that `cardOf` tells the card of, such as the shared cards of a screen,
        /// read in one pass over the list.
        template <class List, class CardOf>
        Rows(CardTable& table, const List& list, CardOf cardOf) : Rows(table, std::size(list)) {
            // A list is most often the cards of one inventory, or some of them, in the order that they were added:
            // each card is then the row after the last one's, which one look at the table tells.
            std::uint32_t* row = m_rows.data();
            const BrimItem* const* kept = table.m_cards.data();
            std::size_t next = 0;
            for (const auto& item : list) {
                const BrimItem* card = cardOf(item);
                if (next < m_kept && kept[next] == card) {
                    *row = static_cast<std::uint32_t>(next++);
                } else {
                    *row = AddFound(card);
                    next = *row + 1;
                    kept = table.m_cards.data();
                }
                ++row;
            }
        }
        Rows(const Rows&) = delete;
        ~Rows();

        std::size_t Size() const { return m_rows.size(); }
        /// The card of the list's place.
        const BrimItem& Card(std::size_t i) const { return *m_table.m_cards[m_rows[i]]; }
        const SortKeys& operator[](std::size_t i) const { return m_table.m_keys[m_rows[i]]; }
        /// The card's place in the table, as in what Ratings, NameRanks and Column give.
        std::uint32_t Row(std::size_t i) const { return m_rows[i]; }
        /// By row.
        const std::int32_t* Column(eField field) const {
            return m_table.m_columns[static_cast<std::size_t>(field)].data();
        }

        /// By row, where each card comes in the order that every sort breaks its ties by (the stronger, the rarer,
        /// then A to Z under the culture), the same for cards alike in all three; empty unless the table keeps them
        /// for every one of its rows under the culture.
        const std::uint32_t* TieRanks(const Engine::Culture& culture) const;
        /// The greatest of the ranks that TieRanks gives.
        int MostTieRank() const { return m_table.m_mostTieRank; }
        /// Whether the list's cards all have rows of the table's own, so that ranking the ties of the table's rows
        /// ranks theirs.
        bool CanRankTies() const { return m_kept > 0 && TableRows() == m_kept; }
        /// How many rows the table has.
        std::size_t TableRows() const { return m_table.m_keys.size(); }
        /// Every row of the table, in its order, to rank the ties of.
        Rows EveryRow() const { return {m_table, std::span<const BrimItem* const>(m_table.m_cards)}; }
        /// Keeps the ranks of the ties of every row of the table, given by row, until the keys of one of them change
        /// or the culture does.
        void KeepTieRanks(const Engine::Culture& culture, std::span<const std::uint32_t> ranks, int most) const;

        /// Each row's rating at its card's level, worked out for these cards where it is not known.
        const std::vector<int>& Ratings(eRating rating) const;
        /// By row, each card's place among the offers of a cache, kept in the table under the cache's epoch; those
        /// not known are marked `unknown`, to be filled in.
        std::span<std::uint32_t> OfferPlaces(std::uint64_t epoch, std::uint32_t unknown) const;
        /// The rows, in the list's order.
        std::span<const std::uint32_t> List() const { return m_rows; }
        /// By SortKeys::name: equal for names that the culture orders alike, smaller for the name that comes first
        /// from A to Z by second name, first name and definition.
        const std::vector<int>& NameRanks(const Engine::Culture& culture) const;
        /// The greatest rank that NameRanks gave last.
        int MostNameRank() const { return m_table.m_mostNameRank; }
        /// Take in at least the rows' keys: those of every key that the table has read.
        const Spread& PowerSpread() const { return m_table.m_keySpreads.power; }
        const Spread& LevelSpread() const { return m_table.m_keySpreads.level; }
        const Spread& RaritySpread() const { return m_table.m_keySpreads.rarity; }
        /// Takes in at least the ratings that Ratings gave these rows.
        const Spread& RatingSpread(eRating rating) const {
            return m_table.m_ratingSpreads[static_cast<std::size_t>(rating)];
        }

    private:
        /// With `count` rows, to be written.
        Rows(CardTable& table, std::size_t count);
        /// The card's row, searched for or added.
        std::uint32_t AddFound(const BrimItem* card);

        CardTable& m_table;
        std::vector<std::uint32_t> m_rows;
        std::size_t m_kept;  ///< The rows from here on are the list's own, and go with it.
    };

private:
    /// The texts that a sort by name compares.
    struct FullName {
        std::string second;
        std::string first;
        std::string defId;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TextNumbers = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

    /// Reads the card's keys, and takes them into their spreads.
    SortKeys Read(const BrimItem& card);
    /// Writes what the filters read of the card into its row of each column.
    void ReadFields(const BrimItem& card, std::uint32_t row);
    std::int32_t FilterTextNumber(const std::string& text);
    std::uint32_t Add(const BrimItem& card);
    /// Lets go of the ranks of the ties if the row has one.
    void ForgetTieRanks(std::uint32_t row) {
        if (row < m_rankedRows) m_rankedRows = 0;
    }
    /// Marks the row's ratings as not known.
    void ForgetRatings(std::uint32_t row);
    /// Moves the last row into this one's place.
    void RemoveRow(std::uint32_t row);
    std::uint32_t NameNumber(const BrimItem& card);
    /// Whether the ratings worked out so far still hold for the game data.
    void CheckGameData();

    std::vector<SortKeys> m_keys;
    /// Of every key read, so that a sort knows the spread of its keys without a pass over them. A spread wider than
    /// a list's costs a sort bits, never order.
    struct KeySpreads {
        Spread power, level, rarity;
    } m_keySpreads;
    std::vector<const BrimItem*> m_cards;  ///< The card of each row.
    /// By field, then by row.
    std::array<std::vector<std::int32_t>, kNumFields> m_columns;
    TextNumbers m_filterTexts;
    /// By rating, then by row; valid where `m_hasRating` says so.
    std::array<std::vector<int>, BrimItem::kNumRatings> m_ratings;
    std::array<std::vector<bool>, BrimItem::kNumRatings> m_hasRating;
    /// By rating, the rows where `m_hasRating` is set: all of them once every row's rating is known.
    std::array<std::size_t, BrimItem::kNumRatings> m_ratingsKnown{};
    /// By rating, of every rating worked out since the game data last changed.
    std::array<Spread, BrimItem::kNumRatings> m_ratingSpreads;
    std::unordered_map<const BrimItem*, std::uint32_t> m_rowOf;

    /// By the three texts of a name, each after its length.
    TextNumbers m_nameNumbers;
    std::vector<FullName> m_names;
    /// The ranks of m_names under the culture named, while their number stays.
    std::vector<int> m_nameRanks;
    std::string m_rankedCulture;
    /// The ranks of the names of one short list alone.
    std::vector<int> m_listNameRanks;
    /// The greatest rank of m_nameRanks, and of the ranks that NameRanks gave last.
    int m_mostFullNameRank = 0;
    int m_mostNameRank = 0;

    /// By row, the ranks of the ties of the rows before `m_rankedRows`, under the culture named.
    std::vector<std::uint32_t> m_tieRanks;
    std::size_t m_rankedRows = 0;
    std::string m_tieCulture;
    int m_mostTieRank = 0;

    /// What the ratings were worked out from.
    std::array<std::uint64_t, 4> m_gameData{};
    /// By row: the card's place among the offers of the cache of this epoch.
    std::vector<std::uint32_t> m_offerPlaces;
    std::uint64_t m_offerEpoch = 0;
    std::uint32_t m_unknownPlace = ~std::uint32_t{0};
    /// Lists of rows that have served, kept so that the next pass writes to memory already in use.
    std::vector<std::vector<std::uint32_t>> m_spareRows;
};

}  // namespace Brim
