/*
 * Sends the tutorial's requests to a local server and judges them by the player's stored
 * documents, read before and after. Accepted requests go through Call, while those that should be
 * refused go through Fetch(Prepare(...)), so that their status can be checked. Baselines come from
 * the new account itself, so the tests don't depend on what a player starts with.
 */
#include <set>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// A new player, who has every lesson to do.
class TutorialServer : public LocalServerTest {
protected:
    // Reads through the server's control channel, so looking at a document is not itself one of
    // the game requests under test.
    Dictionary Document(const char* name) {
        return m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", name}});
    }
    Value LessonsDone() { return Document("tutorial").Get("tutorial_bits"); }
    int Cash() { return Document("resources").Get("cash").ToInt(); }
};

TEST_F(TutorialServer, RecordsEachLessonOnceFromNoneDone) {
    const Value none = LessonsDone();
    Call("completeTutorialLesson", {{"lesson_id", 2}});
    const Value runDone = LessonsDone();
    // The bits are compared with the earlier reading, not with a literal, so the test doesn't
    // depend on how they are encoded.
    EXPECT_NE(runDone, none);
    Call("completeTutorialLesson", {{"lesson_id", 2}});
    EXPECT_EQ(LessonsDone(), runDone);
    EXPECT_NE(Fetch(Prepare("completeTutorialLesson", {{"lesson_id", 999}})).status, 200);
    EXPECT_EQ(LessonsDone(), runDone);
}

TEST_F(TutorialServer, AnswersEveryResultOfALessonsMatchAndGivesNothingForIt) {
    const auto state = [&] {
        // Writing the documents as one text lets a single comparison notice a change in any of
        // their fields.
        return Engine::Json::Write(List{Document("tutorial"), Document("resources"), Document("stats")});
    };
    const std::string before = state();
    // A lesson given up, given up again once it has started over, and a match won.
    for (const auto& [forfeit, playerScore] : {std::pair{true, 0}, {true, 0}, {false, 21}}) {
        // The win follows from the score: 0 against 7 is reported as lost, 21 against 7 as won.
        const Dictionary reply = Call("finishTutorialMatch", {{"lesson", "RunBall"},
                                                              {"won", playerScore > 7},
                                                              {"player_score", playerScore},
                                                              {"opponent_score", 7},
                                                              {"forfeit", forfeit}});
        // Comparing the whole list of keys makes an extra section in the reply fail too, not just
        // a missing one.
        EXPECT_EQ(KeysOf(reply), std::vector<std::string>{"finishTutorialMatch"}) << Engine::Json::Write(reply);
        EXPECT_TRUE(reply.At("finishTutorialMatch").AsDictionary().IsEmpty());
    }
    EXPECT_EQ(state(), before);

    // An unknown name, a number where the name belongs, and no lesson at all.
    for (const Dictionary& fields : {Dictionary{{"lesson", "Dancing"}}, Dictionary{{"lesson", 2}}, Dictionary{}})
        EXPECT_NE(Fetch(Prepare("finishTutorialMatch", fields)).status, 200) << Engine::Json::Write(fields);
}

TEST_F(TutorialServer, SetsUpTheLessonsFinalBetweenTheTwoClubsAndGivesNothingForIt) {
    const auto state = [&] { return Engine::Json::Write(List{Document("tutorial"), Document("resources")}); };
    const std::string before = state();
    const Dictionary reply = Call("startTutorialMatch",
                                  {{"lesson", "Crownmatch"}, {"player_team", "prisms"}, {"opponent_team", "saguaros"}});

    // Each side is fielded by its own club.
    const Dictionary teams = reply.At("setInGameTeams").AsDictionary();
    EXPECT_EQ(teams.At("player_team"), Value("prisms"));
    EXPECT_EQ(teams.At("opponent_team"), Value("saguaros"));
    for (const auto& [side, club] : {std::pair{"player", "prisms"}, {"opponent", "saguaros"}}) {
        const Dictionary players = teams.At(side).AsDictionary().At("defs").AsDictionary();
        // Without this an empty side would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(players.IsEmpty()) << side;
        for (const auto& [position, player] : players)
            EXPECT_TRUE(player.AsDictionary().At("def_id").AsText().starts_with(club)) << side << " " << position;
    }

    // The cards played for are the lesson pack's, each its own copy, and none is the player's yet.
    const List cards = reply.At("startTutorialMatch").AsDictionary().At("definitions").AsList();
    std::vector<std::string> defIds, ids;
    for (const Value& card : cards) {
        defIds.push_back(card.AsDictionary().At("def_id").AsText());
        ids.push_back(card.AsDictionary().At("id").AsText());
    }
    EXPECT_EQ(defIds, (std::vector<std::string>{"beacons_wr_0", "anvils_rb_0", "solars_cb_0"}));
    // A set drops duplicates: if two of the three cards shared an id, it would hold 2 and not
    // match 3.
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(state(), before);

    // Each request has one thing wrong: an unknown lesson, the same club on both sides, a team
    // that is not accepted as a club, and a missing opponent.
    for (const Dictionary& fields :
         {Dictionary{{"lesson", "Dancing"}, {"player_team", "prisms"}, {"opponent_team", "saguaros"}},
          Dictionary{{"lesson", "Crownmatch"}, {"player_team", "prisms"}, {"opponent_team", "prisms"}},
          Dictionary{{"lesson", "Crownmatch"}, {"player_team", "free_agent"}, {"opponent_team", "saguaros"}},
          Dictionary{{"lesson", "Crownmatch"}, {"player_team", "prisms"}}})
        EXPECT_NE(Fetch(Prepare("startTutorialMatch", fields)).status, 200) << Engine::Json::Write(fields);
}

TEST_F(TutorialServer, GivesTheNewSeasonsRosterOnce) {
    const int before = Cash();
    const Dictionary reply = OwnReply("claimSeason3StartRoster");
    EXPECT_FALSE(reply.At("rewards").AsDictionary().At("items").AsList().IsEmpty());
    EXPECT_EQ(Cash(), before + 1000);

    EXPECT_NE(Fetch(Prepare("claimSeason3StartRoster")).status, 200);
    // A second grant would show here as 2000 above the start.
    EXPECT_EQ(Cash(), before + 1000);
}

}  // namespace
}  // namespace Brim::LocalServer
