/*
 * Checks how the screen manager composes stacks of screens and layers: transitions, focus, input,
 * draw order, loading through proxies, server commands and the safe area. Screens are added as
 * XML, the frontend is started, and a stack is then set or edited. Witness components on screens
 * and layers write their callbacks to one shared log, which a test empties and compares in order.
 * Tests that look at a settled stack use Show, while those that need the middle of a transition
 * edit the stack directly and step a few frames.
 */
#include <gmock/gmock.h>

#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/frontend/screens/FEScreenProxy.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "framework/frontend/screens/UISafeArea.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/ConnectedTest.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using testing::ElementsAre;
using testing::IsEmpty;

// Shared by both witness classes, so the order of calls across screens and layers is kept.
Global<std::vector<std::string>> g_calls;

// Empties the log as it returns it, so an expectation sees only the calls since the last take.
std::vector<std::string> TakeCalls() { return std::exchange(*g_calls, {}); }

// Can sit on a screen or on a part of its layer, since entries start with the name of the object
// that holds it. As a singleton screen it can also be reached, and loaded, through Instance().
class Witness : public SingletonFEScreen<Witness>,
                public IScreenActivatedHandler,
                public ITransitionInFinishHandler,
                public ITransitionOutStartHandler,
                public IScreenDisabledHandler,
                public IFocusHandler,
                public IUnfocusHandler,
                public IBackButtonHandler {
public:
    // Makes the three fields settable from XML, as in <Witness throws='true'/>.
    static void Describe(Type<Witness>& type) {
        type.Field("throws", &Witness::throws)
            .Field("takesBack", &Witness::takesBack)
            .Field("pushes", &Witness::pushes);
    }

    void OnScreenActivated() override { Note("activated"); }
    void OnTransitionInFinish() override { Note("in"); }
    void OnTransitionOutStart() override {
        Note("leaving");
        // Edits the stack from inside a callback that the manager makes while it is composing,
        // which is the case one test is after.
        if (!pushes.empty()) FEScreenManager::Instance()->PushScreen(pushes);
    }
    void OnScreenDisabled() override { Note("gone"); }
    void OnFocus(bool isInitial) override { Note(isInitial ? "first focus" : "focus"); }
    void OnUnfocus() override { Note("unfocus"); }
    bool OnBackButton() override {
        Note("back");
        // True ends the search for a taker, false lets the back press go on to the next handler.
        return takesBack;
    }

    bool throws = false;
    bool takesBack = false;
    std::string pushes;

private:
    void Note(const std::string& call) const {
        // Logged before the throw, so a call counts even when its handler fails.
        g_calls->push_back(GetName() + " " + call);
        if (throws) throw std::runtime_error("faulty handler");
    }
};
ENGINE_REGISTER(Witness);

/// Notes the calls that reach it on a screen's layer.
class LayerWitness final : public Component, public IScreenActivatedHandler, public IFocusHandler {
    void OnScreenActivated() override { g_calls->push_back(GetName() + " activated"); }
    void OnFocus(bool isInitial) override { g_calls->push_back(GetName() + (isInitial ? " first focus" : " focus")); }
};
ENGINE_REGISTER(LayerWitness);

class ScreenStacks : public FrontendTest {
protected:
    static void AddLayers(std::initializer_list<std::string> names) {
        for (const std::string& name : names) InstantiateXml("<Canvas><FECanvasLayer/></Canvas>")->SetName(name);
    }
    // The layer must exist, because the result is used without a check. The same holds for
    // TakesInput.
    static int DepthOf(const std::string& layer) { return Screens().GetComponentOnLayer<Canvas>(layer)->sortingOrder; }
    static bool TakesInput(const std::string& layer) {
        return Screens().GetComponentOnLayer<GraphicRaycaster>(layer)->IsEnabled();
    }
    // Replaces the whole stack and waits for the transitions to finish. An empty list takes every
    // screen off.
    void Show(const std::vector<std::string>& screens) {
        Screens().SetScreenStack(screens);
        SettleScreens();
    }
};

TEST_F(ScreenStacks, AScreenIsToldOfEachStepOfItsLife) {
    // The folder is not part of the screen's name: it is pushed as "A", and its layer is "ALayer".
    AddScreen("Shop/A", "<Screen><Witness/></Screen>");
    AddScreen("Cover", "<Dialog/>");
    AddScreen("Toast", "<BareScreen sharesFocus='true'/>");
    StartFrontend();

    Show({"A"});
    EXPECT_THAT(TakeCalls(), ElementsAre("A activated", "A first focus", "A in"));
    // Toast shares focus, so A hears nothing and keeps its input even though another screen is
    // above it.
    Show({"A", "Toast"});
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(TakesInput("ALayer"));
    Show({"A", "Cover", "Toast"});
    EXPECT_FALSE(TakesInput("ALayer"));
    EXPECT_TRUE(TakesInput("CoverLayer"));
    Show({"A"});
    Show({});
    // Cover takes the focus and gives it back when it goes, which is a plain "focus" and not a
    // first one. The empty stack then brings unfocus, leaving and gone, in that order.
    EXPECT_THAT(TakeCalls(), ElementsAre("A unfocus", "A focus", "A unfocus", "A leaving", "A gone"));
}

TEST_F(ScreenStacks, AScreenPushedBackBeforeItHasLeftIsShownAgainAndNeverToldItIsGone) {
    AddScreen("A", "<Screen><Witness/></Screen>");
    StartFrontend();
    Show({"A"});
    TakeCalls();
    // Setting the stack that is already shown must not start a transition.
    Screens().SetScreenStack({"A"});
    EXPECT_FALSE(Screens().IsTransitioning());
    EXPECT_TRUE(TakesInput("ALayer"));

    Screens().SetScreenStack({});
    // One frame is enough to start the leaving but not to finish it, and the assertion makes sure
    // of that before A is put back.
    Step();
    ASSERT_TRUE(Screens().IsTransitioningOut());
    Show({"A"});
    // A goes through a full new entry, with activation and a first focus, but without "gone" in
    // between.
    EXPECT_THAT(TakeCalls(), ElementsAre("A unfocus", "A leaving", "A activated", "A first focus", "A in"));
    EXPECT_TRUE(TakesInput("ALayer"));
    // Further frames would bring out a late "gone" left over from the cancelled exit.
    Step(3);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(ScreenStacks, ANewScreenAndInputWaitForTheOldScreenToLeave) {
    AddScreen("A", "<Screen/>");
    AddScreen("B", "<Screen><Witness/></Screen>");
    StartFrontend();
    Show({"A"});

    Screens().SetScreenStack({"B"});
    // The old screen loses its input at once, in the same call and before any frame has passed.
    EXPECT_FALSE(TakesInput("ALayer"));
    Step(4);
    ASSERT_TRUE(Screens().IsTransitioningOut());
    EXPECT_THAT(TakeCalls(), IsEmpty());
    // Waits for the first sign of B. By then A's layer must be inactive, and B must not take input
    // until its own transition is over.
    ASSERT_TRUE(StepUntil([] { return !g_calls->empty(); }));
    EXPECT_FALSE(SceneObject::Find("ALayer"));
    EXPECT_FALSE(TakesInput("BLayer"));
    SettleScreens();
    EXPECT_TRUE(TakesInput("BLayer"));
}

TEST_F(ScreenStacks, AScreenTakenOffWhileItWaitsForALeavingLayerIsNeitherActivatedNorUnfocused) {
    // The tween makes this layer take a full second to leave, so at 0.3 seconds B is still waiting
    // for its turn.
    AddScreen("Slow", R"(<BareScreen><Box>
        <TweenScale from='0' duration='1' isRealtime='true' enabled='false'/><FETweenTransition/></Box></BareScreen>)");
    AddScreen("B", "<BareScreen><Witness/></BareScreen>");
    StartFrontend();
    Show({"Slow"});
    Screens().SetScreenStack({"B"});
    StepSeconds(0.3);
    ASSERT_TRUE(Screens().IsTransitioningOut());
    Screens().SetScreenStack({});
    SettleScreens();
    // B is told that it leaves and is gone, but it never became active or had focus, so it hears
    // of neither.
    EXPECT_THAT(TakeCalls(), ElementsAre("B leaving", "B gone"));
}

TEST_F(ScreenStacks, ALayerThatLeavesKeepsItsPlaceInTheDrawOrder) {
    AddScreen("X", "<Object layers='bg, main'><FEScreen/></Object>");
    AddScreen("Y", "<Object layers='main, hud'><FEScreen/></Object>");
    AddScreen("Z", "<Object layers='popup, missing'><FEScreen/></Object>");
    CreateFrontend("<State name='Idle'/>");
    // The layers are made in the reverse of the expected order, so the depths below can come only
    // from the screens' layer lists.
    AddLayers({"popup", "hud", "main", "bg"});
    Step();
    Show({"X", "Y"});
    Show({"X", "Z"});

    // The first stack orders bg, main, hud. When Z replaces Y, hud goes out of sight but keeps
    // depth 2, and popup is placed after it at 3.
    EXPECT_THAT((std::array{DepthOf("bg"), DepthOf("main"), DepthOf("hud"), DepthOf("popup")}),
                ElementsAre(0, 1, 2, 3));
    EXPECT_FALSE(Screens().IsLayerVisible("hud"));
    // Z now covers X, whose layer this is, so the layer is not the active one.
    EXPECT_FALSE(Screens().IsLayerActive("main"));
    EXPECT_EQ(TakeErrors("Layer not found. layer=missing"), 1);
}

TEST_F(ScreenStacks, ASharedLayerBelongsToTheStackOfTheTopmostScreenThatShowsIt) {
    AddScreen("Hub", "<Object layers='bar'><FEScreen/></Object>");
    AddScreen("Shop", "<Object layers='bar'><FEScreen/></Object>");
    CreateFrontend("<State name='Idle'/>");
    AddLayers({"bar"});
    Step();
    // The new stack lies above "main", so Shop counts as higher than Hub although both show the
    // same layer.
    Screens().CreateDynamicStack("silo", "main");
    Screens().PushScreen("Hub");
    Screens().PushScreen("Shop", "silo");
    SettleScreens();
    EXPECT_EQ(Screens().FindLayer("bar")->StackName(), "silo");

    // Hub still shows the layer, so it passes back to "main" instead of going away.
    Screens().RemoveScreen("Shop", "silo");
    SettleScreens();
    EXPECT_EQ(Screens().FindLayer("bar")->StackName(), "main");
}

TEST_F(ScreenStacks, OnlyTheTopOfNeighbouringDynamicStacksShows) {
    for (const char* name : {"A", "B", "C"}) AddScreen(name, "<BareScreen/>");
    StartFrontend();
    Screens().CreateDynamicStack("one", "main");
    // The stacks build on one another: main holds A, "one" holds B, and "two" holds C on top.
    Screens().CreateDynamicStack("two", "one");
    Screens().PushScreen("A");
    Screens().PushScreen("B", "one");
    Screens().PushScreen("C", "two");
    SettleScreens();
    // B is left out because "two" lies directly above "one". A stays, since "main" is not a
    // dynamic stack.
    EXPECT_THAT(Screens().DebugStateSummary(),
                testing::StartsWith("ScreenStack : A, C\nDirtyScreenStack : main : A\n"));

    Screens().RemoveDynamicStack("two");
    // With "two" gone, B may show again, and hiding the main stack takes A away, so B is the only
    // one left.
    Screens().HideScreenStack();
    SettleScreens();
    EXPECT_THAT(Screens().DebugStateSummary(), testing::StartsWith("ScreenStack : B\n"));
    Screens().RestoreScreenStack();
    // Checked without settling: A must be back among the requested screens as soon as the call
    // returns.
    EXPECT_TRUE(Screens().IsScreenOnDirtyStack("A"));
}

TEST_F(ScreenStacks, MistakesAreLoggedByNameAndChangeNothing) {
    AddScreen("A", "<BareScreen/>");
    StartFrontend();
    Show({"A"});
    // Four mistakes in a row: an unknown screen, one already on the stack, a stack that was not
    // created, and a screen that is not there to remove.
    Screens().PushScreen("Nowhere");
    Screens().PushScreen("A");
    Screens().PushScreen("A", "attic");
    Screens().RemoveScreen("B");
    for (const char* error : {"Screen not found. screen=Nowhere", "Screen A added to stack twice",
                              "Unable to find stack attic", "Couldn't find screen to remove B"}) {
        EXPECT_EQ(TakeErrors(error), 1) << error;
    }
    EXPECT_FALSE(Screens().IsTransitioning());
    // In a graph the same mistake is fatal while the graph is being built, not only once the state
    // is entered.
    EXPECT_THROW(
        InstantiateXml("<Object><Graph><State name='S'><PushScreen screenName='Nowhere'/></State></Graph></Object>"),
        std::exception);
}

TEST_F(ScreenStacks, AThrowingHandlerDoesNotStrandATransition) {
    // One handler sits on the screen and one on its layer, so the fault is met on both routes.
    // Input on A, and later on B, shows that the transitions still ran to their end.
    AddScreen("A", "<Screen><Witness throws='true'/><Box><Witness throws='true'/></Box></Screen>");
    AddScreen("B", "<Screen/>");
    StartFrontend();
    Show({"A"});
    EXPECT_TRUE(TakesInput("ALayer"));
    Show({"B"});
    EXPECT_TRUE(TakesInput("BLayer"));
    // The number of errors depends on how many callbacks were made, so only their presence is
    // checked.
    EXPECT_GT(TakeErrors("faulty handler"), 0);
    SceneObject::Find("A")->DestroyImmediate();
    // Takes whatever the destruction logged. No count is expected, since there may be none.
    TakeErrors("faulty handler");
}

TEST_F(ScreenStacks, AnEditMadeDuringACompositionIsReportedButNotLost) {
    AddScreen("A", "<BareScreen><Witness pushes='B'/></BareScreen>");
    AddScreen("B", "<BareScreen/>");
    StartFrontend();
    Show({"A"});
    // Emptying the stack makes A leave, and its handler pushes B during that update. One assertion
    // is reported, and B still ends up on top.
    Show({});
    EXPECT_EQ(TakeAssertions("in the middle of updating"), 1);
    EXPECT_EQ(TopScreen(), "B");
}

TEST_F(ScreenStacks, ALayerGetsFocusEachTimeItIsShown) {
    AddScreen("A", "<Screen><Box name='Part'><Witness/></Box></Screen>");
    StartFrontend();
    for (int showing = 0; showing < 2; ++showing) {
        Show({"A"});
        // Taking the calls also clears the log, so the second round needs a new "first focus".
        // Part lies on the layer, not on the screen object.
        EXPECT_THAT(TakeCalls(), testing::Contains("Part first focus"));
        Show({});
    }
}

TEST_F(ScreenStacks, BackGoesToTheScreenThenItsLayersButNotDuringATransition) {
    AddScreen("A", R"(<Screen><Witness/>
        <Box name='First'><Witness takesBack='true'/></Box><Box name='Second'><Witness/></Box></Screen>)");
    StartFrontend();
    Screens().PushScreen("A");
    // The screen was pushed just before, so this press falls into its transition and must reach
    // nobody.
    PressBack();
    EXPECT_THAT(TakeCalls(), testing::Not(testing::Contains("A back")));
    PressBack();
    // A is asked first and declines, First accepts, and Second is therefore not asked.
    EXPECT_THAT(TakeCalls(), ElementsAre("A back", "First back"));
}

TEST_F(ScreenStacks, AGraphCanDriveALayersTransition) {
    // The layer counts as moving from ON_TRANSITION_IN until the graph reaches IN. The delay takes
    // one second, so it is still in transit at 0.9 seconds and done by 1.3.
    AddScreen("A", R"(<BareScreen><Box><FEFsmEventLayerTransition fsms='.'/><Graph>
        <State name='OUT'><On event='ON_TRANSITION_IN' to='Moving'/></State>
        <State name='Moving'><Delay seconds='1'/><On event='FINISHED' to='IN'/></State>
        <State name='IN'><On event='ON_TRANSITION_OUT' to='OUT'/></State></Graph></Box></BareScreen>)");
    StartFrontend();
    Screens().PushScreen("A");
    StepSeconds(0.9);
    EXPECT_TRUE(Screens().IsTransitioning("A"));
    StepSeconds(0.4);
    EXPECT_FALSE(Screens().IsTransitioning());
}

TEST_F(ScreenStacks, ATweenedLayerPlaysItsTweenForwardInAndBackwardOutAndLastsAsLongAsIt) {
    // The tween is disabled in the XML so that it doesn't play by itself: the transition runs it.
    AddScreen("A", R"(<BareScreen><Box name='Slide'>
        <TweenScale from='0' duration='1' isRealtime='true' enabled='false'/><FETweenTransition/></Box></BareScreen>)");
    StartFrontend();
    Screens().PushScreen("A");
    StepSeconds(0.5);
    // The handle is taken while the layer is visible. At the end the object is inactive, and a
    // lookup by name would not find it.
    const Handle<Transform> slide = SceneObject::Find("Slide")->GetTransform();
    const auto scale = [&] { return slide->LocalScale().x; };
    EXPECT_NEAR(scale(), 0.5f, 0.1f);
    EXPECT_TRUE(Screens().IsTransitioning("A"));
    SettleScreens();
    EXPECT_EQ(scale(), 1);

    Screens().SetScreenStack({});
    StepSeconds(0.5);
    // Halfway out the scale is again near 0.5, now on its way from 1 down to 0. The tolerance
    // allows for whole frames.
    EXPECT_NEAR(scale(), 0.5f, 0.1f);
    EXPECT_TRUE(Screens().IsTransitioningOut());
    SettleScreens();
    EXPECT_EQ(scale(), 0);
    EXPECT_FALSE(slide->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(ScreenStacks, ProxiesThatDependOnEachOtherLoadOnce) {
    WriteAsset("Elsewhere/A.xml", "<BareScreen/>");
    WriteAsset("Elsewhere/B.xml", "<BareScreen/>");
    StartFrontend();
    // A and B name each other as dependencies, so loading one must not go round in a circle. C
    // gives no path and has no asset at the default place.
    InstantiateXml(R"(<Object>
        <Object name='A'><FEScreenProxy resourcePath='Elsewhere' dependencies='B'/></Object>
        <Object name='B'><FEScreenProxy resourcePath='Elsewhere' dependencies='A'/></Object>
        <Object name='C'><FEScreenProxy/></Object></Object>)");
    Step();

    const Handle<FEScreen> screen = Screens().FindScreen("A");
    EXPECT_TRUE(Screens().FindLayer("BLayer"));
    Step();
    // The second lookup must return the same screen, not a freshly loaded copy.
    EXPECT_EQ(Screens().FindScreen("A"), screen);
    EXPECT_FALSE(SceneObject::Find("AProxy"));
    EXPECT_FALSE(Screens().FindScreen("C"));
    // Looking up C fails with a single error that names the default folder, Frontend/Screens.
    EXPECT_EQ(TakeErrors("Frontend/Screens/C"), 1);
}

TEST_F(ScreenStacks, AScreenLoadsTheScreensThatItDependsOnEachTimeItIsLookedUp) {
    AddScreen("Page", "<BareScreen><FEScreenProxyDependency dependencies='Notice'/></BareScreen>");
    AddScreen("Notice",
              "<BareScreen><FEScreenProxyDependency dependencies='Page'/><FEScreenReturnToProxy/></BareScreen>");
    StartFrontend();
    const auto loaded = [](const std::string& screen) {
        return static_cast<bool>(Screens().FindLayer(screen + "Layer", false));
    };

    // The first lookup loads the page itself, and what it needs with it.
    Screens().PushScreen("Page");
    EXPECT_TRUE(loaded("Notice"));
    SettleScreens();

    // Called directly, so that Notice is unloaded without having been shown and taken off.
    SceneObject::Find("Notice")->GetComponent<FEScreenReturnToProxy>()->OnTransitionAwayFromScreenFinished();
    Step();
    ASSERT_FALSE(loaded("Notice"));
    EXPECT_TRUE(Screens().IsAtScreen("Page"));
    // Page itself is still loaded. The lookup alone must notice that its dependency is gone and
    // load it again.
    Screens().FindScreen("Page");
    EXPECT_TRUE(loaded("Notice"));
}

TEST_F(ScreenStacks, AScreenThatReturnedToItsProxyIsLoadedAfresh) {
    AddScreen("Shop/Witness", "<BareScreen><Witness/><FEScreenReturnToProxy/></BareScreen>");
    StartFrontend();
    // No screen has been pushed yet: asking for the instance is what loads it, from the asset with
    // the class's name.
    const Handle<Witness> first = Witness::Instance();
    first->GetComponent<FEScreenReturnToProxy>()->OnTransitionAwayFromScreenFinished();
    Step();
    // The handle turns false once its object is destroyed, and the next request for the instance
    // gives a new one.
    EXPECT_FALSE(first);
    EXPECT_TRUE(Witness::Instance());
    Show({"Witness"});
    EXPECT_TRUE(TakesInput("WitnessLayer"));
}

using ServerDrivenScreens = WithFrontend<ConnectedTest>;

TEST_F(ServerDrivenScreens, CommandsReachOnlyWhatIsInTheStateTheyName) {
    AddScreen("A", "<BareScreen><Witness/></BareScreen>");
    AddScreen("Cover", "<BareScreen/>");
    Connect();
    StartFrontend(R"(<State name='Home'><SetScreenStack screenStack='A, Cover'/><On event='GO' to='Away'/></State>
                     <State name='Away'/>)");
    // Drops the calls made while the frontend started, so that only the effects of the commands
    // are compared.
    TakeCalls();

    // Cover lies on top, so A has no focus and the command is dropped. The flow event is dropped
    // too, since the flow is in "Home" and not in "Elsewhere".
    Push("triggerScreenFocus", {{"screen_name", "A"}});
    Push("sendFlowEvent", {{"flow_event", "GO"}, {"state_name", "Elsewhere"}});
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(Flow().IsAtState("Home"));

    // Switching the check off lets the focus call reach A although it is covered.
    Push("triggerScreenFocus", {{"screen_name", "A"}, {"check_has_focus", false}});
    Push("triggerScreenActivated", {{"screen_name", "A"}});
    Push("TRIGGERScreenActivated", {{"screen_name", "A"}});
    Push("sendFlowEvent", {{"flow_event", "GO"}, {"state_name", "Home"}});
    EXPECT_THAT(TakeCalls(), ElementsAre("A focus", "A activated", "A activated")) << "in any letter case";
    EXPECT_TRUE(Flow().IsAtState("Away"));
}

TEST_F(ServerDrivenScreens, ALayersCommandsReachWhatIsOnAndBelowItWhileItIsShown) {
    AddScreen("A", "<Screen><Witness/><Object name='Inside' active='false'><LayerWitness/></Object></Screen>");
    AddScreen("Cover", "<Dialog/>");
    Connect();
    StartFrontend("<State name='Home'><SetScreenStack screenStack='A, Cover'/></State>");
    TakeCalls();

    Push("triggerLayerFocus", {{"layer_name", "ALayer"}});
    // Skips the focus check and asks for the initial kind, hence "Inside first focus". The Witness
    // on the screen object itself hears nothing of a layer's commands.
    Push("triggerLayerFocus", {{"layer_name", "ALayer"}, {"check_has_focus", false}, {"is_initial_focus", true}});
    Push("triggerLayerActivated", {{"layer_name", "ALayer"}});
    Push("triggerLayerActivated", {{"layer_name", "Nowhere"}});
    EXPECT_THAT(TakeCalls(), ElementsAre("Inside first focus", "Inside activated"))
        << "covered, the layer has no focus; what is on it is reached even while inactive";
    EXPECT_EQ(TakeErrors("Layer not found. layer=Nowhere"), 1);
}

using SafeArea = FrameworkTest;

TEST_F(SafeArea, ContainersFollowItAndElementsShrinkToFit) {
    Screen::SetSize(1080, 2340);
    Screen::SetSafeInsets(0, 0, 0, 140);
    const auto container = InstantiateXml("<Box><UISafeArea/></Box>")->GetComponent<RectTransform>();
    const auto element = InstantiateXml("<Box size='500 2000'><ScaleForUISafeArea/></Box>")->GetTransform();
    Step();
    // An inset of 140 at the top leaves 2200 of 2340, so the container's upper anchor drops to
    // about 0.94.
    EXPECT_FLOAT_EQ(container->AnchorMax().y, 2200.0f / 2340);
    EXPECT_FLOAT_EQ(element->LocalScale().x, 0.93f);

    UISafeArea::Fake().top = true;
    Step();
    // The fake notch takes 6 percent of the area that the real inset left: 2200 * 0.94 = 2068, an
    // anchor of about 0.88.
    EXPECT_FLOAT_EQ(container->AnchorMax().y, 2200 * 0.94f / 2340);
}

TEST_F(SafeArea, FakeNotchesTakeTheirShareOfTheDeviceArea) {
    Screen::SetSize(1000, 500);
    Screen::SetSafeInsets(0, 0, 0, 0);
    UISafeArea::Fake() = {.top = true, .bottom = true, .left = true, .right = true};
    const Rect all = UISafeArea::GetSafeArea();
    // Left and right take 6 percent of 1000 each, so x is 60 and the width 880. The bottom takes 4
    // percent of 500, which is 20, and the top 6 percent, which is 30, leaving 450.
    EXPECT_FLOAT_EQ(all.x, 60);
    EXPECT_FLOAT_EQ(all.y, 20);
    EXPECT_FLOAT_EQ(all.width, 880);
    EXPECT_FLOAT_EQ(all.height, 450);

    // Assigning a whole new value also resets the three sides that are not named, so only the
    // right edge loses its 60.
    UISafeArea::Fake() = {.right = true};
    const Rect right = UISafeArea::GetSafeArea();
    EXPECT_FLOAT_EQ(right.x, 0);
    EXPECT_FLOAT_EQ(right.width, 940);
    EXPECT_FLOAT_EQ(right.height, 500);
}

}  // namespace
}  // namespace Tests
