/*
 * Checks filters parsed from JSON by running them over three fixed cards and comparing the ids
 * that pass, joined in card order. The same kind of JSON is also turned into marketplace search
 * groups, rendered as text for comparison. Other tests cover parsing failures, values taken from a
 * template card, independence of clones and the order in which tests are visited. Expected
 * assertions and errors are collected after the filter has run.
 */
#include "game/cards/filters/RosterFilterTests.h"

#include <tuple>

#include "engine/core/Text.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

class RosterFilters : public Tests::RosterTest {
protected:
    std::string Passing(const RosterFilter& filter) const {
        // Erasing works on a copy of the list, so m_cards is complete again for the next case.
        auto cards = m_cards;
        std::erase_if(cards, [&](const auto& card) { return !filter.Test(*card); });
        return Ids(cards);
    }

    static std::string Search(std::string_view json) {
        MarketplaceConfig config;
        config.Create("id", RosterFilter(json), false);
        // Each group becomes "Type:value,value;", with "off " in front when the config reports the
        // marketplace as disabled.
        std::string text = config.IsMarketplaceEnabled() ? "" : "off ";
        for (const auto& group : config.ActiveGroups())
            text += Engine::EnumName(group.GroupType()) + ":" + Engine::Join(group.Values(), ",") + ";";
        return text;
    }

    // The order here fixes the order of ids in the expected strings, and the template test picks
    // cards by index. The first card stores rarity epic yet is matched as base, and the third has
    // caps that are not a number, so a numeric comparison does not pass it.
    std::vector<Engine::Ref<BrimPlayerItem>> m_cards{
        AddCard("base", "QB", 60, {{"rarity", "epic"}, {"caps", 12}, {"packs", Engine::List{"gold"}}}),
        AddCard("star", "OLB", 80,
                {{"rarity", "epic"}, {"player_edition", 2}, {"team", "bastions"}, {"level", 9}, {"caps", 55}}),
        AddCard("agent", "WR", 70,
                {{"rarity", "rare"}, {"player_edition", 2}, {"team", "free_agent"}, {"is_nat", true}, {"caps", "x"}})};
};

TEST_F(RosterFilters, SelectCards) {
    // Comparisons are strict where written so: total_power below 70 takes 60 but not 70, and caps
    // above 12.5 takes 55 but not 12. An empty "or" passes nothing, an empty "AND" passes
    // everything. A def_id of "$" without a template parses and matches no card.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"=": ["rarity", "epic"]})", "star"},
        {R"({"=": ["rarity", "base"]})", "base"},
        {R"({"=": ["position", "offense"]})", "base agent"},
        {R"({"!=": ["position", "LB"]})", "base agent"},
        {R"({"!=": ["conference", "qel"]})", "star"},
        {R"({"=": ["division", "qel_east"]})", "base"},
        {R"({"=": ["team", "free_agent"]})", "agent"},
        {R"({"=": ["category", "NAT"]})", "agent"},
        {R"({">=": ["level", "9"]})", "star"},
        {R"({"<": ["total_power", 70]})", "base"},
        {R"({"=": ["pack", "gold"]})", "base"},
        {R"({"!=": ["event_tag", "player_star"]})", "base agent"},
        {R"({">": ["variable_caps", 12.5]})", "star"},
        {R"({"=": ["def_id", "$"]})", ""},
        {R"({"or": []})", ""},
        {R"({"AND": []})", "base star agent"},
        {R"({"AND": [{"=": ["player_edition", 2]}, {"OR": [{"=": ["position", "qb"]}, {"=": ["position", "wr"]}]}]})",
         "agent"},
        {R"({"OR": [{"=": ["position", "k"]}, {"AND": [{"=": ["rarity", "rare"]}, {"!=": ["level", 9]}]}]})", "agent"},
        {R"({"AND": [{"=": ["rarity", "epic"]}, {"OR": []}]})", ""},
    };
    // Running a clone instead of the parsed filter also proves that cloning keeps nested groups
    // and their values.
    for (const auto& [json, expected] : cases) EXPECT_EQ(Passing(*RosterFilter(json).Clone()), expected) << json;
}

TEST_F(RosterFilters, ReadAnOrderingOfAKindAsInequality) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {R"({">": ["position", "qb"]})", "'PositionFilter' >'", "star agent"},
        {R"({"<=": ["category", "nat"]})", "'CategoryFilter' <='", "base star"},
        {R"({">=": ["pack", "gold"]})", "'PackFilter' >='", "star agent"},
        {R"({"<": ["event_tag", "x"]})", "'EventTagFilter' <'", "base star agent"},
    };
    for (const auto& [json, assertion, expected] : cases) {
        EXPECT_EQ(Passing(RosterFilter(json)), expected) << json;
        // Three cards were tested, yet exactly one assertion is expected per filter.
        EXPECT_EQ(TakeAssertions("Invalid operation for " + assertion), 1) << json;
    }
}

TEST_F(RosterFilters, TakeValuesFromATemplate) {
    EXPECT_EQ(Passing(RosterFilter(R"({"=": ["conference", "$"]})", m_cards[1].Get())), "star");
    // The template supplies epic, the rarity stored on the first card. That card is itself matched
    // as base, so the filter built from it selects star and not the card it came from.
    EXPECT_EQ(Passing(RosterFilter(R"({"=": ["rarity", "$"]})", m_cards[0].Get())), "star");
}

TEST_F(RosterFilters, RefuseMalformedText) {
    // The braces in RosterFilter{json} matter: with parentheses the statement would declare a new
    // variable named json and never parse the text. The last case fails on its nested lower-case
    // "or"; SelectCards shows that "OR" is accepted there and "or" at the root.
    for (const char* json : {"", R"({"~": ["level", 1]})", R"({"=": ["level", "$"]})", R"({"=": ["team", "nobody"]})",
                             R"({"=": ["level"]})", R"({"AND": [3]})", R"({"AND": [{"or": [{"=": ["level", 1]}]}]})"})
        EXPECT_ANY_THROW(RosterFilter{json}) << json;
}

TEST_F(RosterFilters, ChangingACloneLeavesTheOriginal) {
    const RosterFilter filter(R"({"AND": [{"=": ["player_edition", 2]}, {"OR": [{">=": ["level", 9]}]}]})");
    const auto clone = filter.Clone();
    // The replacement reaches into the nested OR. The new test lets all three cards through, so
    // player_edition 2 alone decides and agent joins star; removing that test next leaves nothing
    // to exclude base.
    clone->ReplaceTestsOfType<LevelFilter, MaxLevelFilter>();
    EXPECT_EQ(Passing(*clone), "star agent");
    clone->RemoveTestsOfType<PlayerEditionFilter>();
    EXPECT_EQ(Passing(*clone), "base star agent");
    EXPECT_EQ(Passing(filter), "star");
}

TEST_F(RosterFilters, VisitANodesOwnTestsBeforeThoseOfItsChildren) {
    const RosterFilter filter(R"({"AND": [{"=": ["team", "bastions"]},
        {"OR": [{">=": ["level", 9]}, {"=": ["pack", "gold"]}]}, {"=": ["rarity", "epic"]}]})");
    std::string order;
    filter.IterateTests([&order](const RosterFilterTest& test) {
        // typeid on the reference gives the dynamic type and compares it exactly, so a class
        // derived from one of these would be recorded as "other".
        const std::type_info& type = typeid(test);
        order += type == typeid(TeamFilter)     ? "team "
                 : type == typeid(RarityFilter) ? "rarity "
                 : type == typeid(LevelFilter)  ? "level "
                 : type == typeid(PackFilter)   ? "pack "
                                                : "other ";
    });
    // In the text rarity comes last, but it belongs to the root and is visited before the level
    // and pack tests inside the OR.
    EXPECT_EQ(order, "team rarity level pack ");
}

TEST_F(RosterFilters, BecomeMarketplaceSearches) {
    SetGameData("marketplace", R"({"use_level_greater_than_filter": true})");
    const std::pair<std::string, std::string> cases[] = {
        {R"({"=": ["position", "offense"]})", "Position:qb,rb,wr,te,k,ol;"},
        {R"({"!=": ["category", "le"]})", "Category:Base,Blueprints;"},
        {R"({"=": ["division", "qel_east"]})", "Team:beacons,anchors,regents,tridents;"},
        {R"({">=": ["level", 9]})", "Level:10-100,15-100,20-100;"},
        {R"({"OR": [{">": ["rarity", "epic"]}, {"=": ["rarity", "rare"]}]})", "Rarity:legendary,orvane,rare;"},
    };
    // In the last case both rarity tests of the OR end up in one group, in child order: legendary
    // and orvane from "> epic", then rare.
    for (const auto& [json, expected] : cases) EXPECT_EQ(Search(json), expected) << json;

    SetGameData("marketplace", R"({"use_level_greater_than_filter": false})");
    // With the setting off, the same filter yields closed ranges such as 11-15 instead of ones
    // running up to 100.
    EXPECT_EQ(Search(R"({">=": ["level", 9]})"), "Level:11-15,16-20,21-25;");

    // total_power cannot be searched for, so the config is disabled and one error is logged, but
    // the def_id beside it still produces its group.
    EXPECT_EQ(Search(R"({"AND": [{">": ["total_power", 1]}, {"=": ["def_id", "x"]}]})"), "off ItemName:x;");
    EXPECT_EQ(TakeErrors("TotalPowerFilter not compatible with marketplace"), 1);
}

}  // namespace
}  // namespace Brim
