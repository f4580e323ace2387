#pragma once

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"

namespace Brim {

class BrimItem;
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
        std::vector<const BrimItem*>& cards = CardList(visibleItems.size());
        for (const Engine::Ref<Card>& card : visibleItems) cards.push_back(&*card);
        Reorder(visibleItems, Order(function, cards));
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
    /// This thread's list for Order, empty.
    static std::vector<const BrimItem*>& CardList(std::size_t count);
    /// The indices of the cards, in sorted order: a list of this thread's that the next sort uses again.
    static const std::vector<int>& Order(eSortFunction function, const std::vector<const BrimItem*>& cards);
    static int SortScore(const std::string& option);

    /// Puts each item where the order says.
    template <class T>
    static void Reorder(std::vector<T>& list, const std::vector<int>& order) {
        // Into a list of this thread's that the last reorder left, which then keeps this one's memory for the next.
        thread_local std::vector<T> sorted;
        sorted.clear();
        sorted.reserve(order.size());
        for (int index : order) sorted.push_back(std::move(list[index]));
        list.swap(sorted);
        sorted.clear();
    }

    std::vector<std::string> m_currentSortOptions;
};

}  // namespace Brim
