/*
 * Checks a program's crafting tab at two depths. One test works on the model alone: it feeds in a
 * recipe and its progress as server commands and asks a static function whether the tab calls for
 * the player. The other boots a whole client whose Crafting lesson is untaught, opens the
 * program's screen and taps through the lesson from list to end. That second test needs its order
 * of calls, since each tap is aimed at what the step before it has put on screen.
 */
#include "engine/ui/RectTransform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shop/programs/ProgramActivityScreen.h"
#include "game/ui/training/crafting/CraftingEventItem.h"
#include "game/ui/training/crafting/CraftingPanel.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using ProgramActivityCrafting = ModelTest;

TEST_F(ProgramActivityCrafting, ARecipeThatPaysMarksItsProgramsTab) {
    // The window runs from 0 to 4e9 seconds, so the recipe is open whatever the clock says. The
    // recipe is served before its progress, which refers to it by the same id.
    Command("setCraftingEvent", R"({"id": "forge", "start_ts": 0, "finish_ts": 4e9, "total_stock": -1,
        "programs": ["spring"], "ingredients": [{"id": "fee", "type": "resource", "resource_type": "cash", "num": 1}]})");
    Command("setCraftingProgress", R"({"craft_id": "forge", "state": "RewardsReady"})");
    EXPECT_TRUE(ProgramActivityScreen::CraftingTabCalls("spring")) << "a started recipe whose rewards wait";
    EXPECT_FALSE(ProgramActivityScreen::CraftingTabCalls("autumn")) << "another program's recipe";

    Command("setCraftingProgress", R"({"craft_id": "forge", "state": "InProgress"})");
    // Both reasons to call are taken away together: the state no longer has rewards waiting, and
    // the recipe is marked as seen, so being new cannot light the tab either.
    PlayerData::GetCraftingData()->GetEventData("forge")->SetSeen();
    EXPECT_FALSE(ProgramActivityScreen::CraftingTabCalls("spring")) << "a seen recipe under way waits for nothing";
}

}  // namespace
}  // namespace Tests

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

/// A player who has still to be taught crafting, which has just opened to him, and who goes to a program's recipes
/// first.
class ProgramCraftingLesson : public BootTest {
protected:
    ProgramCraftingLesson() {
        // Must come before the game starts, because the account made at boot is what has to carry
        // the untaught lesson.
        m_server.Control("document",
                         {{"name", "new_accounts"}, {"set", Dictionary{{"lessons_to_teach", List{"Crafting"}}}}});
        StartGame();
        WaitForFrontend();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        // The level is pushed once the hub is on top, so crafting opens during a running session
        // and not at login.
        Push("setPlayerLevel", ServerDocument("level", {{"level", 12}}));
        Settle();
    }
};

TEST_F(ProgramCraftingLesson, ThePanelTeachesItsFirstOpenRecipeThenItsIngredientsAndRewards) {
    // Set before the flow state is pushed, so that the screen finds the override when it opens.
    ProgramActivityScreen::g_overrideTab = ProgramActivityScreen::eTabs::Crafting;
    Flow().PushFlowFsm("ProgramActivity", Make<ProgramStateData>(PlayerData::GetSeasonalProgramData()->ProgramId()));
    Step(10);
    SettleScreens();
    const auto tutorial = TutorialManager::Instance();
    ASSERT_EQ(tutorial->CurrentLesson(), TutorialManager::eLesson::Crafting);
    const auto panel = Screens()
                           .GetComponentOnScreen<ProgramActivityScreen>("ProgramActivityScreen")
                           ->GetComponentInChildren<CraftingPanel>();
    ASSERT_TRUE(panel);
    // The recipe is read from the panel and not named here, so the test follows whichever one the
    // lesson has picked.
    const auto chosen = PlayerData::GetCraftingData()->GetEventData(panel->CraftingTutorialEventId);
    ASSERT_TRUE(chosen) << "the lesson's recipe is one of the panel's";
    EXPECT_EQ(PlayerData::GetCraftingData()->GetProgressData(chosen->Id)->State, CraftingProgress::eState::None);

    Step(60);
    // The prompt points at the lesson's recipe, wherever its row stands in the list.
    const auto target = TutorialOverlay::Instance()->RelayTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Name(), "OpenRecipe");
    // A tap at the centre of the target's rectangle goes through input, so it also proves that the
    // prompt points at something that can be pressed.
    QueueTap(target->GetComponent<RectTransform>()->ScreenRect(nullptr).Center());
    Step(2);
    SettleScreens();
    EXPECT_EQ(panel->PanelState(), CraftingPanel::ePanelState::Recipe);
    Handle<KW::Frontend::UIDataDictionary> recipe;
    // The row is found by its event id among the active items; inactive items and ones without an
    // event are passed over.
    for (const auto& item : panel->GetComponentsInChildren<CraftingEventItem>(true))
        if (item->IsActiveAndEnabled() && item->Event() && item->Event()->Id == chosen->Id)
            recipe = item->GetComponent<KW::Frontend::UIDataDictionary>();
    ASSERT_TRUE(recipe);
    // The ingredients are shown from their first, the rewards with the ingredients scrolled to their last.
    const int lastIngredient = static_cast<int>(chosen->Ingredients.size()) - 1;
    // Each pass checks the scroll value first and then taps to move the lesson on. With three
    // ingredients the values are 0 and then 2; with one ingredient both are 0.
    for (const int scrolledTo : {0, lastIngredient}) {
        ASSERT_EQ(tutorial->CurrentLesson(), TutorialManager::eLesson::Crafting) << scrolledTo;
        EXPECT_EQ(recipe->GetInt("scroll_to_end"), scrolledTo);
        QueueTap({640, 360});
        Step(10);
        SettleScreens();
    }
    // The second tap of the loop was the last one needed, so the lesson has to finish without more
    // input.
    EXPECT_TRUE(StepUntil([&] { return tutorial->IsLessonDone(TutorialManager::eLesson::Crafting); }));
}

}  // namespace
}  // namespace Tests
