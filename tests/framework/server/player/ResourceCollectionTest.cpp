/*
 * Checks an ordered list of typed amounts: how it is read from and written to JSON, how amounts
 * are set, added and removed, and how lists are copied. Read and Written wrap the one Serialise
 * method, which works in either direction depending on whether it is given a reader or a writer.
 * The same type may stand in the list more than once, and much of what is checked follows from
 * that.
 */
#include "framework/server/ResourceCollection.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

namespace KW::Server {
namespace {

ENGINE_ENUM(eCoin, copper, silver, gold);

using Coins = ResourceCollection<eCoin>;
using Items = std::vector<Coins::Item>;
using enum eCoin;

Coins Read(std::string_view json, Coins into = {}) {
    DictReader reader(json);
    into.Serialise(reader);
    return into;
}

Engine::Dictionary Written(Coins coins) {
    DictWriter writer;
    coins.Serialise(writer);
    return Engine::Json::Parse(writer.ToJSON())->AsDictionary();
}

TEST(ResourceCollections, ReadInThePayloadsOrderInPlaceOfWhatTheyHeld) {
    EXPECT_EQ(Read(R"({"gold": 20, "copper": 500})", Coins{{{silver, 7}}}).m_items, (Items{{gold, 20}, {copper, 500}}));
    EXPECT_EQ(Read(R"({"1": 3})").m_items, (Items{{silver, 3}})) << "a number names the member of that value";
    EXPECT_TRUE(Read("{}", Coins{{{silver, 7}}}).m_items.empty());

    // A name that is no coin stops the reading there, and the caller hears of it.
    Coins partial;
    DictReader reader(R"({"gold": 1, "tin": 2, "copper": 3})");
    EXPECT_THROW(partial.Serialise(reader), Engine::ConversionError);
    // Gold was read before the unknown name and stays, while copper after it is not reached: a
    // failed read leaves a partial list.
    EXPECT_EQ(partial.m_items, (Items{{gold, 1}}));
    DictReader outOfRange(R"({"7": 1})");
    EXPECT_THROW(partial.Serialise(outOfRange), Engine::ConversionError) << "no member has that value";
}

TEST(ResourceCollections, SetAppendsWhileAddMergesIntoTheFirstItemOfAType) {
    Coins set;
    set.SetResource(copper, 5);
    set.SetResource(copper, 9);
    EXPECT_EQ(set.m_items.size(), 2u);
    EXPECT_EQ(set.GetResourceAmount(copper), 5) << "the first item answers";
    const Engine::Dictionary written = Written(set);
    EXPECT_EQ(written.Count(), 1);
    EXPECT_EQ(written.Get("copper").ToInt(), 9) << "the later item is written over the earlier";

    // Only the first copper item grows, 5 + 1 = 6; the second keeps its 9.
    set.AddResource(copper, 1);
    EXPECT_EQ(set.m_items, (Items{{copper, 6}, {copper, 9}}));

    Coins debt;
    // An item of -3 counts as present, but not as an amount.
    debt.AddResource(gold, -3);
    EXPECT_TRUE(debt.HasResource(gold));
    EXPECT_FALSE(debt.HasAnyAmount());
    EXPECT_EQ(debt.GetResourceAmount(silver), 0);

    const Coins price{{{copper, 100}, {gold, 2}}};
    Coins total;
    total.AddResources(price, 3);
    total.RemoveResources(price);
    // Copper is 100 * 3 - 100 = 200 and gold 2 * 3 - 2 = 4.
    EXPECT_EQ(total.m_items, (Items{{copper, 200}, {gold, 4}}));
    EXPECT_TRUE(Written(Coins()).IsEmpty());
}

TEST(ResourceCollections, CopiesShareNothingWithTheirSource) {
    const Coins source{{{copper, 100}, {copper, 1}}};
    Coins copy{{{gold, 1}}};
    copy.Copy(source);
    EXPECT_EQ(copy.m_items, source.m_items) << "duplicates are copied as they are";
    copy.AddResource(copper, 5);
    EXPECT_EQ(source.GetResourceAmount(copper), 100);

    Coins negative;
    negative.CopyNegative(source);
    EXPECT_EQ(negative.m_items, (Items{{copper, -100}, {copper, -1}}));
}

}  // namespace
}  // namespace KW::Server
