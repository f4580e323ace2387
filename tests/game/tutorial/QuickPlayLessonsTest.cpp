/*
 * Takes the quick match's task lesson from the road that the server sends to the tap that
 * completes it. The road is pushed first, then the quick match flow is opened, and only then is
 * the lesson started, because the lesson looks for its target among the nodes on the screen. The
 * overlay is then asked what it points at and which taps it accepts.
 */
#include "framework/frontend/flow/FEFlowController.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"
#include "game/ui/shell/payloads/ModeStateData.h"

#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;

class QuickPlayLessons : public ClientTest {
protected:
    /// The quick match's road as the server would serve one that stops at a task: a match won, then the task.
    void ServeRoadWithTask() {
        // The nodes refer to each other by index: the match at 0 leads to the task at 1, which
        // names 0 as its predecessor. The match is complete and the task ready, so the task is the
        // node that waits.
        const Dictionary match{{"type", "match"},   {"team_id", "anvils"}, {"power", 1120},
                               {"skin", "default"}, {"index", 0},          {"state", "complete"},
                               {"prev", List()},    {"next", List{1}},     {"pos", List{0, 0}}};
        const Dictionary task{{"type", "task"},  {"index", 1},     {"state", "ready"},
                              {"prev", List{0}}, {"next", List()}, {"pos", List{1, 1}}};
        Push("setQuickMatchData", {{"bucket_id", "test"},
                                   {"expire_ts", -1},
                                   {"map", Dictionary{{"id", "rookie"}, {"nodes", List{match, task}}}}});
    }
};

TEST_F(QuickPlayLessons, TheTaskLessonPointsAtTheTaskThatWaitsOnTheRoad) {
    ServeRoadWithTask();
    Settle();
    Flow().PushFlowFsm("QuickMatch", Make<QuickMatchStateData>());
    Settle();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "QuickMatchScreen");

    TutorialManager::Instance()->StartLesson(eLesson::QuickPlayExplainTaskNode, false);
    StepSeconds(1);
    TutorialOverlay& overlay = *TutorialOverlay::Instance();
    ASSERT_TRUE(overlay.IsPromptActive());
    const Handle<SceneObject> target = overlay.RelayTarget();
    ASSERT_TRUE(target);
    // The target may be a part inside the node, so the widget is looked for upwards from it.
    EXPECT_TRUE(target->GetComponentInParent<SagaMapTaskNodeWidget>(true)) << target->Path();

    // The prompt waits for the task itself; once it is tapped, the lesson is done.
    overlay.OnBackgroundClicked();
    StepSeconds(1);
    EXPECT_TRUE(overlay.IsPromptActive());
    // The tap goes to the area of the mask, not to the node by name.
    TapObject("TutorialMaskLayer/Mask/Area");
    StepSeconds(1);
    EXPECT_FALSE(overlay.IsPromptActive());
    EXPECT_TRUE(PlayerData::GetTutorial()->IsLessonDone(eLesson::QuickPlayExplainTaskNode));
}

}  // namespace
}  // namespace Tests
