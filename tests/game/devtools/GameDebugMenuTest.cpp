#include "engine/core/Random.h"
#include "game/devtools/menu/DebugMenu.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Shared::DebugMenu;

class GameDebugMenuTest : public MatchTest {
protected:
    GameDebugMenuTest() {
        StartMatch();
        DebugMenu::Instance()->Open();
        Step(2);
    }

    /// Whether those frames drew from the match's shared random stream.
    bool DrawsFromTheMatch(int frames) {
        const Random before = Random::Shared();
        Step(frames);
        Random copy = before;
        return copy.NextFloat() != Random::Shared().NextFloat();
    }
};

TEST_F(GameDebugMenuTest, LookingAtTheDifficultyPageLeavesTheMatchsChanceAlone) {
    MatchSetup().m_difficulty.RestrictToBestRoute();
    ASSERT_FALSE(DrawsFromTheMatch(10)) << "the paused match draws by itself";
    DebugMenu::Instance()->GetSection("Difficulty")->m_expanded = true;
    EXPECT_FALSE(DrawsFromTheMatch(10));
    EXPECT_TRUE(DebugMenu::IsShowing());
}

}  // namespace
}  // namespace Tests
