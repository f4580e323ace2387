/*
 * Exercises a selection of ints, checking both what it holds and which events it raises. Tests
 * that care about events attach a counting listener to the selecter, act, then compare the
 * counters. Setup that should not be counted runs before the listener is attached. Every test
 * builds its own selecter, so no selection carries over.
 */
#include "game/cards/inventory/InventorySelecter.h"

#include <gtest/gtest.h>

namespace Brim {
namespace {

using Selecter = InventorySelecter<int>;

/// Counts what the selecter tells its listeners.
struct Heard {
    explicit Heard(Selecter& selecter) {
        // The lambdas capture this, so the object must stay at the address where it was built
        // while the selecter can still raise events.
        selecter.m_onSelectionUpdated.Add(&owner, [this] { ++updated; });
        selecter.m_onSelectionIncreased.Add(&owner, [this] { ++increased; });
        selecter.m_onItemToggled.Add(&owner, [this] { ++toggled; });
    }

    Engine::Object owner;
    int updated = 0;
    int increased = 0;
    int toggled = 0;
};

bool IsEven(const int& item) { return item % 2 == 0; }

TEST(InventorySelecter, TogglingWithEventsReportsEachChangeAndOnlyGrowthAsAnIncrease) {
    Selecter selecter;
    const Heard heard(selecter);
    EXPECT_TRUE(selecter.ToggleSelection(4, true));
    EXPECT_FALSE(selecter.ToggleSelection(4, true));
    EXPECT_EQ(heard.updated, 2);
    EXPECT_EQ(heard.increased, 1);
    EXPECT_EQ(heard.toggled, 2);

    // With the flag false, 5 is selected but the counters stay where they were.
    selecter.ToggleSelection(5, false);
    EXPECT_EQ(selecter.CurrentlySelected(), std::vector{5});
    EXPECT_EQ(heard.updated, 2);
}

TEST(InventorySelecter, MassSelectReportsOnlyAChangedSequence) {
    Selecter selecter;
    selecter.MassSelect(std::vector{1, 2, 3}, true, false);
    const Heard heard(selecter);

    selecter.MassSelect(std::vector{1, 2, 3}, true, true);
    EXPECT_EQ(heard.updated, 0);
    // The same three items in another order count as a change, so one update is heard; the size is
    // still 3, so no increase is.
    selecter.MassSelect(std::vector{3, 2, 1}, true, true);
    EXPECT_EQ(heard.updated, 1);
    EXPECT_EQ(heard.increased, 0);
    selecter.MassSelect(std::vector{3, 2, 1}, false, true);
    EXPECT_TRUE(selecter.CurrentlySelected().empty());
    EXPECT_EQ(heard.updated, 2);
}

TEST(InventorySelecter, SelectAllComparesCountsOnly) {
    Selecter selecter;
    std::vector<int> selectable;
    const std::vector shown{1, 2, 3, 4, 6};

    EXPECT_TRUE(selecter.MassSelectValidPlayers(shown, IsEven, selectable));
    EXPECT_EQ(selecter.CurrentlySelected(), (std::vector{2, 4, 6}));
    EXPECT_FALSE(selecter.MassSelectValidPlayers(shown, IsEven, selectable));
    EXPECT_TRUE(selecter.CurrentlySelected().empty());

    // Three others, but as many as could be picked: that empties it too.
    selecter.MassSelect(std::vector{1, 3, 5}, true, false);
    EXPECT_FALSE(selecter.MassSelectValidPlayers(shown, IsEven, selectable));
    EXPECT_TRUE(selecter.CurrentlySelected().empty());
}

TEST(InventorySelecter, SwitchingTheModeEitherWayEmptiesTheSelection) {
    Selecter selecter;
    for (const bool active : {true, false}) {
        // Refilled in each round because the previous switch left nothing. Both items are even and
        // in the list passed below, so failing the filter cannot explain their removal.
        selecter.MassSelect(std::vector{2, 4}, true, false);
        selecter.ToggleSelectionMode(std::vector{2, 4, 6}, active, IsEven);
        EXPECT_TRUE(selecter.CurrentlySelected().empty()) << active;
    }
}

TEST(InventorySelecter, FilteringKeepsTheOrderOfTheSelectionAmongTheVisible) {
    Selecter selecter;
    // 9 is not visible and drops out; the rest stay 5, 1, 3 instead of taking the visible list's
    // order.
    selecter.FilterSelectedView(std::vector{5, 1, 3, 9}, std::vector{1, 2, 3, 4, 5});
    EXPECT_EQ(selecter.CurrentlySelected(), (std::vector{5, 1, 3}));

    // Pop takes from the front: 5 goes, not 3.
    selecter.Pop();
    EXPECT_EQ(selecter.CurrentlySelected(), (std::vector{1, 3}));
}

}  // namespace
}  // namespace Brim
