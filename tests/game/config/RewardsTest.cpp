/*
 * Tests how costs, reward items and ranked reward tables are read, written and looked up. Records
 * are built from JSON by the game's own serialiser and mostly checked by writing them back, so key
 * names, key order and enum names are covered along with the values. The ranked tables are then
 * asked for the tier of a rank or score, for the text of a tier's ranks and for the bundle it
 * pays.
 */
#include "engine/core/Json.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/config/rewards/RankedRewardsDefinition.h"
#include "tests/support/model/ModelTest.h"

namespace Brim {
namespace {

using namespace Engine;
using Rewards = Tests::GameDataTest;

template <class T>
T Read(std::string_view json) {
    return KW::DictSerialiser::GenericRead<T>(KW::DictReader(json).GetHashtable());
}

// Gives the record as text, so a test also fixes which keys are written and in what order.
std::string Written(const auto& record) { return Json::Write(KW::DictSerialiser::GenericWrite(record)); }

TEST(ResourceCollections, MergeOnlyWhenAdding) {
    auto cost = Read<ResourceCollection>(R"({"gems": 20, "cash": 500})");
    // The factor applies to what is added: cash becomes 500 + 3 * 100 = 800, and xp, which was not
    // there, is appended as -3.
    cost.AddResources(Read<ResourceCollection>(R"({"cash": 100, "xp": -1})"), 3);
    EXPECT_EQ(Written(cost), R"({"gems":20,"cash":800,"xp":-3})");
    // Setting does not merge with the amount already there. Reading still finds the earlier 20,
    // while the negated collection is written with the later amount, as -5.
    cost.SetResource(eResourceType::gems, 5);
    EXPECT_EQ(cost.GetResourceAmount(eResourceType::gems), 20);
    // Source and target are the same object, which the copy has to cope with.
    cost.CopyNegative(cost);
    EXPECT_EQ(Written(cost), R"({"gems":-5,"cash":-800,"xp":3})");
    // Resource names are matched with their case.
    EXPECT_THROW(Read<ResourceCollection>(R"({"Cash": 1})"), ConversionError);
}

TEST(ResourceCollections, ANumberReadsOnlyAsAMemberOfTheEnum) {
    EXPECT_EQ(Written(Read<ResourceCollection>(R"({"2": 7})")), R"({"gems":7})");
    // One key that is no member of the enum rejects the whole collection, even beside a good one.
    EXPECT_THROW(Read<ResourceCollection>(R"({"gems": 1, "99": 1})"), ConversionError);
}

TEST_F(Rewards, ItemsKeepOnlyTheKeysOfTheirType) {
    // All four items are read from the same fields; the type alone decides which of them are
    // written back. For xp the resource type is written as NUM, whatever was read.
    for (auto [type, keys] : {std::pair{"resource", R"("resource_type":"cash","num":2,)"},
                              {"pack", R"("num":2,)"},
                              {"xp", R"("resource_type":"NUM","num":2,)"},
                              {"player", ""}}) {
        const auto item = Read<RewardsDefinition::Item>(
            fmt::format(R"({{"type": "{}", "resource_type": "cash", "num": 2, "id": "x"}})", type));
        EXPECT_EQ(Written(item), fmt::format(R"({{"type":"{}",{}"id":"x"}})", type, keys));
    }
}

TEST_F(Rewards, RanksAndScoresReachTheirBestTier) {
    const auto ranks = Read<RankedRewardsDefinition>(R"({"tiers": [{"rank": 0}, {"rank": 2}, {"rank": 9}]})");
    // A tier's rank is the last rank it covers, so the first tier that reaches far enough wins: 1
    // and 2 go to tier 1, and 5 goes to the tier that ends at 9. Rank 10 is past the table and
    // gets -1.
    for (auto [rank, tier] : {std::pair{0, 0}, {1, 1}, {2, 1}, {5, 2}, {10, -1}})
        EXPECT_EQ(ranks.GetRewardTier(rank, 1, true), tier) << rank;
    EXPECT_EQ(ranks.GetRewardTier(0, 0, true), -1);

    const auto scores = Read<RankedRewardsDefinition>(
        R"({"tiers": [{"type": "SCORE_THRESHOLD", "score": 300}, {"type": "SCORE_THRESHOLD", "score": 200}]})");
    // A score threshold is a lower bound: 250 misses 300 but reaches 200. The rank of 99 plays no
    // part.
    for (auto [score, tier] : {std::pair{300, 0}, {250, 1}, {50, -1}})
        EXPECT_EQ(scores.GetRewardTier(99, score, false), tier) << score;
    // A table without tiers answers 0 and not -1, so the result is not proof that a tier exists at
    // that index.
    EXPECT_EQ(RankedRewardsDefinition().GetRewardTier(5, 5, false), 0);
}

TEST_F(Rewards, TiersShowTheirRanksAndFindTheirBundles) {
    const auto object = SceneObject::Create("Tier");
    object->AddComponent<KW::Frontend::LocalizationInit>();
    const auto dd = object->AddComponent<KW::Frontend::UIDataDictionary>();
    const auto table = Read<RankedRewardsDefinition>(R"({"tiers": [{"rank": 0, "rewards_id": "small_cash"},
        {"rank": 2, "rewards_id": "small_cash", "items": [{"type": "pack", "id": "odd"}]}, {"rank": 3, "rewards_id": "?"}]})");
    // Stored ranks count from 0 and shown ranks from 1. A tier begins right after the one before
    // it: the second covers the stored ranks 1 and 2, shown as "Ranks 2-3".
    for (auto [tier, text] : {std::pair{0, "Rank 1"}, {1, "Ranks 2-3"}, {2, "Rank 4"}}) {
        table.m_tiers[tier].WriteToDataDictionary(*dd);
        EXPECT_EQ(dd->GetVariable("rank_string"), Value(text));
    }
    EXPECT_EQ(table.GetTopReward().GetShortDescription(), "Cash x 250");
    // The tier names a bundle and also lists items of its own; its own items win.
    EXPECT_EQ(table.m_tiers[1].GetRewardsDefinition()->m_items.at(0).GetShortDescription(), "Free Pack");
    EXPECT_FALSE(table.m_tiers[2].GetRewardsDefinition());
}

}  // namespace
}  // namespace Brim
