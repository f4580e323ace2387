/*
 * Runs the list helpers on small vectors whose right answers can be worked out by hand. Random
 * picks become repeatable because the test passes the draw, a number from 0 to 1, or a function
 * that returns it. The ordering and distance tests contain ties, which fix which of two equal
 * elements wins. The last two tests cover ValueSortableList, whose pairs may repeat a key.
 */
#include "framework/core/ListExtensions.h"

#include <optional>

#include "framework/core/ValueSortableList.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW::ListExtensions {
namespace {

using Ints = std::vector<int>;
using ListExtensionsTest = Tests::FrameworkTest;

struct Entry {
    char name;
    float score;
};

TEST_F(ListExtensionsTest, AnEmptyListThrowsOrGivesTheDefault) {
    Ints empty;
    EXPECT_THROW(Last(empty), std::out_of_range);
    EXPECT_THROW(Pop(empty), std::out_of_range);
    EXPECT_THROW(PopFront(empty), std::out_of_range);
    EXPECT_THROW(GetRandomElement(empty), std::out_of_range);
    EXPECT_THROW(GetMax(empty, std::identity()), std::out_of_range);
    // Unlike the calls above, this one answers an empty list with the element type's default, 0
    // for int.
    EXPECT_EQ(PopRandomElement(empty), 0);
}

TEST_F(ListExtensionsTest, DrawsMapToElements) {
    const Ints list{10, 20, 30};
    EXPECT_EQ(GetRandomElement(list, 1.0f), 30);
    // The weights add up to 4, so the first element owns draws below 1/4: 0.249 scales to 0.996
    // and stays on 10, while 0.25 reaches 1 and passes the zero-weight 20 to land on 30.
    for (auto [draw, expected] : {std::pair{0.0f, 10}, {0.249f, 10}, {0.25f, 30}, {1.0f, 30}})
        EXPECT_EQ(GetRandomElement(list, {1, 0, 3}, draw), expected) << draw;
    EXPECT_EQ(GetRandomElement(list, {0, 0}, 0.0f), 20);
    EXPECT_THROW(GetRandomElement(list, {INT32_MAX, 1}), std::overflow_error);

    Ints shuffled = list;
    int draws = 0;
    // A draw of 1 picks the last place: swapping places 0 and 2 gives 30, 20, 10, then 1 and 2
    // gives 30, 10, 20, and the last place still costs a draw.
    Reshuffle(shuffled, [&] { return ++draws, 1.0f; });
    EXPECT_EQ(shuffled, (Ints{30, 10, 20}));
    EXPECT_EQ(draws, 3);
}

TEST_F(ListExtensionsTest, OrdersByValueWithNanLowestAndTiesInPlace) {
    // NaN compares false with every number, so a plain less-than would give the sort no consistent
    // order.
    std::vector<Entry> entries{{'a', 3}, {'b', 5}, {'n', NAN}, {'c', 5}};
    EXPECT_EQ(GetMax(entries, &Entry::score).name, 'b');
    EXPECT_EQ(GetMin(entries, &Entry::score).name, 'n');
    SortDescending(entries, &Entry::score);
    EXPECT_EQ(ConvertList(entries, &Entry::name), (std::vector{'b', 'c', 'a', 'n'}));
    SortAscending(entries, &Entry::score);
    EXPECT_EQ(ConvertList(entries, &Entry::name), (std::vector{'n', 'a', 'b', 'c'}));
}

TEST_F(ListExtensionsTest, FindsComponentsByDistance) {
    std::vector<Engine::Handle<Engine::Component>> list;
    for (const float x : {2.0f, 1.0f, -1.0f, -2.0f}) {
        list.push_back(Spawn<Engine::Component>());
        list.back()->GetTransform()->SetPosition({x, 0, 0});
    }
    const Engine::Vector3 origin(0);
    // The range leaves out its edge: the components at 2 and -2 are exactly 2 away.
    EXPECT_EQ(FindAllInRange(list, origin, 2), (std::vector{list[1], list[2]}));
    EXPECT_EQ(GetClosest(list, origin), list[1]);
    EXPECT_EQ(GetFarthest(list, origin), list[0]);
    EXPECT_EQ(GetClosest(list, list[3], [&](const auto& other) { return other != list[3]; }), list[2]);
    EXPECT_FALSE(GetClosest(list, origin, [](const auto&) { return false; }));
}

TEST(ValueSortableList, ReadsTheFirstPairAndReplacesTheLast) {
    ValueSortableList<char, int> list;
    list.AddEntry('a', 4);
    list.AddEntry('a', 2);
    // Set appends b, as the key is new, but the next call overwrites the later a, turning 2 into
    // 3. Get still finds the first a, with 4.
    list.Set('b', 1);
    list.Set('a', 3);
    EXPECT_EQ(list.Get('a'), 4);
    EXPECT_THROW(list.Get('c'), std::out_of_range);
    list.SortByValue();
    EXPECT_EQ(list, (std::vector<std::pair<char, int>>{{'b', 1}, {'a', 3}, {'a', 4}}));
}

TEST(ValueSortableList, StartsEmptyWithRoomAndSortsAMissingValueFirst) {
    ValueSortableList<char, std::optional<int>> list(8);
    EXPECT_TRUE(list.empty());
    EXPECT_GE(list.capacity(), 8u);
    EXPECT_FALSE(list.ContainsKey('a'));
    EXPECT_THROW(list.Get('a'), std::out_of_range);

    list.AddEntry('c', 3);
    list.AddEntry('n', std::nullopt);
    list.AddEntry('a', 1);
    list.SortByValue();
    EXPECT_EQ(list, (std::vector<std::pair<char, std::optional<int>>>{{'n', std::nullopt}, {'a', 1}, {'c', 3}}));
}

}  // namespace
}  // namespace KW::ListExtensions
