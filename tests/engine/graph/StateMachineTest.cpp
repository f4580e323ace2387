/*
 * Builds small graphs from XML, drives them by stepping the engine or sending events by hand, and
 * checks which states and actions ran. Note actions append to one global string, "+" and their
 * text on entering, "-" and their text on leaving, so a single comparison shows both what ran and
 * in which order. The fixture empties that string before each test, and Build wraps the graph in
 * an object called Flow with a child called Lamp for the graph's calls to act on.
 */
#include "engine/graph/StateMachine.h"

#include <gmock/gmock.h>

#include "engine/core/Type.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;

std::string g_trace;

struct Note : GraphAction {
    static void Describe(Type<Note>& type) {
        type.Field("text", &Note::text).Field("sends", &Note::sends).Field("throws", &Note::throws);
    }
    // The text is traced before anything can cut the action short, so a note that sends or throws
    // still shows as entered. A throw skips Finish.
    void OnEnter() override {
        g_trace += "+" + text;
        for (const std::string& event : sends) SendEvent(event);
        if (throws) throw std::runtime_error("noted");
        Finish();
    }
    void OnExit() override { g_trace += "-" + text; }

    std::string text;
    std::vector<std::string> sends;
    bool throws = false;
};

ENGINE_REGISTER(Note);

struct StateMachineTest : EngineTest {
    StateMachineTest() { g_trace.clear(); }

    static Handle<StateMachine> Build(const std::string& graph) {
        return InstantiateXml("<Object name='Flow'><Graph>" + graph + "</Graph><Object name='Lamp'/></Object>")
            ->GetComponent<StateMachine>();
    }
};

TEST_F(StateMachineTest, EventsFromActionsCutTheStateShortAndAreTakenInOrder) {
    const auto machine = Build(R"xml(
        <State name="A"><Note text="a" sends="IGNORED"/><Note text="b" sends="ONE, TWO"/><Note text="never"/>
          <On event="ONE" to="B"/></State>
        <State name="B"><Note text="c"/></State>
        <State name="C"/>
        <On event="TWO" to="C"/>)xml");
    Step();
    // IGNORED matches no transition, so b still enters. ONE then leaves A before the third note
    // starts, and TWO, sent in the same loop, is taken only once B has entered c, through the
    // transition that belongs to the whole graph.
    EXPECT_EQ(g_trace, "+a+b-a-b+c-c");
    EXPECT_EQ(machine->ActiveStateName(), "C");
}

TEST_F(StateMachineTest, RestartsWhenReactivatedAndTakesAnEventAtOnce) {
    const auto machine = Build(R"xml(
        <Variable name="label" value="first"/>
        <State name="Idle"><On event="GO" to="Leave"/></State>
        <State name="Leave"><Note text="{label}"/><Call onEnter="Flow:SetActive(false)"/><Note text="never"/></State>)xml");
    machine->SendEvent("GO");
    // Leave deactivates its own object while it is being entered, so no state is active and the
    // last note is not reached.
    EXPECT_EQ(machine->ActiveStateName(), "");
    machine->Variables().Set("label", 2);
    // Sent while the object is inactive, this must leave no trace. The label set above outlasts
    // the restart, so the second run writes 2.
    machine->SendEvent("GO");

    machine->GetSceneObject()->SetActive(true);
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    machine->SendEvent("GO");
    EXPECT_EQ(g_trace, "+first-first+2-2");
}

TEST_F(StateMachineTest, ASequenceWaitsForEachActionAndSurvivesAThrow) {
    const auto machine = Build(R"xml(
        <Variable name="count" kind="Int"/>
        <State name="Run" sequence="true"><Delay seconds="1"/><Note throws="true"/><Assign variable="count" value="3"/>
          <On event="FINISHED" to="Test"/></State>
        <State name="Test"><If variable="count" equals="3" then="YES"/><On event="YES" to="Done"/></State>
        <State name="Done"><Call onEnter="Lamp:SetActive(false)"/></State>)xml");
    StepSeconds(0.9);
    // The throwing note has no text but would still add "+", so an empty trace proves that it
    // waits for the delay of 1 s.
    EXPECT_EQ(g_trace, "");
    StepSeconds(0.2);
    // At 1.1 s the throw is reported once and the sequence goes on: count becomes 3, If sends YES,
    // and Done switches the lamp off, all within the same call.
    EXPECT_EQ(TakeErrors("in state Run of Flow"), 1);
    EXPECT_EQ(machine->ActiveStateName(), "Done");
    EXPECT_FALSE(machine->GetTransform()->Find("Lamp")->GetSceneObject()->ActiveSelf());
}

TEST_F(StateMachineTest, AnEndlessLoopStopsTheGraph) {
    const auto machine = Build(R"xml(<State name="Spin"><On event="FINISHED" to="Spin"/></State>)xml");
    // Spin has no actions, so it finishes at once and re-enters itself. The second step must add
    // no further error, because the graph is disabled by then.
    Step(2);
    EXPECT_EQ(TakeErrors("loops without waiting"), 1);
    EXPECT_FALSE(machine->IsEnabled());
}

TEST_F(StateMachineTest, AMisspeltNameIsALoadErrorWithItsLine) {
    for (const char* fault : {"<On event='GO' to='Nowhere'/>", "<Nowhere/>", "<Note Nowhere='1'/>",
                              "<Note text='{Nowhere}'/>", "<Assign variable='Nowhere'/>"}) {
        EXPECT_THAT([&] { Build("<State name='A'>\n" + std::string(fault) + "</State>"); },
                    testing::ThrowsMessage<AssetError>(testing::ContainsRegex(":2.*Nowhere")))
            << fault;
    }
}

}  // namespace
}  // namespace Tests
