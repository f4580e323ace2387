/*
 * Checks that the minting lesson starts when the player comes back to the hub holding a mint
 * token, and not without one. The lesson is put on the server's new accounts before StartGame, so
 * the player who signs in already has it to learn.
 */
#include "engine/core/Value.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;

/// A player who is still to be taught minting, at the hub.
class HubMintLesson : public BootTest {
protected:
    HubMintLesson() {
        m_server.Control("document",
                         {{"name", "new_accounts"}, {"set", Dictionary{{"lessons_to_teach", List{"TrainingMint"}}}}});
        StartGame();
        WaitForFrontend();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    /// As when the player comes back to the hub.
    void Refocus() {
        // Another screen has to cover the hub and go away again, because the return is what makes
        // the hub look for a lesson.
        Flow().PushFlowFsm("Achievements");
        SettleScreens();
        PressBack();
        SettleScreens();
        Step(5);
    }
};

TEST_F(HubMintLesson, StartsOnceTheHubFindsAMintTokenOfAnyRarity) {
    Refocus();
    EXPECT_FALSE(TutorialManager::Instance()->IsActive()) << "no token, no lesson";

    Push("setPlayerResources", ServerDocument("resources", {{"mint_token_epic", 1}}));
    Settle();
    Refocus();
    ASSERT_TRUE(TutorialManager::Instance()->IsActive());
    EXPECT_EQ(TutorialManager::Instance()->CurrentLesson(), eLesson::TrainingMint);
}

}  // namespace
}  // namespace Tests
