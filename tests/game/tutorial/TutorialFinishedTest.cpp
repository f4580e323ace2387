/*
 * Runs a small state machine that asks whether the tutorial is finished and branches on the event
 * it gets back. The same question is put before and after the last compulsory lesson is marked
 * done in the player's tutorial record.
 */
#include "engine/graph/StateMachine.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerTutorial.h"

#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = PlayerTutorial::eLesson;

class TutorialFinished : public ClientTest {
protected:
    TutorialFinished() : ClientTest({{"lessons_to_teach", List{"AddPackToRoster"}}}) {}

    /// The state that a flow asking at its start goes to.
    std::string Branch() {
        // Each call builds a new machine, so the second answer cannot be left over from the first.
        const auto machine = InstantiateXml(R"xml(<Object name='Flow'><Graph>
            <State name="Ask"><IsTutorialFinished/><On event="ON_FINISHED" to="Finished"/>
              <On event="ON_UNFINISHED" to="Unfinished"/></State>
            <State name="Finished"/><State name="Unfinished"/></Graph></Object>)xml")
                                 ->GetComponent<StateMachine>();
        // The branch is taken within this one frame.
        Step();
        return machine->ActiveStateName();
    }
};

TEST_F(TutorialFinished, AFlowBranchesOnTheLastCompulsoryLesson) {
    PlayerTutorial& tutorial = *PlayerData::GetTutorial();
    ASSERT_FALSE(tutorial.IsLessonDone(eLesson::AddPackToRoster));
    EXPECT_EQ(Branch(), "Unfinished");

    tutorial.SetTutorialDone(eLesson::AddPackToRoster, true);
    EXPECT_EQ(Branch(), "Finished");
}

}  // namespace
}  // namespace Tests
