/*
 * Checks how a lineup is read, filled, improved and restricted. Most tests add cards to the
 * roster, let m_lineup choose among them and compare the ids it placed or its summed power, in
 * which an empty place counts as a shadow player. A filter set on the lineup, or the rules of the
 * event that its team id names, narrows that choice. The last test reads TeamLineupRestrictions
 * alone.
 */
#include "game/cards/lineups/TeamLineup.h"

#include "game/cards/filters/RosterFilter.h"
#include "game/cards/lineups/TeamLineupRestrictions.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

// The power that an empty place adds to a lineup's total.
constexpr int kShadow = 50;

/// Requires between `min` and `max` cards whose ids begin with "r".
struct Quota : Engine::Object, TeamLineupFilter {
    Quota(int min, int max) : range{min, max} {}
    int MinRequiredPlayers() const override { return range.min; }
    int MaxRequiredPlayers() const override { return range.max; }
    bool IsLineupValid(const std::vector<std::string>&) const override { return true; }
    bool IsAvailable(const BrimItem& card) const override { return card.ID() != "banned"; }
    bool IsRequired(const BrimItem& card) const override { return card.ID().starts_with("r"); }

    RequirementRange range;
};

class Lineups : public Tests::RosterTest {
protected:
    void Read(std::string_view json) {
        KW::DictReader reader(json);
        m_lineup.Serialise(reader);
    }
    std::string Placed() const { return Ids(m_lineup.GetAllPlayerItems()); }

    TeamLineup m_lineup{"default", "me"};
};

TEST_F(Lineups, ReadAndWriteTheirPositions) {
    Read(R"({"team_power": 5, "qb_0": "c1", "wr": "c2", "ss_1": "c3", "xx_0": "c4", "4_0": "c5", "k_0": ""})");
    // Neither ss_1, xx_0 nor 4_0 survives in the JSON below, yet the whole read logs a single
    // error.
    EXPECT_EQ(TakeLogged("bad_position_error").size(), 1u);
    // A read that throws changes nothing: the power stays 5 and rb_0 is not kept, although it
    // comes before the bad key.
    EXPECT_ANY_THROW(Read(R"({"team_power": 9, "rb_0": "c6", "wr_x": "c7"})"));

    KW::DictWriter writer;
    m_lineup.Serialise(writer);
    // A role without a number, such as wr, is place 0, and empty places like k_0 are not written.
    EXPECT_EQ(writer.ToJSON(), R"({"player_id":"me","team_id":"default","team_power":5,"defense_power":0,)"
                               R"("offense_power":0,"qb_0":"c1","wr_0":"c2"})");
}

TEST_F(Lineups, FillWithTheStrongestCardOfEachDefinition) {
    AddCard("c", "WR", 70);
    AddCard("a", "WR", 90);
    AddCard("copy", "WR", 85, {{"def_id", "a"}});
    AddCard("b", "WR", 80);
    AddCard("d", "WR", 60);

    // Three receivers play, 90 + 80 + 70, beside six empty places. The copy at 85 is passed over
    // because its definition is already in.
    EXPECT_EQ(m_lineup.CalculateBestTeamSectionPower(eTeamSection::Offense, false), 240 + 6 * kShadow);
    EXPECT_EQ(Placed(), "");
    // This call places its cards, which the one above did not. The backup sum below depends on it:
    // with a, b and c in use, just d at 60 is left.
    m_lineup.CalculateBestTeamSectionPower(eTeamSection::Offense, true);
    EXPECT_EQ(m_lineup.CalculateBestTeamSectionPower(eTeamSection::Backup, false), 60 + 2 * kShadow);

    m_lineup.PopulateBestTeam();
    EXPECT_EQ(Placed(), "a b c d");
    // The offense total takes in the backups: 9 + 3 places, four of them filled. The whole team
    // has 21.
    EXPECT_EQ(m_lineup.m_offensePower, 300 + 8 * kShadow);
    EXPECT_EQ(m_lineup.m_teamPower, 300 + 17 * kShadow);
}

TEST_F(Lineups, PlaceRequiredCardsWhereTheyLoseLeast) {
    AddCard("banned", "QB", 99);
    for (const std::string role : {"QB", "RB", "TE"}) AddCard(role, role, 80);
    AddCard("rQB", "QB", 60);
    AddCard("rRB", "RB", 75);
    AddCard("rTE", "TE", 70);

    // The required cards would cost 20 at QB, 5 at RB and 10 at TE. A minimum of 1 thus brings in
    // rRB, and a minimum of 2 adds rTE.
    for (const auto& [min, expected] : {std::pair{0, "QB RB TE"}, {1, "QB rRB TE"}, {2, "QB rRB rTE"}}) {
        m_lineup.Filter = Engine::Make<Quota>(min, 2);
        m_lineup.PopulateBestTeam();
        EXPECT_EQ(Placed(), expected) << min;
    }
    // The lineup still holds two required cards, the quota's maximum, so a third is refused while
    // a card that is not required may come in.
    EXPECT_FALSE(m_lineup.CanBeAdded(*AddCard("rK", "K", 90)));
    EXPECT_TRUE(m_lineup.CanBeAdded(*AddCard("K", "K", 90)));
}

TEST_F(Lineups, AnEventsLineupFollowsItsRules) {
    for (const auto& [id, power] : {std::pair{"out", 99}, {"free", 80}, {"needed", 60}}) AddCard(id, "QB", power);
    Command("setLeagueData", R"({"id": "cup_1", "full_data": true, "available_players": ["free", "needed"],
        "required_players": ["needed"], "definition": {"roster_requirement": {"count": 1, "test": "gte"}}})");

    // The part of the team id after event_ is the league's id, which ties the lineup to the rules
    // set above.
    Read(R"({"team_id": "event_cup_1", "qb_0": "free"})");
    EXPECT_FALSE(m_lineup.IsLineupValid());
    EXPECT_FALSE(m_lineup.IsPlayerAvailable("out"));
    m_lineup.PopulateBestTeam();
    // The stronger free gives way, because the event wants at least one required card.
    EXPECT_EQ(Placed(), "needed");
    EXPECT_TRUE(m_lineup.IsLineupValid());
}

TEST_F(Lineups, FindTheBestPlaceForOneCard) {
    m_lineup.ReplaceWeakest(*AddCard("a", "CB", 70));
    m_lineup.ReplaceWeakest(*AddCard("b", "CB", 60));
    const auto stronger = AddCard("c", "CB", 65);
    const auto weakerCopy = AddCard("copy", "CB", 68, {{"def_id", "a"}});

    EXPECT_TRUE(m_lineup.CanImprove(*stronger));
    EXPECT_FALSE(m_lineup.CanImprove(*weakerCopy));
    EXPECT_EQ(m_lineup.FindBestPowerDelta(*stronger), 5);
    // A copy can only take the place of its own definition's card, so it is measured against a at
    // 70 and not against b at 60.
    EXPECT_EQ(m_lineup.FindBestPowerDelta(*weakerCopy), -2);
    EXPECT_EQ(m_lineup.FindBestPowerDelta(*AddCard("k", "K", 58)), 58 - kShadow);

    Command("setTeamLineup", R"({"team_id": "default", "cb_0": "a", "cb_1": "b"})");
    m_lineup.ReplaceWeakest(*stronger);
    EXPECT_EQ(Placed(), "a c");
    m_lineup.RevertAddition(*stronger);
    // Reverting brings b back, which makes the lineup equal to the stored one again.
    EXPECT_TRUE(m_lineup.IsSameAs(*PlayerData::GetTeamData()->FindLineup("default")));
}

TEST_F(Lineups, ACardTakesANewPlaceBeforeTheWeakestAndAnEmptyPlaceOnlyWhenThatIsTheWeakest) {
    AddCard("wr50", "WR", 50);
    AddCard("wr60", "WR", 60);
    Read(R"({"wr_0": "wr50", "wr_1": "wr60"})");
    m_lineup.ReplaceWeakest(*AddCard("wr55", "WR", 55));
    EXPECT_EQ(Placed(), "wr50 wr60 wr55") << "a receiver's third place was open";

    AddCard("cb40", "CB", 40);
    Read(R"({"cb_1": "cb40"})");
    // Makes cb_0 a place that exists but is empty, unlike the third receiver's place above, which
    // had not been made yet.
    m_lineup.SetPosition(eRole::cb, 0, std::nullopt);
    m_lineup.ReplaceWeakest(*AddCard("cb45", "CB", 45));
    EXPECT_EQ(m_lineup.FindPositionByID("cb_1")->PlayerId, "cb45") << "40 is weaker than the shadow player's 50";
    EXPECT_FALSE(m_lineup.FindPositionByID("cb_0")->IsFilled());
}

TEST_F(Lineups, RestrictionsGiveTheirRangeAndForgetAnAbsentRule) {
    TeamLineupRestrictions rules;
    const auto read = [&](const std::string& json) {
        KW::DictReader reader(json);
        rules.Serialise(reader);
    };
    read(R"({"filter": {"text": "qb", "filter": "{\"=\": [\"position\", \"qb\"]}"}})");
    EXPECT_FALSE(rules.RosterFilter->Test(*AddCard("a", "CB", 70)));
    EXPECT_EQ(rules.FilterText(), "TEXT_LineupFilterText_qb");
    read(R"({"filter": {"text": "wr"}})");
    ASSERT_TRUE(rules.HasRosterFilter()) << "a rule without its filter keeps the one it had";
    EXPECT_TRUE(rules.RosterFilter->Test(*AddCard("q", "QB", 70)));

    for (const auto& [op, min, max] :
         {std::tuple{"eq", 3, 3}, {"lt", 0, 2}, {"gt", 4, 21}, {"lte", 0, 3}, {"gte", 3, 21}}) {
        // Each operator turns the count of 3 into a closed range: lt ends at 2 and gt starts at 4.
        // Ranges without an upper limit end at 21, the size of a lineup.
        read(std::string(R"({"requirement": {"count": 3, "op": ")") + op + "\"}}");
        EXPECT_EQ(rules.DetermineRequirementRange().min, min) << op;
        EXPECT_EQ(rules.DetermineRequirementRange().max, max) << op;
    }
    // The last reads carried a requirement but no filter rule, so the filter is gone, and a
    // requirement without a filter does not count as one.
    EXPECT_FALSE(rules.HasRosterFilter() || rules.HasRequirements() || rules.FilterMarketplaceConfig);
}

}  // namespace
}  // namespace Brim
