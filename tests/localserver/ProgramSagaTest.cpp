/*
 * Tests the season's saga, a map of nodes that a player completes in order, through the requests a
 * client sends. The constructor freezes the clock and logs in, and keeps the season, map and
 * lineup from that reply for later requests. Tests either play nodes in turn or set the completed
 * count in the stored document to jump ahead. They then check the next node's state, the balances
 * and the mail. The kept copies are not refreshed, so after a season change the new map is read
 * from a new login.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// A new player at the start of the built-in season's saga: a section that sets the program's team, then two matches
/// from power 1200 up by 30 and a chest of 400 cash and 50 points, two more matches and a chest, and a section of 750
/// cash.
class ProgramSagaServer : public LocalServerTest {
protected:
    ProgramSagaServer() {
        // The clock is frozen before the login, so that time moves only when a test sets it and
        // the season cannot end midway.
        m_server.Control("clock", {{"frozen", true}});
        const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
        m_season = login.At("setSeasonalProgram").AsDictionary();
        m_map = login.At("setProgramSaga").AsDictionary().At("map").AsDictionary();
        m_lineup = login.At("setAllTeamLineups").AsDictionary().At("lineups").AsList().At(0).AsDictionary();
    }

    Dictionary Document(const char* name, const Dictionary& set = {}) {
        Dictionary fields{{"player_id", m_player.At("player_id")}, {"name", name}};
        // An empty set is left out of the request, which makes the call a plain read.
        if (!set.IsEmpty()) fields.Set("set", set);
        return m_server.Control("document", fields);
    }
    int Balance(const char* resource) { return Document("resources").Get(resource).ToInt(); }
    // Looks at the HTTP status alone. Refusals such as CANT_AFFORD are read from the reply's own
    // status field instead.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }

    Dictionary Node(int index) const { return {{"map_id", m_map.At("id")}, {"node_index", index}}; }
    static std::string State(const Dictionary& reply, int index) {
        return reply.At("setProgramSaga")
            .AsDictionary()
            .At("map")
            .AsDictionary()
            .At("nodes")
            .AsList()
            .At(index)
            .AsDictionary()
            .At("state")
            .AsText();
    }
    Dictionary SetTeam() {
        // Set can be called on a const Dictionary, so const does not protect the contents. The
        // copy keeps m_lineup as the login sent it.
        const Dictionary lineup = m_lineup.Copy();
        lineup.Set("team_id", "default");
        return Call("setProgramSagaTeam", {{"cost", Dictionary()}, {"lineup", lineup}, {"node_index", 0}});
    }
    // The opponent always scores 7, so a playerScore of 14 wins and 3 loses.
    Dictionary Result(int index, int playerScore) const {
        const Dictionary fields = Node(index);
        fields.Set("player_score", playerScore);
        fields.Set("opponent_score", 7);
        return fields;
    }

    Dictionary m_season;
    Dictionary m_map;
    Dictionary m_lineup;
};

TEST_F(ProgramSagaServer, TheTeamOpensTheMapAndOnlyAWonMatchMovesOn) {
    EXPECT_EQ(m_map.At("id").AsText(), m_season.At("program_id").AsText());
    // Node 0 wants a team, so it cannot be bought, and node 1 stays closed until it is complete.
    EXPECT_TRUE(IsRejected("buyProgramSagaCost", Node(0)));
    EXPECT_TRUE(IsRejected("setupProgramSagaMatch", Node(1)));

    const Dictionary team = SetTeam();
    // The lineup was sent with the id "default" and comes back under the saga's own id.
    EXPECT_EQ(team.At("setTeamLineup").AsDictionary().At("team_id").AsText(), "program_saga");
    EXPECT_EQ(State(team, 0), "complete");
    EXPECT_EQ(State(team, 1), "ready");

    const Dictionary teams = Call("setupProgramSagaMatch", Node(1)).At("setInGameTeams").AsDictionary();
    EXPECT_EQ(teams.At("opponent").AsDictionary().At("team_power").ToInt(), 1200);
    EXPECT_EQ(teams.At("player").AsDictionary().At("team_power").ToInt(),
              team.At("setTeamLineup").AsDictionary().At("team_power").ToInt());

    // Setting up a match only gives the two teams. Without a start there is nothing to finish,
    // even with a winning score.
    EXPECT_TRUE(IsRejected("finishProgramSagaMatch", Result(1, 14)));
    Call("startProgramSagaMatch", Node(1));
    const Dictionary lost = Call("finishProgramSagaMatch", Result(1, 3));
    EXPECT_TRUE(lost.At("finishProgramSagaMatch").AsDictionary().Has("rewards"));
    // A lost match still answers with rewards but sends no map, since no node changed. It also
    // uses up its start, so a winning result sent right after it is rejected.
    EXPECT_FALSE(lost.Has("setProgramSaga"));
    EXPECT_TRUE(IsRejected("finishProgramSagaMatch", Result(1, 14)));

    Call("startProgramSagaMatch", Node(1));
    EXPECT_EQ(State(Call("finishProgramSagaMatch", Result(1, 14)), 2), "ready");
    // A won node cannot be started again, and a node that is ready is still refused when the
    // request names another map.
    EXPECT_TRUE(IsRejected("startProgramSagaMatch", Node(1)));
    EXPECT_TRUE(IsRejected("startProgramSagaMatch", {{"map_id", "another"}, {"node_index", 2}}));
}

TEST_F(ProgramSagaServer, ChestsAndSectionsPayWhatTheDataSaysOnce) {
    SetTeam();
    // The count of completed nodes is also the index of the ready one. Node 0 is the team, 1 and 2
    // are matches, 3 a chest, 4 and 5 matches, 6 a chest and 7 the cash section.
    Document("program_saga", {{"completed", 3}});
    const int cash = Balance("cash");
    const int points = Document("season").At("points").ToInt();
    // The replies are compared as JSON text, so the order of the items and of their fields matters
    // too.
    EXPECT_EQ(Engine::Json::Write(OwnReply("collectProgramSagaReward", Node(3)).At("rewards")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":400},{"type":"program_points","num":50}]})");
    EXPECT_EQ(Balance("cash"), cash + 400);
    EXPECT_EQ(Document("season").At("points").ToInt(), points + 50);
    EXPECT_TRUE(IsRejected("collectProgramSagaReward", Node(3)));

    // The price is the section's, whatever the client says it is.
    Document("program_saga", {{"completed", 7}});
    // One short of the price of 750, though far above the 1 that the request claims. With 1000 the
    // purchase goes through and leaves 250.
    Document("resources", {{"cash", 749}});
    const Dictionary cheap{{"map_id", m_map.At("id")}, {"node_index", 7}, {"cost", Dictionary{{"cash", 1}}}};
    const Dictionary refused = Call("buyProgramSagaCost", cheap);
    EXPECT_EQ(refused.At("buyProgramSagaCost").AsDictionary().At("status"), "CANT_AFFORD");
    EXPECT_FALSE(refused.Has("setProgramSaga"));
    EXPECT_EQ(Balance("cash"), 749);
    Document("resources", {{"cash", 1000}});
    EXPECT_EQ(State(Call("buyProgramSagaCost", cheap), 8), "ready");
    EXPECT_EQ(Balance("cash"), 250);
}

TEST_F(ProgramSagaServer, AnAutowinTakesATicketAndATeamStrongerThanTheNode) {
    Document("resources", {{"arena_autowin_tickets", 1}});
    const int power = SetTeam().At("setTeamLineup").AsDictionary().At("team_power").ToInt();
    ASSERT_GT(power, 1200);
    // Node 12 is the eighth match, so its power is 1200 + 7 * 30 = 1410. The team must lie between
    // that and node 1's 1200 for both halves of the test to mean anything.
    ASSERT_LT(power, 1410);
    Document("program_saga", {{"completed", 1}});
    EXPECT_EQ(State(Call("autowinProgramSagaMatch", Node(1)), 2), "ready");
    EXPECT_EQ(Balance("arena_autowin_tickets"), 0);
    EXPECT_EQ(OwnReply("autowinProgramSagaMatch", Node(2)).At("status"), "CANT_AFFORD");
    // A ticket is put back so that the team's power, not a lack of tickets, is what node 12 is
    // refused for.
    Document("resources", {{"arena_autowin_tickets", 1}});
    Document("program_saga", {{"completed", 12}});
    EXPECT_TRUE(IsRejected("autowinProgramSagaMatch", Node(12)));
}

TEST_F(ProgramSagaServer, ANewSeasonBringsTheNextProgramsMapAndMailsAWaitingChest) {
    SetTeam();
    // With three nodes complete, the chest at node 3 is ready but not collected when the season
    // ends.
    Document("program_saga", {{"completed", 3}});
    m_server.Control("clock", {{"set", m_season.At("finish_ts").ToDouble() + 10}});

    const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
    const Dictionary next = login.At("setSeasonalProgram").AsDictionary();
    EXPECT_NE(next.At("program_id").AsText(), m_map.At("id").AsText());
    EXPECT_EQ(login.At("setProgramSaga").AsDictionary().At("map").AsDictionary().At("id").AsText(),
              next.At("program_id").AsText());
    EXPECT_EQ(State(login, 0), "ready");

    // The mail is kept after the first claim, so that the second request finds it again and shows
    // that its rewards are paid only once.
    const Dictionary mail{{"tags", List{"program_saga_rewards:1"}}, {"delete_mail", false}};
    EXPECT_EQ(Engine::Json::Write(OwnReply("updateMail", mail).At("rewarded_items")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":400},{"type":"program_points","num":50}]})");
    EXPECT_EQ(Engine::Json::Write(OwnReply("updateMail", mail).At("rewarded_items")), R"({"items":[]})");
}

}  // namespace
}  // namespace Brim::LocalServer
