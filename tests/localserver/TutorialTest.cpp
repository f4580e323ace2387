#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// A new player, who has every lesson to do.
class TutorialServer : public LocalServerTest {
protected:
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
    EXPECT_NE(runDone, none);
    Call("completeTutorialLesson", {{"lesson_id", 2}});
    EXPECT_EQ(LessonsDone(), runDone);
    EXPECT_NE(Fetch(Prepare("completeTutorialLesson", {{"lesson_id", 999}})).status, 200);
    EXPECT_EQ(LessonsDone(), runDone);
}

TEST_F(TutorialServer, AnswersEveryResultOfALessonsMatchAndGivesNothingForIt) {
    const auto state = [&] {
        return Engine::Json::Write(List{Document("tutorial"), Document("resources"), Document("stats")});
    };
    const std::string before = state();
    // A lesson given up, given up again once it has started over, and a match won.
    for (const auto& [forfeit, playerScore] : {std::pair{true, 0}, {true, 0}, {false, 21}}) {
        const Dictionary reply = Call("finishTutorialMatch", {{"lesson", "RunBall"},
                                                              {"won", playerScore > 7},
                                                              {"player_score", playerScore},
                                                              {"opponent_score", 7},
                                                              {"forfeit", forfeit}});
        EXPECT_EQ(KeysOf(reply), std::vector<std::string>{"finishTutorialMatch"}) << Engine::Json::Write(reply);
        EXPECT_TRUE(reply.At("finishTutorialMatch").AsDictionary().IsEmpty());
    }
    EXPECT_EQ(state(), before);

    for (const Dictionary& fields : {Dictionary{{"lesson", "Dancing"}}, Dictionary{{"lesson", 2}}, Dictionary{}})
        EXPECT_NE(Fetch(Prepare("finishTutorialMatch", fields)).status, 200) << Engine::Json::Write(fields);
}

TEST_F(TutorialServer, GivesTheNewSeasonsRosterOnce) {
    const int before = Cash();
    const Dictionary reply = OwnReply("claimSeason3StartRoster");
    EXPECT_FALSE(reply.At("rewards").AsDictionary().At("items").AsList().IsEmpty());
    EXPECT_EQ(Cash(), before + 1000);

    EXPECT_NE(Fetch(Prepare("claimSeason3StartRoster")).status, 200);
    EXPECT_EQ(Cash(), before + 1000);
}

}  // namespace
}  // namespace Brim::LocalServer
