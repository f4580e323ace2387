#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class LineupEditor : public ClientTest {
protected:
    LineupEditor() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM",
                                                                  Make<DefaultEditTeamScreenStateData>());
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "EditTeamScreen"; }));
        SettleScreens();
        Settle();
    }

    static EditTeamScreen& Editor() {
        return *Screens().GetCurrentScreen()->GetComponentInChildren<EditTeamScreen>(true);
    }
    Value ServerPosition(const std::string& positionId) {
        return ServerDocument("lineups").At("default").AsDictionary().Get(positionId);
    }
};

TEST_F(LineupEditor, ClearingASectionEmptiesOnlyItsPositionsAndIsSavedOnLeaving) {
    ASSERT_FALSE(ServerPosition("qb_0").ToString().empty());
    Editor().SetTeamSection(eTeamSection::Defense, true, false);
    Editor().ResetTeam();
    EXPECT_EQ(Editor().GetPowerDeltaOfSection(eTeamSection::Offense), 0);
    EXPECT_GT(Editor().GetPowerDeltaOfSection(eTeamSection::Defense), 0);
    EXPECT_FALSE(Editor().DockPlayers().empty());

    PressBack();
    Settle();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_TRUE(ServerPosition("de_0").ToString().empty());
    EXPECT_FALSE(ServerPosition("qb_0").ToString().empty());
    EXPECT_EQ(Player()->GetTeamData()->FindLineup("default")->HasPlayerInSection(eTeamSection::Defense), false);
}

TEST_F(LineupEditor, TheBestTeamFillsTheSectionAgainAndTheDockKeepsOnlyCardsThatFit) {
    Editor().ResetTeam();
    for (const auto& entry : Editor().DockPlayers())
        EXPECT_TRUE(HasRole(eRole::Offence, entry->CardRole)) << EnumName(entry->CardRole);
    Editor().AutoSetTeam(false);
    EXPECT_EQ(Editor().GetPowerDeltaOfSection(eTeamSection::Offense), 0);
    for (const auto& slot : Editor().Slots())
        if (slot->TeamSection() == eTeamSection::Offense) EXPECT_TRUE(slot->Player()) << slot->RoleId();
}

}  // namespace
}  // namespace Tests
