/*
 * Checks how reward JSON becomes a RewardsDefinition, first from the items array alone and then
 * with rewards written directly beside it. Both tests go through one helper, which parses the text
 * and picks the parser by a flag. They then compare the resulting list by size, order and content.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/ui/modes/crates/CrateRewards.h"

namespace Brim {
namespace {

using Item = RewardsDefinition::Item;

RewardsDefinition Parse(const std::string& json, bool withDirectRewards = false) {
    const Engine::Value rewards = Engine::Json::Parse(json).value();
    return withDirectRewards ? CrateRewards::ParseWithDirectRewards(rewards) : CrateRewards::Parse(rewards);
}

TEST(CrateRewards, ReadsItemsSpeltAsTheGameSpellsThemAndSkipsTheRest) {
    // Four of the eight entries survive. A capitalised or misspelt type, no type and a bare string
    // are dropped. A missing num counts as 1, the number 42 becomes the id "42", and numeric
    // strings are read as enum values and amounts.
    const RewardsDefinition parsed = Parse(R"({"items": [
        {"type": "resource", "resource_type": "gems"},
        {"type": "Resource", "resource_type": "gems", "num": 5},
        {"type": "resourse", "num": 5},
        {"num": 5},
        "resource",
        {"type": "player", "id": 42},
        {"type": "0", "resource_type": "2", "num": "7"},
        {"type": "resource", "resource_type": "diamonds", "num": 3}]})");
    ASSERT_EQ(parsed.m_items.size(), 4u);
    EXPECT_EQ(parsed.m_items[0],
              (Item{.m_type = Item::eType::resource, .m_resourceType = eResourceType::gems, .m_num = 1}));
    EXPECT_EQ(parsed.m_items[1], (Item{.m_type = Item::eType::player, .m_num = 1, .m_id = "42"}));
    EXPECT_EQ(parsed.m_items[2],
              (Item{.m_type = Item::eType::resource, .m_resourceType = eResourceType::gems, .m_num = 7}));
    // An unknown resource name keeps its item and marks the resource as NUM.
    EXPECT_EQ(parsed.m_items[3].m_resourceType, eResourceType::NUM);
}

TEST(CrateRewards, AFreeCratesDirectFormsComeAfterItsItems) {
    for (const char* notRewards : {"[]", "3", R"({"items": {}})"}) EXPECT_TRUE(Parse(notRewards).m_items.empty());
    const RewardsDefinition parsed = Parse(
        R"({"cards": [{"id": "c1"}, {"name": "no id"}], "resources": {"cash": 150, "coins": 9},
            "items": [{"type": "xp", "num": 20}]})",
        true);
    // Three of the five entries count: coins and the card without an id add nothing.
    ASSERT_EQ(parsed.m_items.size(), 3u);
    EXPECT_EQ(parsed.m_items[0].m_type, Item::eType::xp);
    EXPECT_EQ(parsed.m_items[1],
              (Item{.m_type = Item::eType::resource, .m_resourceType = eResourceType::cash, .m_num = 150}));
    EXPECT_EQ(parsed.m_items[2], (Item{.m_type = Item::eType::player, .m_num = 1, .m_id = "c1"}));
}

}  // namespace
}  // namespace Brim
