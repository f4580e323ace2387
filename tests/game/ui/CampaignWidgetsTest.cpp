/*
 * Checks that a row marks the player's own campaign club and not another. The row is built from
 * XML, takes team_id from its data dictionary, and shows the outcome as the True or False state of
 * its state machine.
 */
#include "engine/core/Enum.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using KW::Frontend::SimpleStateMachine;
using KW::Frontend::UIDataDictionary;

using CampaignWidgetsTest = ClientTest;

TEST_F(CampaignWidgetsTest, OnlyThePlayersOwnClubIsMarked) {
    const int own = PlayerData::GetCampaignData()->PlayerTeam();
    ASSERT_GE(own, 0);
    // The remainder keeps the other club in range: next to club 31 it is 0.
    const int other = (own + 1) % 32;
    const auto row = InstantiateXml("<Object><Variables team_id=''/>"
                                    "<Object><SimpleStateMachine/><DD_IsPlayersCampaignTeam variableName='team_id'/>"
                                    "<Object name='True'/><Object name='False'/></Object></Object>");
    const auto mark = row->GetComponentInChildren<SimpleStateMachine>(true);
    struct Case {
        Value club;
        std::string state;
    };
    // A club may come as its enum name or as its number; an empty text and -1 match no club.
    const std::vector<Case> cases = {
        {EnumName(static_cast<BrimStructure::eTeam>(own)), "True"},
        {EnumName(static_cast<BrimStructure::eTeam>(other)), "False"},
        {own, "True"},
        {other, "False"},
        {"", "False"},
        {-1, "False"},
    };
    // One row serves all the cases, so the mark must also fall back from True to False when the
    // variable changes.
    for (const Case& c : cases) {
        row->GetComponent<UIDataDictionary>()->SetVariable("team_id", c.club);
        EXPECT_EQ(mark->State(), c.state) << c.club.ToString();
    }
}

}  // namespace
}  // namespace Tests
