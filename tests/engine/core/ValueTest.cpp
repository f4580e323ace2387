#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include "engine/core/Format.h"

namespace Engine {
namespace {

TEST(Value, SharesCollectionsUntilDeepCopied) {
    const Dictionary inner{{"n", 1}};
    const Value tree = List{inner, "text"};
    const Value copy = tree.DeepCopy();
    EXPECT_EQ(copy, tree);

    inner.Set("n", 2.0);
    EXPECT_EQ(tree.AsList().At(0).AsDictionary().At("n"), Value(2));
    EXPECT_NE(copy, tree);
}

TEST(Value, CanBeAssignedAPartOfItself) {
    Value tree = Dictionary{{"child", List{std::string(100, 'x')}}};
    tree = tree.AsDictionary().At("child");
    tree = std::move(tree.AsList().At(0));
    EXPECT_EQ(tree.AsText(), std::string(100, 'x'));
}

TEST(Value, OwnsARefButNotAHandle) {
    Value owner = Make<Object>();
    const Value watcher = owner.AsHandle<Object>();
    EXPECT_EQ(watcher, owner);
    EXPECT_FALSE(watcher.IsNull());
    owner = 5;
    EXPECT_TRUE(watcher.IsNull());
}

TEST(Dictionary, KeepsOrderThroughRemovalAndReplacement) {
    const Dictionary dictionary{{"c", 1}, {"b", 2}, {"a", 3}};
    dictionary.Remove("c");
    dictionary.Set("c", 4);
    dictionary.Set("b", 5);
    EXPECT_EQ(Value(dictionary).ToString(), R"({"b":5,"a":3,"c":4})");
}

TEST(Format, LaysOutNumbers) {
    const std::tuple<Value, const char*, const char*> cases[] = {
        {5, "D2", "05"},
        {-5, "00", "-05"},
        {123, "00", "123"},
        {255, "X4", "00FF"},
        {-1, "x", "ffffffff"},
        {2.675, "F2", "2.68"},
        {99.96f, "F1", "100.0"},
        {2.5f, "0", "3"},
        {-0.001, "0.00", "0.00"},
        {1e-5, "F6", "0.000010"},
        {1234567, "N0", "1,234,567"},
        {-999.999, "n2", "-1,000.00"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        {1.5, "0.0#", "1.5"},
        {2.0, "0.#x", "2x"},
        {0.256, "0.0%", "25.6%"},
        {0.5f, "P0", "50%"},
        {"text", "D2", "text"},
    };
    for (const auto& [value, format, expected] : cases) EXPECT_EQ(FormatValue(value, format), expected) << format;
}

TEST(Format, FillsPlaceholdersAndRefusesMalformedOnes) {
    EXPECT_EQ(Format("{{{1}}} {0,3}|{0,-3:00}|{2}", 7, "é", true), "{é}   7|07 |True");
    for (const char* bad : {"{1}", "{0", "0}", "{}", "{-1}", "{0,99999999}", "{0:F99999999}"})
        EXPECT_THROW(Format(bad, 1), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace Engine
