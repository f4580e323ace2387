/*
 * Checks Value, which holds one of many kinds, together with the lists and dictionaries inside it
 * and the functions that format it. Collections are shared when they are copied, so a change made
 * through one name shows through the others until DeepCopy separates them. This is also why
 * dictionaries declared const can be changed here with Set and Remove. The dictionary tests cover
 * lookup by the bytes of a key and the order of entries, and the last tests cover number layouts
 * and placeholders.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include "engine/core/Curve.h"
#include "engine/core/Format.h"

namespace Engine {
namespace {

TEST(Value, SharesCollectionsUntilDeepCopied) {
    const Dictionary inner{{"n", 1}};
    const Value tree = List{inner, "text"};
    const Value copy = tree.DeepCopy();
    EXPECT_EQ(copy, tree);

    // Changes the dictionary that the tree also holds, but not the deep copy. The 2.0 set here
    // equals the Value(2) below, so numbers compare across kinds.
    inner.Set("n", 2.0);
    EXPECT_EQ(tree.AsList().At(0).AsDictionary().At("n"), Value(2));
    EXPECT_NE(copy, tree);
}

TEST(Value, DeepCopiesEveryLevelAndKeepsTheOrderOfKeys) {
    const Dictionary deepest{{"n", 1}};
    // Reached twice from the tree below, directly under "z" and again inside "k", so the copy has
    // to be separate along both paths.
    const List middle{deepest, Dictionary{{"m", List{1, 2}}}};
    const Dictionary tree{{"z", middle}, {"a", "text"}, {"k", Dictionary{{"list", middle}}}};
    const Value copy = Value(tree).DeepCopy();
    ASSERT_EQ(copy, Value(tree));
    std::vector<std::string> keys;
    for (const auto& [key, value] : copy.AsDictionary()) keys.push_back(key);
    // Keys come back in the order in which they were given, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "k"}));

    // Both changes come after the copy and lie several levels down, where a copy of the upper
    // levels alone would still share them.
    deepest.Set("n", 2);
    middle.At(1).AsDictionary().At("m").AsList().Add(3);
    const Value& copied = copy.AsDictionary().At("k").AsDictionary().At("list").AsList().At(0);
    EXPECT_EQ(copied.AsDictionary().At("n"), Value(1));
    EXPECT_EQ(copy.AsDictionary().At("z").AsList().At(1).AsDictionary().At("m"), Value(List{1, 2}));
}

TEST(Value, CanBeAssignedAPartOfItself) {
    Value tree = Dictionary{{"child", List{std::string(100, 'x')}}};
    // The new value lives inside the old one, so it must be taken before the old contents are
    // released. The next line does the same with a move.
    tree = tree.AsDictionary().At("child");
    tree = std::move(tree.AsList().At(0));
    EXPECT_EQ(tree.AsText(), std::string(100, 'x'));
}

TEST(Value, OwnsARefButNotAHandle) {
    Value owner = Make<Object>();
    // Made from the owner's reference without owning the object, so it compares equal to the owner
    // while the object lives.
    const Value watcher = owner.AsHandle<Object>();
    EXPECT_EQ(watcher, owner);
    EXPECT_FALSE(watcher.IsNull());
    // Replaces the only reference, which ends the object and leaves the watcher null.
    owner = 5;
    EXPECT_TRUE(watcher.IsNull());
}

TEST(Value, MovesEveryKindWhole) {
    const Ref<Object> object = Make<Object>();
    // One value of each sort, with a short and a long string and an integer too large for a double
    // to hold exactly. The object stays referenced here, so the handle at the end remains valid.
    const std::vector<Value> kinds{nullptr,
                                   true,
                                   std::uint8_t{7},
                                   -5,
                                   4000000000u,
                                   std::int64_t{-9007199254740993},
                                   2.5f,
                                   -1e300,
                                   std::string(3, 's'),
                                   std::string(100, 'l'),
                                   List{1, "x"},
                                   Dictionary{{"k", 2}},
                                   eWrapMode::PingPong,
                                   Vector2(1, 2),
                                   Vector3(1, 2, 3),
                                   Vector4(1, 2, 3, 4),
                                   Quaternion(1, 0, 0, 0),
                                   Color(1, 0, 0.5f, 1),
                                   Rect{1, 2, 3, 4},
                                   object,
                                   Value(object).AsHandle<Object>()};
    // Growing the list moves every value it holds, each time to a new place.
    std::vector<Value> moved;
    for (const Value& kind : kinds) {
        // Moves from a copy, so that kinds stays intact for the comparison below.
        Value copy = kind;
        moved.push_back(std::move(copy));
        // A value that was moved from is null, whatever it held.
        EXPECT_TRUE(copy.IsNull()) << kind.ToString();
    }
    ASSERT_EQ(moved.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(moved[i].Kind(), kinds[i].Kind()) << i;
        EXPECT_EQ(moved[i], kinds[i]) << i;
        EXPECT_EQ(moved[i].ToString(), kinds[i].ToString()) << i;
    }
    Value assigned = std::move(moved.back());
    // Index 9 is the long string. It replaces a handle, so the assignment also changes the kind.
    assigned = std::move(moved[9]);
    EXPECT_EQ(assigned.AsText(), std::string(100, 'l'));
}

TEST(Dictionary, FindsKeysOfEveryLengthWhateverSurroundsThem) {
    // Each key is looked up through a copy with other bytes on both sides, so that a lookup that read beyond the
    // key's own bytes would miss.
    const Dictionary dictionary;
    std::vector<std::string> keys;
    for (size_t length = 0; length <= 40; ++length) {
        // Puts the differing byte at the start, in the middle and at the end. For the shortest
        // lengths these places coincide, so some keys are set more than once.
        for (const size_t changed : {size_t{0}, length / 2, length > 0 ? length - 1 : 0}) {
            std::string key(length, 'k');
            if (length > 0) key[changed] = 'x';
            keys.push_back(key);
            // Stores the key's place in keys, counted from 1, so the lookup below can be traced
            // back to its text.
            dictionary.Set(key, static_cast<int>(keys.size()));
        }
    }
    for (const std::string& key : keys) {
        const std::string surrounded = "[[" + key + "]]]]]]]]]]";
        // The view has no terminator after the key, only more brackets, so its length alone marks
        // the end.
        const Value* found = dictionary.Find(std::string_view(surrounded).substr(2, key.size()));
        ASSERT_NE(found, nullptr) << key;
        // A key met again keeps the value last set for it.
        EXPECT_EQ(keys[found->ToInt() - 1], key);
    }
    // Every stored key that is not empty contains an x, so a key of k alone must not be found.
    EXPECT_FALSE(dictionary.Has("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"));
    EXPECT_FALSE(dictionary.Has("kkkkkkkkkkkkkkkk"));
}

TEST(Dictionary, FindsEachKeyWhicheverDictionaryItWasLastFoundIn) {
    // The same texts, and texts that begin where they do, looked for in turn in dictionaries of other layouts and
    // in one that changes between the lookups.
    const std::string_view text = "abc";
    // These views point into one text, and a and ab even begin at the same address, so neither the
    // address nor the first letter is enough to tell them apart.
    const std::string_view a = text.substr(0, 1), ab = text.substr(0, 2), b = text.substr(1, 1), c = text.substr(2);
    const Dictionary first{{"a", 1}, {"ab", 2}, {"b", 3}, {"c", 4}};
    const Dictionary second{{"c", 40}, {"b", 30}, {"a", 10}};
    const Dictionary changing{{"b", 300}, {"ab", 200}};
    const auto valueOf = [](const Dictionary& dictionary, std::string_view key) {
        const Value* found = dictionary.Find(key);
        // Stands for a missing key, since no entry here has the value 0.
        return found ? found->ToInt() : 0;
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto [key, inFirst, inSecond] : {std::tuple{a, 1, 10}, {ab, 2, 0}, {b, 3, 30}, {c, 4, 40}}) {
            EXPECT_EQ(valueOf(first, key), inFirst) << key;
            EXPECT_EQ(valueOf(second, key), inSecond) << key;
            // Asks the first dictionary again after the second was searched for the same key,
            // which sits at another place there.
            EXPECT_EQ(valueOf(first, key), inFirst) << key;
        }
        EXPECT_EQ(valueOf(changing, b), round == 0 ? 300 : 0);
        EXPECT_EQ(valueOf(changing, ab), 200);
        // Removing b puts ab first in the order, and the lookup after it must still find 200. In
        // the second round b is already gone and c is only replaced.
        changing.Remove("b");
        changing.Set("c", 400);
        EXPECT_EQ(valueOf(changing, ab), 200);
        EXPECT_EQ(valueOf(changing, c), 400);
    }
}

TEST(Dictionary, KeepsOrderThroughRemovalAndReplacement) {
    const Dictionary dictionary{{"c", 1}, {"b", 2}, {"a", 3}};
    dictionary.Remove("c");
    // A key that was removed and set again goes to the end, while replacing b keeps its place: b,
    // a, c.
    dictionary.Set("c", 4);
    dictionary.Set("b", 5);
    EXPECT_EQ(Value(dictionary).ToString(), R"({"b":5,"a":3,"c":4})");
}

TEST(Format, LaysOutNumbers) {
    // Each row is a value, a format and the expected text. 2.675 gives 2.68 although the nearest
    // double lies slightly below it, and 2.5 rounds up to 3. A negative number that rounds to zero
    // loses its sign, and text ignores a number format.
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
    // Doubled braces print one brace, so the first part gives é in braces. A width of 3 pads 7 on
    // the left, and -3 pads 07 on the right after it has been formatted.
    EXPECT_EQ(Format("{{{1}}} {0,3}|{0,-3:00}|{2}", 7, "é", true), "{é}   7|07 |True");
    // Only one argument is passed, so {1} is out of range. Excessive widths and precisions are
    // refused like broken braces.
    for (const char* bad : {"{1}", "{0", "0}", "{}", "{-1}", "{0,99999999}", "{0:F99999999}"})
        EXPECT_THROW(Format(bad, 1), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace Engine
