/*
 * Opens the debug menu over a running match and checks what the menu may and may not change there.
 * The random stream must stay untouched by a page that is only looked at, time must stop only when
 * its switch is on, and a control setting must reach the static tunables. Sections are expanded in
 * code, and their switches are then tapped where they were drawn.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/controls/SkillsGestureControlArea.h"
#include "game/match/hud/ScaleToRealWorldSize.h"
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

    void Press(const std::string& text) {
        const auto& items = DebugMenu::DrawnItems();
        // The whole text has to match, and the item must already be drawn, so a section needs a
        // step after it is expanded.
        const auto found = std::ranges::find(items, text, &DebugMenu::DrawnItem::text);
        ASSERT_NE(found, items.end()) << text;
        QueueTap(found->rect.Center());
        Step(3);
    }

    /// Whether those frames drew from the match's shared random stream.
    bool DrawsFromTheMatch(int frames) {
        // Equal states give equal next numbers, so if nobody drew in between, the copy and the
        // shared stream agree. The comparison itself takes one number from the shared stream.
        const Random before = Random::Shared();
        Step(frames);
        Random copy = before;
        return copy.NextFloat() != Random::Shared().NextFloat();
    }
};

TEST_F(GameDebugMenuTest, LookingAtTheDifficultyPageLeavesTheMatchsChanceAlone) {
    MatchSetup().m_difficulty.RestrictToBestRoute();
    // Sets the baseline: if the match drew numbers by itself, the check with the page open would
    // prove nothing about the page.
    ASSERT_FALSE(DrawsFromTheMatch(10)) << "the paused match draws by itself";
    DebugMenu::Instance()->GetSection("Difficulty")->m_expanded = true;
    EXPECT_FALSE(DrawsFromTheMatch(10));
    EXPECT_TRUE(DebugMenu::IsShowing());
}

TEST_F(GameDebugMenuTest, PlayStandsStillWhileTheMenuIsOpenOnlyWithItsSwitchOn) {
    Step(3);
    EXPECT_GT(Time::TimeScale(), 0);
    DebugMenu::Instance()->GetSection("Pause")->m_expanded = true;
    Step(2);
    Press("Pause while Open");
    EXPECT_EQ(Time::TimeScale(), 0);

    // The switch stays on while the menu is closed: time runs again now and stops once more on
    // reopening, with no second press.
    DebugMenu::Instance()->Close();
    Step(3);
    EXPECT_GT(Time::TimeScale(), 0);
    DebugMenu::Instance()->Open();
    Step(3);
    EXPECT_EQ(Time::TimeScale(), 0);
    Press("Pause while Open");
    EXPECT_GT(Time::TimeScale(), 0);
}

TEST_F(GameDebugMenuTest, TheControlsPageSetsTheTouchWidgetsForTheWholeProcess) {
    DebugMenu::Instance()->GetSection("Controls")->m_expanded = true;
    Step(2);
    const auto& items = DebugMenu::DrawnItems();
    EXPECT_NE(
        std::ranges::find(items, "Widget Inches : 0.50 \t Size of the widgets in inches", &DebugMenu::DrawnItem::text),
        items.end());
    // The press flips the setting, so it has to start out true for the change to show.
    ASSERT_TRUE(Brim::SkillsGestureControlArea::g_tunables->RECENTER_SKILLS_ON_TAP);
    Press("Recenter skills button on tap");
    EXPECT_FALSE(Brim::SkillsGestureControlArea::g_tunables->RECENTER_SKILLS_ON_TAP);
}

}  // namespace
}  // namespace Tests
