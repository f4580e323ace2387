#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/shell/modeselect/ModePanels.h"
#include "game/ui/shell/modeselect/ProgramPanels.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using KW::Frontend::UIDataDictionary;

using ModePanelsTest = ClientTest;

TEST_F(ModePanelsTest, ANewPlayerHasAPlaceInTheLeague) {
    const auto panel = InstantiateXml("<Object><ModeSelectLeaguePanel/><Variables state='' rank='-1'/></Object>");
    panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenActivated();

    EXPECT_EQ(panel->GetComponent<UIDataDictionary>()->GetString("state"), "ACTIVE");
    EXPECT_GE(panel->GetComponent<UIDataDictionary>()->GetInt("rank"), 0);
}

TEST_F(ModePanelsTest, AProgramWithoutPointsCountsTowardsItsFirstReward) {
    const auto panel =
        InstantiateXml("<Object><ModeSelectProgramPanel/><Variables program_progress_string=''/></Object>");
    panel->GetComponent<ModeSelectProgramPanel>()->InitAsPrimarySeasonalProgram();

    EXPECT_THAT(panel->GetComponent<UIDataDictionary>()->GetString("program_progress_string"),
                testing::StartsWith("0/"));
}

}  // namespace
}  // namespace Tests
