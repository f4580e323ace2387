#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/TutorialParams.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"

#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;

constexpr double kHour = 3600;

class EventsLesson : public ClientTest {
protected:
    /// An event open to the player, whose start and finish lie this many hours from now.
    void Serve(const std::string& id, const std::string& definition, double start, double finish) {
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        Push("setLeagueData", {{"id", id},
                               {"def_id", definition},
                               {"start_ts", now + start * kHour},
                               {"finish_ts", now + finish * kHour},
                               {"has_roster_requirements", true},
                               {"has_profile_requirements", true}});
    }

    /// The event that the lesson points at, when it is started as the hub starts it, without choosing one first.
    static std::string Taught() {
        TutorialManager& lessons = *TutorialManager::Instance();
        lessons.EventsId = "chosen_before";
        lessons.StartLesson(eLesson::EventsUnlock, false);
        std::string taught = lessons.EventsId;
        lessons.Reset();
        return taught;
    }
};

TEST_F(EventsLesson, PointsAtTheEventThatThePrioritiesChooseWhoeverStartedIt) {
    // Events in lead-up come before those under way, and of those the one that ends last.
    Serve("under_way", "rivals_pro", -1, 200000);
    Serve("lead_up_soon", "rivals_rookie", 1, 100000);
    Serve("lead_up_late", "weekend_cup", 1, 150000);
    Settle();
    EXPECT_EQ(Taught(), "lead_up_late");

    // Without the priorities, no event is put first.
    TutorialParams::Instance()->m_eventFTUE.m_useFFUEPriority = false;
    EXPECT_EQ(Taught(), "");
}

TEST_F(EventsLesson, StartedOverTheModeSelectItFirstShowsTheWayHomeWhereTheEventsButtonIs) {
    Serve("under_way", "rivals_pro", -1, 200000);
    Settle();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_MODE_SELECT");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ModeSelectScreen");

    TutorialManager::Instance()->StartLesson(eLesson::EventsUnlock, false);
    StepSeconds(1);
    const Handle<SceneObject> target = TutorialOverlay::Instance()->RelayTarget();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->ActiveInHierarchy()) << target->Path();
    EXPECT_EQ(target->Name(), "MenuButton");
}

}  // namespace
}  // namespace Tests
