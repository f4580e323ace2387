#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using PlayerRoot = ModelTest;

TEST_F(PlayerRoot, TakesTheAccountFactsFromTheLogInReply) {
    EXPECT_FALSE(Player()->IsPlayerNameSet());
    EXPECT_EQ(Player()->PlayerName(), "TEXT_DefaultPlayerName");
    EXPECT_EQ(Player()->Segment(), 0);

    ServerDocument("profile", {{"name", "Dana"}, {"is_linked", true}});
    Player()->SetDOB("1990");
    LogInAgain();
    EXPECT_EQ(Player()->PlayerName(), "Dana");
    EXPECT_TRUE(Player()->IsLinked());
    EXPECT_EQ(Player()->DOB(), "1990");
    EXPECT_LT(Player()->GetTimeSinceInstall(), 5);
}

}  // namespace
}  // namespace Tests
