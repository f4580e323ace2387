#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/ui/shop/programs/ProgramActivityScreen.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using ProgramActivityCrafting = ModelTest;

TEST_F(ProgramActivityCrafting, ARecipeThatPaysMarksItsProgramsTab) {
    Command("setCraftingEvent", R"({"id": "forge", "start_ts": 0, "finish_ts": 4e9, "total_stock": -1,
        "programs": ["spring"], "ingredients": [{"id": "fee", "type": "resource", "resource_type": "cash", "num": 1}]})");
    Command("setCraftingProgress", R"({"craft_id": "forge", "state": "RewardsReady"})");
    EXPECT_TRUE(ProgramActivityScreen::CraftingTabCalls("spring")) << "a started recipe whose rewards wait";
    EXPECT_FALSE(ProgramActivityScreen::CraftingTabCalls("autumn")) << "another program's recipe";

    Command("setCraftingProgress", R"({"craft_id": "forge", "state": "InProgress"})");
    PlayerData::GetCraftingData()->GetEventData("forge")->SetSeen();
    EXPECT_FALSE(ProgramActivityScreen::CraftingTabCalls("spring")) << "a seen recipe under way waits for nothing";
}

}  // namespace
}  // namespace Tests
