/*
 * Plays quick matches against a local server and checks both its replies and what it stores. The
 * fixture wraps the requests that the tests repeat: a set-up seen from one side, one player of a
 * side, and a final result against a fixed score. A match has to be started before it can be
 * finished, and a finish uses that start up, so tests that finish several matches start each one
 * anew. Where play would not lead quickly to the state a test needs, the test writes the server's
 * stored documents through the control request.
 */
#include <functional>
#include <tuple>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using testing::UnorderedElementsAre;

class QuickMatchServer : public LocalServerTest {
protected:
    // Sends a new set-up request on each call, so the side reflects the stored documents as they
    // stand at that moment. Comparing both sides therefore takes two set-ups, not two views of
    // one.
    Dictionary Side(const char* side) {
        return Call("setupQuickMatch", m_firstNode).At("setInGameTeams").AsDictionary().At(side).AsDictionary();
    }
    static Dictionary PlayerAt(const Dictionary& side, const char* position) {
        return side.At("defs").AsDictionary().At(position).AsDictionary();
    }
    // The opponent's score is fixed at 7, so a player score of 14 is a win and 3 is a loss, both
    // at node 0.
    static Dictionary Result(int playerScore, bool forfeit = false) {
        return {{"node_index", 0}, {"player_score", playerScore}, {"opponent_score", 7}, {"forfeit", forfeit}};
    }
    // Counts any status but 200, so the tests do not depend on which error the server picks.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }

    const Dictionary m_firstNode{{"node_index", 0}};
};

// Node 1 is refused at the end because the player has not yet won at node 0; the test of started
// matches shows that win opening it.
TEST_F(QuickMatchServer, FieldsTheLineupAgainstAClubOfTheNodesPower) {
    EXPECT_EQ(Side("opponent").At("team_power").ToInt(), 1120);
    const Dictionary side = Side("player");
    EXPECT_EQ(side.At("defs").AsDictionary().Count(), 21);
    for (const char* key : {"id", "def_id", "last_name", "body_type", "skin_tone", "long_throw_speed"})
        EXPECT_TRUE(PlayerAt(side, "qb_0").Has(key)) << key;
    // A quarterback must outthrow a lineman, which would fail if the figures ignored the position
    // or the card behind it.
    EXPECT_GT(PlayerAt(side, "qb_0").At("throw_distance").ToDouble(),
              PlayerAt(side, "ol_0").At("throw_distance").ToDouble());
    EXPECT_TRUE(IsRejected("setupQuickMatch", {{"node_index", 1}}));
}

TEST_F(QuickMatchServer, ThePlayersSideFollowsEachChangeOfHisCardsAndLineups) {
    const Value playerId = m_player.At("player_id");
    const auto document = [&](const char* name) {
        return m_server.Control("document", {{"player_id", playerId}, {"name", name}});
    };
    // Reads the whole document, lets the change work on it in place, then writes it back. The
    // change gets a const reference yet calls Set, so it reaches the dictionary that is written.
    const auto edit = [&](const char* name, const std::function<void(const Dictionary&)>& change) {
        const Dictionary edited = document(name);
        change(edited);
        m_server.Control("document", {{"player_id", playerId}, {"name", name}, {"set", edited}});
    };
    const auto swapReceivers = [](const Dictionary& lineups) {
        const Dictionary lineup = lineups.At("default").AsDictionary();
        // Kept before wr_0 is overwritten; without it both positions would end up with the same
        // card. The nested lineup is not put back into the document, so the swap relies on the two
        // sharing their contents.
        const Value first = lineup.At("wr_0");
        lineup.Set("wr_0", lineup.At("wr_1"));
        lineup.Set("wr_1", first);
    };
    // The lineup names the quarterback's card only by id, so the id is looked up there first and
    // the rating is then raised on the matching card of the roster.
    const auto strengthenQuarterback = [&](const Dictionary& roster) {
        const Value quarterback = document("lineups").At("default").AsDictionary().At("qb_0");
        for (const Value& card : roster.At("items").AsList())
            if (card.AsDictionary().At("id") == quarterback) card.AsDictionary().Set("throw_power_rating", 99);
    };

    // Each change, made after a set-up, and the position whose player it changes.
    const std::tuple<const char*, std::function<void(const Dictionary&)>, const char*> changes[] = {
        {"lineups", swapReceivers, "wr_0"},
        {"roster", strengthenQuarterback, "qb_0"},
    };
    for (const auto& [name, change, position] : changes) {
        // Written out as JSON text so that a difference in any field of the player counts. The
        // set-up has to come before the edit, or the test could not notice a side remembered from
        // earlier.
        const std::string before = Engine::Json::Write(PlayerAt(Side("player"), position));
        edit(name, change);
        const Dictionary after = Side("player");
        EXPECT_NE(Engine::Json::Write(PlayerAt(after, position)), before) << name;
        // As a server that has set up no match yet works it out.
        m_server.Restart();
        // Compares the whole side, not just the changed position: after the restart the server
        // must arrive at exactly the same players from the stored documents.
        EXPECT_EQ(Engine::Json::Write(Side("player")), Engine::Json::Write(after)) << name;
    }
}

TEST_F(QuickMatchServer, OverridesChooseThePowersAndTheRules) {
    // Written without a player_id, unlike the lineups and roster above, so the document does not
    // belong to one player.
    const Dictionary overrides{
        {"player_power", 2000}, {"opponent_power", 1200}, {"setup", Dictionary{{"game_script", "pvp"}}}};
    m_server.Control("document", {{"name", "match_overrides"}, {"set", overrides}});

    EXPECT_EQ(Call("setupQuickMatch", m_firstNode).At("setInGameMode").AsDictionary().At("game_script").AsText(),
              "pvp");
    EXPECT_EQ(Side("player").At("team_power").ToInt(), 2000);
    EXPECT_EQ(Side("opponent").At("team_power").ToInt(), 1200);
    // Both are first receivers, so the gap comes from the powers of 2000 and 1200. The margin of 1
    // keeps a trivial difference from passing.
    EXPECT_GT(PlayerAt(Side("player"), "wr_0").At("run_speed").ToDouble(),
              PlayerAt(Side("opponent"), "wr_0").At("run_speed").ToDouble() + 1);
}

TEST_F(QuickMatchServer, AMatchOfNoModeIsReportedOnceForEachStartAndPaysNothing) {
    const Dictionary score{{"player_score", 21}, {"opponent_score", 7}};
    EXPECT_TRUE(IsRejected("finishMatch", score));
    // Nothing but what the client keeps of the match in case of a crash, and then drops.
    EXPECT_THAT(KeysOf(Call("startMatch")), UnorderedElementsAre("setCrashData", "startMatch"));
    // The exact set of commands also shows that nothing is paid, as a payment would add a command
    // of its own.
    EXPECT_THAT(KeysOf(Call("finishMatch", score)), UnorderedElementsAre("clearCrashData", "finishMatch"));
    EXPECT_TRUE(IsRejected("finishMatch", score));
    // A mode's own match in between abandons it.
    Call("startMatch");
    Call("startQuickMatch", m_firstNode);
    EXPECT_TRUE(IsRejected("finishMatch", score));
}

// Goes through a forfeit, a loss and a win in turn, all at node 0. The first two leave the node
// open, which is why it can be started again each time.
TEST_F(QuickMatchServer, EachStartedMatchPaysOnceAndOnlyAWinMovesOn) {
    EXPECT_TRUE(IsRejected("finishQuickMatch", Result(14)));

    Call("startQuickMatch", m_firstNode);
    // A forfeit pays nothing, while the played loss of 3 to 7 below still brings rewards.
    EXPECT_FALSE(OwnReply("finishQuickMatch", Result(0, true)).Has("rewards"));

    Call("startQuickMatch", m_firstNode);
    const Dictionary lost = Call("finishQuickMatch", Result(3));
    EXPECT_TRUE(lost.At("finishQuickMatch").AsDictionary().Has("rewards"));
    // Without new map data the player stays at node 0; the 14 to 7 win further down does send it.
    EXPECT_FALSE(lost.Has("setQuickMatchData"));
    EXPECT_TRUE(IsRejected("finishQuickMatch", Result(3)));

    Call("startQuickMatch", m_firstNode);
    EXPECT_TRUE(Call("finishQuickMatch", Result(14)).Has("setQuickMatchData"));
    // A node that has been won is closed, and the next one opens.
    EXPECT_TRUE(IsRejected("startQuickMatch", m_firstNode));
    EXPECT_FALSE(IsRejected("startQuickMatch", {{"node_index", 1}}));
}

TEST_F(QuickMatchServer, TheClientKeepsTheMatchUnderWayInCaseOfACrashUntilItsResultIsIn) {
    const Dictionary started = Call("startQuickMatch", m_firstNode);
    const Value kept = started.At("setCrashData").AsDictionary().Get("match");
    EXPECT_TRUE(kept.IsText() && !kept.AsText().empty());
    // A loss is enough to drop the kept match: what counts is that the result has arrived, not who
    // won.
    EXPECT_TRUE(Call("finishQuickMatch", Result(3)).Has("clearCrashData"));
    EXPECT_TRUE(IsRejected("finishQuickMatch", Result(3)));
}

TEST_F(QuickMatchServer, WhatAMatchShowedAddsToTheStatisticsThatTheAchievementsCount) {
    // Starts a match for each set of figures, since a finish without one is rejected. It returns
    // the player's running totals, not the figures of that match alone.
    const auto finish = [&](const Dictionary& figures, bool forfeit) {
        Call("startQuickMatch", m_firstNode);
        const Dictionary fields = Result(3, forfeit);
        fields.Set("stats", figures);
        return Call("finishQuickMatch", fields).At("setPlayerStats").AsDictionary();
    };
    finish({{"touchdowns", 2},
            {"two_point_conversions", 1},
            {"total_distance_passed", 104.6},
            {"longest_distance_passed", 38.2}},
           false);
    // A forfeit counts as played and nothing more; a figure beyond any match, or not a number, adds nothing.
    finish({{"touchdowns", 3}}, true);
    // The text and the negative distance leave the totals at 2 and 104, and a longest pass of 20
    // does not replace 38. The 1e12 enters its total as 5000.
    const Dictionary stats = finish({{"touchdowns", "many"},
                                     {"total_distance_passed", -50},
                                     {"longest_distance_passed", 20},
                                     {"qb_touchdowns", 1e12}},
                                    false);
    // Fractions are dropped, so 104.6 reads as 104 and 38.2 as 38. The forfeit's 3 touchdowns are
    // missing from the total, yet its match is among the 3 played.
    for (const auto& [key, expected] : {std::pair{"total_touchdowns_scored", 2},
                                        {"number_of_two_point_conversions", 1},
                                        {"total_distance_passed", 104},
                                        {"longest_throwing_play", 38},
                                        {"total_qb_touchdowns_scored", 5000},
                                        {"matches_played", 3}})
        EXPECT_EQ(stats.At(key).ToInt(), expected) << key;

    // The first touchdown's target is met, and so is its reward.
    const Dictionary collected = Call("collectAchievement", {{"id", "total_touchdowns_scored"}});
    EXPECT_FALSE(collected.At("collectAchievement").AsDictionary().Has("status"));
    EXPECT_TRUE(collected.Has("updatePlayerResources"));
}

TEST_F(QuickMatchServer, TheRoadNeverMeetsThePlayersOwnClub) {
    // Works on any reply that carries the map, so it serves both the refresh and the change of
    // club.
    const auto firstOpponent = [](const Dictionary& entries) {
        return entries.At("setQuickMatchData")
            .AsDictionary()
            .At("map")
            .AsDictionary()
            .At("nodes")
            .AsList()
            .At(0)
            .AsDictionary()
            .At("team_id")
            .AsText();
    };
    // Has to hold before the rest means anything: choosing a club that was not the first opponent
    // would prove nothing.
    ASSERT_EQ(firstOpponent(Call("refreshQuickMatch")), "anvils");

    const Dictionary chosen = Call("setPlayerAffiliation", {{"team", "anvils"}});
    // The reply to the choice already carries the redrawn map, with no refresh in between.
    EXPECT_EQ(firstOpponent(chosen), "flurries");
    const Dictionary teams = Call("setupQuickMatch", m_firstNode).At("setInGameTeams").AsDictionary();
    EXPECT_EQ(teams.At("player_team").AsText(), "anvils");
    EXPECT_EQ(teams.At("opponent_team").AsText(), "flurries");
}

}  // namespace
}  // namespace Brim::LocalServer
