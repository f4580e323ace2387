/*
 * Puts two rewards through the same row widget, one after the other, to prove that nothing of the
 * first shows through on the second. The row is built from XML with the variables that the widget
 * writes.
 */
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/devtools/programs/DebugProgramRewards.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using Status = DebugProgramRewardAccountData::CollectedStatus;

using DebugProgramRewards = ClientTest;

TEST_F(DebugProgramRewards, ARewardWithoutItemsShowsNoStatusOrCountLeftOnItsRowByAnother) {
    const auto row = InstantiateXml(
        "<Row><DD_ProgramRewardWidget/>"
        "<Variables reward_id='' reward_count='0' rewards='' is_complete='false' can_collect='false'/></Row>");
    const auto widget = row->GetComponent<DD_ProgramRewardWidget>();
    // Hands a new reward to the one widget at index 0, as when a list uses a row again.
    const auto show = [&](const std::string& bundle, Status status) {
        const auto reward = Make<DebugProgramRewardAccountData>();
        reward->RewardDefinitionID = bundle;
        reward->Status = status;
        widget->OnInitItem(0, Value(reward));
    };
    // Fills the row first; without the two asserts below, the later checks for false and zero
    // could pass on variables that were never set.
    show("small_cash", Status::Pending);
    ASSERT_TRUE(widget->GetBool("can_collect"));
    ASSERT_GE(widget->GetInt("reward_count"), 1);

    show("no_such_bundle", Status::Pending);
    EXPECT_EQ(widget->GetString("reward_id"), "no_such_bundle");
    EXPECT_FALSE(widget->GetBool("can_collect"));
    EXPECT_FALSE(widget->GetBool("is_complete"));
    EXPECT_EQ(widget->GetInt("reward_count"), 0);
    EXPECT_TRUE(widget->GetVariable("rewards").IsNull());
}

}  // namespace
}  // namespace Tests
