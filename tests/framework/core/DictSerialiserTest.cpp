/*
 * Turns JSON into values and back through DictReader and DictWriter, both of which are handed to
 * the same Serialise routine of a type. ReadAs and Written keep the value under the key "v", so
 * most expectations compare plain JSON text. Input of the wrong kind ends in one of three ways,
 * depending on the type: a ConversionError, a logged report, or a silent default. The later tests
 * move readers and writers up and down the tree, where each Push needs its Pop.
 */
#include "framework/core/DictSerialiser.h"

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "framework/core/values/BitField.h"
#include "framework/core/values/ConversionUtils.h"
#include "framework/core/values/SerialisableStringDictionary.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using Engine::ConversionError;
using Engine::Ref;
using Texts = std::vector<std::string>;

ENGINE_ENUM(eTier, BRONZE, SILVER, GOLD);

struct Reward {
    void Serialise(DictSerialiser& s) {
        s.Serialise("id", id);
        s.Serialise("count", count);
    }
    bool operator==(const Reward&) const = default;

    std::string id;
    int count = 1;
};

struct SharedReward : Engine::Object, Reward {};

// Has a field for each kind of value that the serialiser handles. The order of the calls in
// Serialise is the order of the keys in the written text, so a call that moves also changes the
// JSON that the round trip expects. It must stay an aggregate, because a test fills it with
// designated initialisers, which must follow the order of the fields.
struct Offer {
    void Serialise(DictSerialiser& s) {
        s.Serialise("big", big);
        s.Serialise("bigs", bigs);
        s.Serialise("flags", flags);
        s.Serialise("tier", tier);
        s.Serialise("tiers", tiers);
        s.Serialise("tint", tint);
        s.Serialise("turn", turn);
        s.Serialise("main", main);
        s.Serialise("bonus", bonus);
        s.Serialise("limit", limit);
        s.Serialise("extras", extras);
        s.Serialise("grid", grid);
        s.Serialise("by_name", byName);
        s.Serialise("by_tier", byTier);
        s.Serialise("raw", raw);
        // The JSON nests "rate" under "group" while the value lives directly in Offer, so the
        // callback needs its capture by reference.
        s.Serialise("group", [&](DictSerialiser& group) { group.Serialise("rate", rate); });
        s.SerialiseList("path", path, SerialiseUtils::ReadVector3, SerialiseUtils::WriteVector3);
    }

    std::int64_t big = 0;
    std::vector<std::int64_t> bigs;
    std::vector<bool> flags;
    eTier tier = eTier::BRONZE;
    std::vector<eTier> tiers;
    Engine::Color tint;
    Engine::Quaternion turn;
    Reward main;
    Ref<SharedReward> bonus = Engine::Make<SharedReward>();
    std::optional<int> limit;
    std::vector<Ref<SharedReward>> extras;
    std::vector<std::vector<float>> grid;
    tsl::ordered_map<std::string, Reward> byName;
    std::map<eTier, int> byTier;
    Engine::Dictionary raw;
    float rate = 0;
    std::vector<Engine::Vector3> path;
};

DictReader Holding(const std::string& json) { return DictReader("{\"v\":" + json + "}"); }

// `before` is the value that the read starts from. Passing something other than the default shows
// whether a read keeps, clears or replaces it.
template <class T>
T ReadAs(const std::string& json, T before = T()) {
    return Holding(json).Read("v", before);
}

template <class T>
std::string Written(const T& value) {
    DictWriter writer;
    writer.Serialise("v", value);
    // Takes the subtree under "v" alone, so the text has no wrapper and can be compared with what
    // ReadAs was given.
    return Engine::Json::Write(writer.GetValue("v"));
}

using DictSerialiserTest = Tests::FrameworkTest;

TEST_F(DictSerialiserTest, OneRoutineReadsAndWritesEveryKindOfField) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through floating point
    // would show as a changed last digit. A single 64-bit number is written as a string, but one
    // in a list as a number. "z" stands before "a" to show that by_name keeps the order of
    // insertion, and a limit of 0 must not be taken for no limit.
    const std::string json =
        R"({"big":"-9007199254740993","bigs":[9007199254740993],"flags":[true,false],"tier":"GOLD","tiers":["SILVER"],)"
        R"("tint":[1,0.5,0,1],"turn":[0.1,0.2,0.3,0.4],"main":{"id":"a","count":2},"bonus":{"id":"b","count":3},)"
        R"("limit":0,"extras":[{"id":"c","count":4}],"grid":[[0.00001],[]],)"
        R"("by_name":{"z":{"id":"d","count":5},"a":{"id":"e","count":6}},"by_tier":{"SILVER":7},"raw":{"k":[null]},)"
        R"("group":{"rate":0.25},"path":[{"x":1,"y":2,"z":3}]})";
    const auto offer = ReadAs<Offer>(json);
    EXPECT_EQ(offer.turn.w, 0.4f);
    EXPECT_EQ(Written(offer), json);

    // GenericWrite gives a tree in memory, which the reader walks without any JSON text in
    // between.
    DictReader inMemory(DictSerialiser::GenericWrite(offer));
    Offer copy;
    copy.Serialise(inMemory);
    EXPECT_EQ(Written(copy), json);
}

TEST_F(DictSerialiserTest, ReadsFieldsWhateverTheOrderOfTheirKeys) {
    const std::string written =
        R"({"big":"5","tier":"GOLD","tint":[1,0.5,0,1],"main":{"id":"a","count":2},"limit":3,"raw":{"k":1},)"
        R"("group":{"rate":0.25}})";
    const Offer expected = ReadAs<Offer>(written);
    // The second text also holds the unknown keys x, y and z, which must be passed over. Comparing
    // through Written works because it puts the keys in one fixed order, whatever order they were
    // read in.
    for (const std::string& json :
         Texts{R"({"group":{"rate":0.25},"raw":{"k":1},"limit":3,"main":{"count":2,"id":"a"},"tint":[1,0.5,0,1],)"
               R"("tier":"GOLD","big":"5"})",
               R"({"limit":3,"x":0,"big":"5","group":{"rate":0.25},"tier":"GOLD","raw":{"k":1},"y":1,)"
               R"("main":{"z":0,"id":"a","count":2},"tint":[1,0.5,0,1]})"}) {
        EXPECT_EQ(Written(ReadAs<Offer>(json)), Written(expected)) << json;
    }
}

TEST_F(DictSerialiserTest, MissingKeysAndUnreadableTextChangeNothing) {
    // A text that breaks off gives nothing at all, not even the limit it had already spelled out.
    // The 100,000 open brackets would exhaust the stack of a parser that recursed without a limit
    // on depth.
    for (const std::string& json : Texts{"{}", "[1]", "5", "{\"limit\":1", std::string(100'000, '[')}) {
        Offer offer{.big = 3, .bigs = {4}, .byTier = {{eTier::GOLD, 5}}};
        const std::string before = Written(offer);
        DictReader reader(json);
        offer.Serialise(reader);
        EXPECT_EQ(Written(offer), before);
        EXPECT_FALSE(offer.limit);
    }
}

TEST_F(DictSerialiserTest, ConvertsBetweenKindsOfScalar) {
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. A null gives 0 and not the
    // 99 passed in, since the key is present.
    for (auto [json, expected] :
         {std::pair{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"null", 0}, {"true", 1}, {"\" +7 \"", 7}})
        EXPECT_EQ(ReadAs<int>(json, 99), expected) << json;
    // 2147483648 is one more than an int holds. The text "1.5" fails although a bare fraction
    // would be rounded, because text must spell a whole number.
    for (const char* json : {"2147483648", "1e30", "\"1.5\"", "[]", "{}"})
        EXPECT_THROW(ReadAs<int>(json), ConversionError) << json;
    EXPECT_EQ(ReadAs<unsigned>("2147483648"), 2147483648u);
    EXPECT_THROW(ReadAs<unsigned>("-1"), ConversionError);
    EXPECT_EQ(ReadAs<double>("1e-05"), 1e-5);
    EXPECT_TRUE(ReadAs<bool>("2") && ReadAs<bool>("\"TRUE\""));
    // Elements past those needed are ignored, even when they are no numbers; too few are an error.
    EXPECT_EQ(ReadAs<Engine::Vector2>("[1,2,\"extra\"]"), Engine::Vector2(1, 2));
    for (const char* json : {"[1,2]", "null"}) EXPECT_THROW(ReadAs<Engine::Vector3>(json), ConversionError) << json;
}

TEST_F(DictSerialiserTest, ReportsValuesOfTheWrongKind) {
    EXPECT_EQ(ReadAs<std::optional<std::string>>("null", "old"), std::nullopt);
    // A number is not turned into text here: the string is emptied and reported, and "old" is
    // lost. A Reward given null is reported too but keeps its old contents.
    EXPECT_EQ(ReadAs<std::string>("5", "old"), "");
    EXPECT_EQ(TakeAssertions("v is not a string"), 1);

    EXPECT_EQ(ReadAs<Reward>("null", {"old", 8}), (Reward{"old", 8}));
    EXPECT_EQ(TakeAssertions("v is not a Dictionary<string, object>"), 1);

    EXPECT_THROW(ReadAs<Texts>("{}"), ConversionError);
    EXPECT_EQ(TakeAssertions("v is not an array"), 1);

    // Names of enum values are case-sensitive. A single unknown name is logged and leaves the old
    // value, while in a list it throws. Text that holds a number is trimmed and taken as the
    // value, so " 2 " is GOLD.
    EXPECT_EQ(ReadAs("\"gold\"", eTier::SILVER), eTier::SILVER);
    EXPECT_EQ(TakeErrors("gold"), 1);
    EXPECT_EQ(ReadAs<eTier>("\" 2 \""), eTier::GOLD);
    EXPECT_THROW(ReadAs<std::vector<eTier>>("[\"gold\"]"), ConversionError);

    EXPECT_TRUE((ReadAs<std::map<std::string, int>>("5", {{"old", 1}}).empty()));
}

TEST_F(DictSerialiserTest, NullElementsTakeTheirDefaults) {
    // Inside a list, unlike for a single string, numbers and booleans do become text. The old list
    // is replaced, not added to.
    EXPECT_EQ(ReadAs<Texts>(R"(["a",null,1.5,true])", {"old"}), (Texts{"a", "", "1.5", "True"}));
    // A plain read makes a new object for a null element, whose count is then the default 1.
    // SerialiseArray below keeps the null pointer instead, and such an array can't be written
    // again.
    EXPECT_EQ(ReadAs<std::vector<Ref<SharedReward>>>("[null]").at(0)->count, 1);

    std::vector<Ref<SharedReward>> array;
    Holding("[null,{}]").SerialiseArray("v", array);
    EXPECT_TRUE(!array.at(0) && array.at(1));
    EXPECT_THROW(Written(array), Engine::NullReference);
}

TEST_F(DictSerialiserTest, StoresListsKeyedById) {
    std::vector<Reward> rewards{{"b", 2}, {"a", 3}};
    DictWriter writer;
    writer.SerialiseAsDict("v", "id", rewards);
    EXPECT_EQ(writer.ToJSON(), R"({"v":{"b":{"id":"b","count":2},"a":{"id":"a","count":3}}})");

    // This entry has no "id" of its own. The overload that takes a field name leaves the id empty
    // and loses the key "x"; the one that takes a getter and a setter hands the key to the setter,
    // which restores it.
    DictReader reader = Holding(R"({"x":{"count":4}})");
    reader.SerialiseAsDict("v", "id", rewards);
    EXPECT_EQ(rewards, (std::vector<Reward>{{"", 4}}));
    reader.SerialiseAsDict(
        "v", rewards, [](const Reward& reward) { return reward.id; },
        [](Reward& reward, const std::string& id) { reward.id = id; });
    EXPECT_EQ(rewards, (std::vector<Reward>{{"x", 4}}));

    // Two rewards now share the id "x". They can't both be stored under one key, so writing throws
    // instead of dropping one.
    rewards.push_back({"x", 5});
    EXPECT_THROW(writer.SerialiseAsDict("v", "id", rewards), std::invalid_argument);
}

TEST_F(DictSerialiserTest, WalksRawTreesAndComesBackOut) {
    DictReader reader(R"({"list":[{"n":1},null,{"n":3}],"map":{"a":{"n":4},"b":5},"tiers":{"GOLD":6,"1":7},"n":9})");
    std::vector<int> seen;
    reader.IterateArray("list",
                        [&](int index, DictReader* item) { seen.push_back(item ? item->Read<int>("n") : -index); });
    // During the callback the reader itself stands inside the entry, so Read takes its "n" from
    // there. Entry "b" is a plain number without keys and gives 0; it doesn't fall back to the
    // outer 9.
    EXPECT_TRUE(reader.IterateHashtable("map", [&](const std::string&) { seen.push_back(reader.Read<int>("n")); }));
    reader.IterateHashtable<eTier, int>("tiers",
                                        [&](eTier tier, int n) { seen.push_back(static_cast<int>(tier) * 10 + n); });
    // From the list come 1, then -1 for the null at index 1, then 3. The map gives 4 and 0. The
    // tiers give 2 * 10 + 6 for GOLD and 1 * 10 + 7 for the key "1", which is read as a tier by
    // its number.
    EXPECT_EQ(seen, (std::vector{1, -1, 3, 4, 0, 26, 17}));

    // Pushing onto a number works, but that level has no keys and still needs its Pop.
    EXPECT_TRUE(reader.Push("n"));
    EXPECT_FALSE(reader.HasKey("n"));
    reader.Pop();
    // The exception leaves from inside "map". The reader must step back out as it passes, or the
    // next line would look for "n" in the wrong place.
    EXPECT_THROW(reader.Serialise("map", [](DictSerialiser&) { throw ConversionError("stop"); }), ConversionError);
    EXPECT_EQ(reader.Read<int>("n"), 9);
    // This Pop has no Push to match it and takes away the root, after which a lookup throws.
    reader.Pop();
    EXPECT_THROW(reader.HasKey("n"), std::runtime_error);
}

TEST_F(DictSerialiserTest, AWriterAddsComputedValuesToTheCallersTree) {
    const Engine::Dictionary tree{{"old", 1}};
    // The writer shares the contents of the Dictionary it is given, so `tree` gains the new
    // entries although it is const here.
    DictWriter writer(tree);
    writer.Serialise("text", "hi");
    writer.Serialise("long", std::int64_t{5});
    writer.Serialise("absent", std::optional<std::string>());
    // "old" held the number 1. Pushing it puts an empty dictionary in place of the number, and
    // ToJSON then shows that level alone until the Pop.
    writer.Push("old");
    writer.Serialise("on", true);
    EXPECT_EQ(writer.ToJSON(), R"({"on":true})");
    writer.Pop();
    EXPECT_EQ(Engine::Json::Write(tree), R"({"old":{"on":true},"text":"hi","long":"5","absent":""})");
}

TEST_F(DictSerialiserTest, BitFieldsAreBytesWithTheFirstBitOnTop) {
    BitField bits;
    EXPECT_EQ(Written(bits), "[0]");
    bits.Set(0, true);
    // Bit 9 is the second bit of the second byte. Bits count from the top, so it is worth 64, as
    // bit 0 is worth 128 in the first byte.
    bits.Set(9, true);
    EXPECT_EQ(Written(bits), "[128,64]");

    // Reading one byte shrinks the field to 8 bits; Count is the number of bits held, not of those
    // set. The 1 is the lowest bit of the byte and so bit 7, and bit 9, now past the end, reads as
    // false.
    bits = ReadAs("[1]", bits);
    EXPECT_EQ(bits.Count(), 8);
    EXPECT_TRUE(bits.Get(7) && !bits.Get(0) && !bits.Get(9));
    EXPECT_THROW(ReadAs<BitField>("[256]"), ConversionError);
}

TEST_F(DictSerialiserTest, LinearCurvesGetTheirTangentsFromTheirValues) {
    Engine::Curve curve;
    // Each key is a time. The slope is (2 - 0) / (1 - 0) = 2 up to time 1 and 0 from there to 2.5,
    // so the middle key has 2 on its way in and 0 on its way out. The last two numbers of a key
    // are a third on a side with a neighbour and 0 on a side without.
    Holding(R"({"0":0,"1":"2","2.5":2})").Serialise("v", curve, true);
    DictWriter writer;
    writer.Serialise("v", curve, false);
    EXPECT_EQ(writer.ToJSON(),
              R"({"v":{"0":[0,2,2,0,0.33333334],"1":[2,2,0,0.33333334,0.33333334],"2.5":[2,0,0,0.33333334,0]}})");

    Engine::Curve copy;
    DictReader(writer.ToJSON()).Serialise("v", copy, false);
    // Two numbers are too few for a key. The read throws before it touches `copy`, which the next
    // line relies on.
    EXPECT_THROW(Holding(R"({"0":[1,2]})").Serialise("v", copy, false), ConversionError);
    EXPECT_EQ(copy, curve);
}

TEST_F(DictSerialiserTest, StringDictionariesOnlyRead) {
    const auto settings = ReadAs<SerialisableStringDictionary>(R"({"a":"x","b":2})");
    EXPECT_EQ(settings.m_dictionary.at("b"), "2");
    EXPECT_EQ(Written(settings), "{}");
    EXPECT_EQ(TakeAssertions("runtime data"), 1);
    EXPECT_EQ(TakeErrors("not in the editor"), 1);
}

}  // namespace
}  // namespace KW
