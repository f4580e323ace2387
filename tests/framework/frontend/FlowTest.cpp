/*
 * Runs a small frontend of screens and flows and checks how flows are pushed, popped and rebooted,
 * and what that does to the screens. The fixture registers screens and flows by name; a test then
 * starts the main graph, through StartAtHome or with a graph of its own, before it taps buttons or
 * calls Flow directly. The main graph reacts to events by pushing flows, and a flow shows its
 * screens on entry and pops itself on back. Screen changes take time, so tests that call Flow
 * directly let the screens settle before they look at the top one.
 */
#include <gmock/gmock.h>

#include "engine/platform/OpenUrl.h"
#include "framework/frontend/flow/FrontendTweaks.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace KW::Frontend;

// Counts its disposals, so a test can tell a payload that is still held from one disposed of once
// or twice.
struct Payload : Object, IFlowStateData, IDisposable {
    void Dispose() override { ++disposals; }

    int disposals = 0;
};

class Flows : public FrontendTest {
protected:
    Flows() {
        AddScreen("Home", R"(<Screen onBack=''>
            <Button name='Open' flow='ON_SHOP'/><Button name='Off' flow='ON_SHOP' interactable='false'/>
            <Button name='Help'><OpenURLOnClick urlId='help'/></Button></Screen>)");
        AddScreen("Store", "<Screen><Button name='Buy'><PushFlowFsmOnClick fsmName='Confirm'/></Button></Screen>");
        AddScreen("Question", "<Dialog title='Sure?'/>");
        AddFlow("Shop", FlowShowing("FeatureSilo", "<SetScreenStack screenStack='Store'/>"));
        AddFlow("Pack", FlowShowing("FeatureSilo", ""));
        AddFlow("Quiet", FlowShowing("Child", ""));
        AddFlow("Confirm",
                FlowShowing("Child", "<PushScreen screenName='Question'/>", "<RemoveScreen screenName='Question'/>"));
    }

    static std::string FlowShowing(const std::string& type, const std::string& onEnter,
                                   const std::string& onExit = "") {
        // A flow waits in Idle for ON_ENTER, does its work in Open, and on ON_BACK runs the exit
        // actions before it pops itself. Those actions come first because the pop ends the flow.
        return "<Flow type='" + type + "'><Graph><State name='Idle'><On event='ON_ENTER' to='Open'/></State>" +
               "<State name='Open'>" + onEnter + "<On event='ON_BACK' to='Close'/></State>" + "<State name='Close'>" +
               onExit + "<PopFlowFsm/></State></Graph></Flow>";
    }

    void StartAtHome() {
        // ON_REBOOT stands outside the states, so it applies in whichever state the graph is.
        // ON_AGAIN leads from Shopping back into Shopping, which pushes Shop a second time.
        StartFrontend(R"(<On event='ON_REBOOT' to='Rebooted'/>
            <State name='Home'><SetScreenStack screenStack='Home'/><On event='ON_SHOP' to='Shopping'/></State>
            <State name='Shopping'><PushFlowFsm fsmName='Shop'/><On event='ON_DONE' to='Home'/>
              <On event='ON_AGAIN' to='Shopping'/></State>
            <State name='Rebooted'/>)");
    }
};

TEST_F(Flows, ButtonsAndBackWalkIntoASiloAndAChildAndOutAgain) {
    StartAtHome();
    TapObject("Off");
    EXPECT_EQ(TopScreen(), "Home");

    // The second visit repeats the first, so a flow or screen left behind by the first way out
    // would show up here.
    for (int visit = 0; visit < 2; ++visit) {
        TapObject("Open");
        EXPECT_EQ(Screens().GetCurrentScreen()->StackName(), "Shop");
        TapObject("Buy");
        EXPECT_EQ(TopScreen(), "Question");
        TapObject("CloseButton");
        EXPECT_EQ(TopScreen(), "Store");
        PressBack();
        EXPECT_EQ(TopScreen(), "Home");
        EXPECT_TRUE(Flow().IsAtState("Home"));
    }
}

TEST_F(Flows, TheExitCallbackRunsOnlyWhileTheParentIsWhereItWas) {
    StartAtHome();
    std::vector<std::string> exits;
    const auto note =
        FEFlowFsm::ExitCallback::Unowned([&](const auto&, const std::string& event) { exits.push_back(event); });
    // Three pops, one callback: the first has an event and the parent is still at Home, the second
    // has no event, and before the third the parent has moved to Rebooted. That last case must
    // stay last, since the parent does not return to Home.
    for (const std::string exitEvent : {"ON_DONE", "", "LATE"}) {
        Flow().PushFlowFsm("Quiet", "", "", {}, note);
        if (exitEvent == "LATE")
            Flow().GetFlowFsm("Main")->GetSceneObject()->SendMessage("SendEvent", Value("ON_REBOOT"));
        Flow().PopFlowFsm("Quiet", exitEvent);
    }
    EXPECT_THAT(exits, testing::ElementsAre("ON_DONE"));
}

TEST_F(Flows, ASiloThatIsPushedAgainByItsOwnExitEventStaysOpen) {
    StartAtHome();
    TapObject("Open");
    // The exit event makes the main graph push Shop while the old Shop is being popped. The pop
    // must take away the old one and leave the new one open.
    Flow().PopFlowFsm("Shop", "ON_AGAIN");
    SettleScreens();
    EXPECT_EQ(TopScreen(), "Store");
    PressBack();
    EXPECT_TRUE(Flow().IsAtState("Home"));
}

TEST_F(Flows, PushingAnOpenSiloCutsTheStackBackToIt) {
    StartAtHome();
    // The last push finds Shop already open, so Pack and Quiet above it are closed and no second
    // Shop is stacked.
    for (const char* name : {"Shop", "Pack", "Quiet", "Shop"}) Flow().PushFlowFsm(name);
    SettleScreens();
    EXPECT_FALSE(Flow().IsFlowFsmActive("Pack"));
    EXPECT_TRUE(Flow().IsTopFsm(Flow().GetFlowFsm("Shop")));
    EXPECT_EQ(TopScreen(), "Store");
}

TEST_F(Flows, APayloadBelongsToTheFlowThatFirstAsksUntilThatEnds) {
    StartAtHome();
    const auto older = Make<Payload>();
    const auto newer = Make<Payload>();
    Flow().AddStateData(older);
    Flow().PushFlowFsm("Pack", newer);
    // Finding a payload does not claim it, so the lookup on the stack below still comes back
    // empty. Getting one does: Pack takes newer, the payload it was pushed with, and gets the same
    // one when it asks again.
    EXPECT_EQ(Flow().FindFlowStateData<Payload>(), older);
    EXPECT_FALSE(Flow().FindFlowStateDataOnStack<Payload>(""));
    EXPECT_EQ(Flow().GetFlowStateData<Payload>(), newer);
    EXPECT_EQ(Flow().GetFlowStateData<Payload>(), newer);

    Flow().PushFlowFsm("Quiet");
    EXPECT_EQ(Flow().FindFlowStateDataOnStack<Payload>("Pack"), newer);
    EXPECT_EQ(Flow().GetFlowStateData<Payload>(), older);
    // A second Quiet gets the same payload, but the first Quiet asked before it and keeps it.
    // Popping the second one therefore disposes of nothing.
    Flow().PushFlowFsm("Quiet");
    EXPECT_EQ(Flow().GetFlowStateData<Payload>(), older);
    Flow().PopFlowFsm("Quiet");
    EXPECT_EQ(older->disposals, 0);

    // Popping Pack also ends the first Quiet above it, so both payloads are disposed of, once
    // each.
    Flow().PopFlowFsm("Pack");
    EXPECT_EQ(older->disposals, 1);
    EXPECT_EQ(newer->disposals, 1);
    EXPECT_FALSE(Flow().FindFlowStateData<Payload>());
}

TEST_F(Flows, ARebootDropsEverythingAboveTheBottom) {
    StartAtHome();
    Flow().PushFlowFsm("Quiet");
    Flow().PushFlowFsm("Shop", Make<Payload>());
    // With this off, the flows above Main go but Main itself stays at Home. With it on, Main also
    // leaves Home for Rebooted.
    FrontendTweaks::Get().rebootRemovesBottomChildren = false;
    Flow().Reboot();
    EXPECT_TRUE(Flow().IsAtState("Home"));
    EXPECT_FALSE(Flow().FindFlowStateData<Payload>());
    EXPECT_FALSE(Screens().GetTopDynamicScreenStack());

    FrontendTweaks::Get().rebootRemovesBottomChildren = true;
    Flow().Reboot();
    EXPECT_TRUE(Flow().IsAtState("Rebooted"));
}

TEST_F(Flows, MistakesAreReported) {
    StartAtHome();
    // An event for a stack name that no flow has returns false and reports an error.
    EXPECT_FALSE(Flow().SendFlowEvent("ON_SHOP", "attic"));
    Flow().PushFlowFsm("Main");
    Flow().PushFlowFsm("Nowhere");
    EXPECT_EQ(TakeErrors("Failed to find fsm with stack name attic for event ON_SHOP"), 1);
    EXPECT_EQ(TakeErrors("Can't flow fsm of type Primary Main"), 1);
    EXPECT_EQ(TakeAssertions("Couldn't find fsm Nowhere"), 1);
}

TEST_F(Flows, ALinkOpensOnlyWhenItIsKnownAndSafe) {
    StartAtHome();
    std::vector<std::string> opened;
    // The comma expression notes the address and then returns true.
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    TapObject("Help");
    EXPECT_EQ(TakeErrors("URL not found: help"), 1);
    // Both addresses are known under the same id, but the file one never reaches the handler.
    for (const char* url : {"file:///etc/passwd", "https://help.example/"}) {
        FrontendTweaks::Get().urls["help"] = url;
        TapObject("Help");
    }
    EXPECT_THAT(opened, testing::ElementsAre("https://help.example/"));
}

TEST_F(Flows, AWipeCoversAChangeAndAStoredStackComesBack) {
    StartFrontend(R"(<Variable name='saved' kind='Text'/>
        <State name='Start'><SetScreenStack screenStack='Home, Store'/><StoreScreenStack store='saved'/>
          <On event='GO' to='Wipe'/></State>
        <State name='Wipe'><SetScreenStackWithFullscreenWipe wipeName='Question' screenStack='Store'/>
          <On event='FINISHED' to='Restore'/></State>
        <State name='Restore'><SetScreenStack screenStack='{saved}'/></State>)");
    Flow().SendFlowEvent("GO");
    // Stops at the first step at which Home has left the stack. The wipe's layer must be fully in
    // by then, or the change would be seen.
    ASSERT_TRUE(StepUntil([] { return !Screens().IsScreenOnStack("Home"); }));
    EXPECT_EQ(Screens().FindLayer("QuestionLayer")->State(), FELayer::eState::IN);
    ASSERT_TRUE(StepUntil([] { return Flow().IsAtState("Restore"); }));
    SettleScreens();
    // The stored list brings back both screens in their old order, although the wipe had left
    // Store alone on the stack.
    EXPECT_THAT(Screens().DebugStateSummary(), testing::StartsWith("ScreenStack : Home, Store\n"));
}

TEST_F(Flows, AScreenShownDuringAStateStaysItsLeastTime) {
    StartFrontend(R"(<State name='Idle'><On event='GO' to='Busy'/></State>
        <State name='Busy'><Delay seconds='0.1'/><ShowScreenDuringState screenName='Question'/></State>)");
    Flow().SendFlowEvent("GO");
    // The delay is over after 0.1 seconds, yet the dialog is still up at 0.4 and has gone by 0.7.
    StepSeconds(0.4);
    EXPECT_EQ(TopScreen(), "Question");
    StepSeconds(0.3);
    EXPECT_EQ(TopScreen(), "");
}

}  // namespace
}  // namespace Tests
