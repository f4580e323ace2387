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
