/*
 * Checks when the reward calendar asks the server for a reset or a collection, and when the menu
 * shows it. The calendar's state is pushed to the client as the server would send it, then the
 * screen is opened or the menu refreshed, and the server's record of calls or the menu's variables
 * are read.
 */
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/programs/RewardCalenderParams.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/ui/shell/dialogs/RewardCalenderScreen.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class RewardCalendar : public ClientTest {
protected:
    // Brings the client to the hub before a test begins. EXPECT is used because ASSERT returns
    // from its function, which a constructor does not allow.
    RewardCalendar() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        Settle();
    }

    /// The first calendar collected to its last day, long ago: the screen asks the server for the next one.
    void CollectEveryDay() {
        const auto& calendars = RewardCalenderParams::Instance()->m_calenders;
        ASSERT_FALSE(calendars.empty());
        // Rewards count from 0, so for a calendar of 7 the last one collected is 6. The same state
        // goes to the server's document and to the client, so the two agree.
        const Dictionary state =
            ServerDocument("calendar", {{"calender_start_ts", 1.0},
                                        {"calender_end_ts", 0.0},
                                        {"calender_index", 0},
                                        {"last_collected_reward", std::ssize(calendars[0]->m_rewards) - 1},
                                        {"last_collected_reward_ts", 1.0},
                                        {"collection_buffer_time", 60.0},
                                        {"collection_period", 60.0}});
        Push("setRewardCalender", state);
    }

    void OpenCalendar() {
        QuickNav::Instance()->OnCalendarClicked();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "RewardCalenderScreen"; }));
        SettleScreens();
    }

    // An id that was not called reads as 0.
    int Calls(const std::string& id) const { return m_server.Control("document", {{"name", "calls"}}).Get(id).ToInt(); }
};

TEST_F(RewardCalendar, AResetThatChangesNothingIsNotAskedForAgainAtOnceAndNoDayPastTheLastIsCollected) {
    // Both handlers are given no result, so a reset leaves the calendar fully collected and the
    // screen's reason to ask again remains.
    m_server.Control("handler", {{"id", "resetRewardCalender"}});
    m_server.Control("handler", {{"id", "collectCalenderReward"}});
    CollectEveryDay();
    OpenCalendar();
    // Many steps for the screen to repeat itself in; the one request must still be the only one.
    Step(300);
    Settle();
    EXPECT_EQ(Calls("resetRewardCalender"), 1);

    // Called directly, as the next day would lie past the last reward.
    Screens().GetCurrentScreen()->GetComponent<RewardCalenderScreen>()->Collect();
    Step(10);
    Settle();
    EXPECT_EQ(Calls("collectCalenderReward"), 0);
    EXPECT_EQ(TopScreen(), "RewardCalenderScreen");
}

}  // namespace
}  // namespace Tests

namespace Tests {
namespace {

TEST_F(RewardCalendar, TheMenuMarksACalendarRewardOnlyWhenThePlayerHasACalendar) {
    using namespace Brim;
    const auto menu = [](std::string_view name) {
        return QuickNav::Instance()->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name).ToBool();
    };
    // An index of -1 means that the player has no calendar, while 0 below is the first one.
    Push("setRewardCalender", {{"calender_index", -1}});
    QuickNav::Instance()->UpdateCTA();
    EXPECT_FALSE(menu("show_calendar"));
    EXPECT_FALSE(menu("show_calendar_cta"));

    Push("setRewardCalender", {{"calender_index", 0}, {"calender_start_ts", 1.0}, {"last_collected_reward_ts", 0.0}});
    QuickNav::Instance()->UpdateCTA();
    EXPECT_TRUE(menu("show_calendar"));
}

}  // namespace
}  // namespace Tests
