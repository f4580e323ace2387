#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "game/cards/items/CardTable.h"

namespace Engine {
class Culture;
}

namespace Brim {

class MarketplaceItemData;

/// Orders cards and marketplace listings, and lists the orders that a screen offers.
class InventorySorter : public Engine::Object {
public:
    /// LastNameDescending runs from A to Z. Whatever the direction, ties go by power, then rarity, then name.
    ENGINE_ENUM(eSortFunction, PowerDescending, PowerAscending, RarityDescending, RarityAscending, LevelDescending,
                LevelAscending, CatchDescending, CatchAscending, SpeedDescending, SpeedAscending, InsaneCatchDescending,
                InsaneCatchAscending, AccelerationDescending, AccelerationAscending, JumpDescending, JumpAscending,
                BCPowerMoveDescending, BCPowerMoveAscending, BCSkillMoveDescending, BCSkillMoveAscending,
                QuicknessDescending, QuicknessAscending, EnduranceDescending, EnduranceAscending, PresenceDescending,
                PresenceAscending, StrengthDescending, StrengthAscending, RunBlockDescending, RunBlockAscending,
                PassBlockDescending, PassBlockAscending, ThrowPowerDescending, ThrowPowerAscending, LastNameDescending,
                LastNameAscending, PriceDescending, PriceAscending, NUM);

    template <class Card>
    static void SortPlayersBy(eSortFunction function, std::vector<Engine::Ref<Card>>& visibleItems) {
        const CardTable::Rows rows(CardTable::OfThisThread(), visibleItems,
                                   [](const Engine::Ref<Card>& card) -> const BrimItem* { return &*card; });
        Reorder(visibleItems, Order(function, rows));
    }

    static void SortListingsBy(eSortFunction function, std::vector<Engine::Ref<MarketplaceItemData>>& listings);

    /// As a number. Base cards count as common, whatever is printed on them.
    static int EffectiveRarity(const BrimItem& card);
    /// What a quick sale would fetch, in credits: 0 until the offer has arrived, which asking sets in motion, and -1
    /// for a card that cannot have one.
    static int GetPlayerPrice(const BrimItem& item);
    /// Whether the sort is by a rating, which the cards then show.
    static bool ShowingSortLabelOnItems(eSortFunction current);
    /// The card's rating at its level that a rating sort orders by; -1 for any other sort.
    static int GetSortRating(eSortFunction function, const BrimItem& card);

    /// `includeInventoryOnly` leaves the price sorts out.
    void CreateOptionsList(bool includeInventoryOnly);
    /// The names of sort functions, in the order to show them.
    const std::vector<std::string>& CurrentSortOptions() const { return m_currentSortOptions; }

private:
    /// The cards in sorted order: each word holds a card's place in the list of the rows in the bits of `placeMask`,
    /// under the keys that it was sorted by, so that the places are read from the sorted words themselves rather than
    /// written out first as a list of their own.
    struct SortedPlaces {
        std::span<const std::uint64_t> words;
        std::uint64_t placeMask = 0;

        std::size_t Size() const { return words.size(); }
    };

    /// In lists of this thread's, which the next sort uses again.
    static SortedPlaces Order(eSortFunction function, const CardTable::Rows& rows);
    /// Breaks the ties by `tieRanks`, by row, when given, and otherwise by the cards' own keys.
    static SortedPlaces OrderBy(eSortFunction function, const CardTable::Rows& rows, const std::uint32_t* tieRanks);
    /// The ranks of the ties that the table keeps, worked out again from an order of all its rows where a list of
    /// a good share of them finds none; empty for a short list, or one with rows of its own.
    static const std::uint32_t* RankedTies(const CardTable::Rows& rows, const Engine::Culture& culture);
    static int SortScore(const std::string& option);

    /// Puts each item where the order says.
    template <class T>
    static void Reorder(std::vector<T>& list, const SortedPlaces& order) {
        // Into a list of this thread's that the last reorder left, which then keeps this one's memory for the next.
        // Its items are those that the last reorder moved from, and are written over rather than destroyed first.
        thread_local std::vector<T> sorted;
        const std::size_t count = order.Size();
        sorted.resize(count);
        // Through pointers of the loop's own, which the items' stores cannot change, so that each step loads only
        // its word and its item.
        T* const into = sorted.data();
        T* const from = list.data();
        const std::uint64_t* const words = order.words.data();
        const std::uint64_t mask = order.placeMask;
        for (std::size_t i = 0; i < count; ++i) into[i] = std::move(from[words[i] & mask]);
        list.swap(sorted);
    }

    std::vector<std::string> m_currentSortOptions;
};

}  // namespace Brim
