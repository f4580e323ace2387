/*
 * Drives frontend input with simulated fingers, scrolls and back presses, and checks which object
 * reacts. Most cases build one screen from inline XML, queue presses and releases on Input, step
 * frames so that the input module turns them into pointer events, and then read a toggle, a
 * counter or a journal. The crosshair cases skip the frontend and bring their own event system,
 * camera and canvas. Objects are found by name, so a name must belong to one live object at a
 * time.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/UiEvents.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/input/Buttons.h"
#include "framework/frontend/input/FEInputModule.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace KW::Frontend;

class FrontendInput : public FrontendTest {
protected:
    // The screen is added before the frontend starts, because the Idle state pushes it by name.
    void Show(const std::string& content) {
        AddScreen("A", "<Screen>" + content + "</Screen>");
        StartFrontend("<State name='Idle'><PushScreen screenName='A'/></State>");
    }
    // Finds active objects only and dereferences the result at once, so the toggle must exist and
    // must not be hidden.
    static bool IsOn(std::string_view toggle) { return SceneObject::Find(toggle)->GetComponent<Toggle>()->IsOn(); }
};

// Finger 0 goes down on an empty corner and stays down, so both taps by finger 1 count as second
// touches. The only difference between the two toggles is the marker component.
TEST_F(FrontendInput, ASecondFingerWorksOnlyOnMarkedObjects) {
    Show("<Toggle name='Plain'/><Toggle name='Marked'><UIEnableMultitouchEvents/></Toggle>");
    Input::PressFinger(0, {5, 5});
    Step();
    for (const char* name : {"Plain", "Marked"}) {
        Input::PressFinger(1, PointOn(name));
        Input::ReleaseFinger(1, PointOn(name));
        Step(3);
    }
    EXPECT_FALSE(IsOn("Plain"));
    EXPECT_TRUE(IsOn("Marked"));
}

// A finger that was ignored is tested afresh on its next press, even when it lifted after the first had gone; with the
// filter off every finger is a pointer.
TEST_F(FrontendInput, AnIgnoredFingerIsTestedAgainWhenItNextPressesAndTheFilterCanBeSwitchedOff) {
    Show("<Toggle name='Plain'/><Toggle name='Marked'><UIEnableMultitouchEvents/></Toggle>");
    // The ignored finger outlasts the first, and lifts as the only one.
    Input::PressFinger(0, {5, 5});
    Step();
    // Finger 0 is still down here, so this press on an unmarked object is the one that gets
    // ignored.
    Input::PressFinger(1, PointOn("Plain"));
    Step();
    Input::ReleaseFinger(0, {5, 5});
    Step();
    Input::ReleaseFinger(1, PointOn("Plain"));
    Step(3);
    // Puts a first finger down again. Without it finger 1 would be the only touch, and its tap on
    // Marked would prove nothing about the filter.
    Input::PressFinger(0, {5, 5});
    Step();
    Input::PressFinger(1, PointOn("Marked"));
    Input::ReleaseFinger(1, PointOn("Marked"));
    Step(3);
    EXPECT_FALSE(IsOn("Plain"));
    EXPECT_TRUE(IsOn("Marked")) << "the finger id stayed ignored after it lifted";

    // Finger 0 has been down since the last press, so finger 2 is again a second touch on an
    // unmarked object. Plain can turn on only because the filter is off.
    SceneObject::FindFirst<FEInputModule>()->m_enableMultitouchControl = false;
    Input::PressFinger(2, PointOn("Plain"));
    Input::ReleaseFinger(2, PointOn("Plain"));
    Step(3);
    EXPECT_TRUE(IsOn("Plain"));
    Input::ReleaseFinger(0, {5, 5});
    Step();
}

TEST_F(FrontendInput, AClickIsForwarded) {
    // Near has no toggle of its own, so Far can turn on only through the forwarded click.
    Show("<Toggle name='Far'/><Shape name='Near' size='80' raycastTarget='true'><UIForwardPressEvents target='Far' "
         "pointerClick='true'/></Shape>");
    TapObject("Near");
    EXPECT_TRUE(IsOn("Far"));
}

TEST_F(FrontendInput, AButtonThatHidesItselfStillPassesTheClickToItsOtherHandlers) {
    Show("<Toggle name='Far'/><Shape name='Near' size='80' raycastTarget='true'><Engine.Button/>"
         "<UIForwardPressEvents target='Far' pointerClick='true'/></Shape>");
    const auto near = SceneObject::Find("Near");
    // The listener deactivates the object while the click is still being handed out. The forwarder
    // sits on that same object and must get the click all the same.
    near->GetComponent<Button>()->onClick.Add(near, [near] { near->SetActive(false); });
    TapObject("Near");
    EXPECT_FALSE(near->ActiveSelf());
    EXPECT_TRUE(IsOn("Far"));
}

/// Counts the scrolls that reach its object.
struct ScrollJournal : Component, IScrollHandler {
    void OnScroll(PointerEventData&) override { ++scrolls; }
    int scrolls = 0;
};

// Pad forwards to Inner, which has no scroll handler, so the event has to climb to Outer to be
// counted. With scroll="true" Outer counts 1, with "false" it counts 0.
TEST_F(FrontendInput, AForwardedScrollGoesUpFromItsTargetOnlyWhenAskedFor) {
    for (const auto& [wanted, scrolls] : {std::pair{"true", 1}, {"false", 0}}) {
        InstantiateXml(fmt::format(R"(<Object><Object name="Outer"><Object name="Inner"/></Object>
            <Object name="Pad"><UIForwardOtherEvents target="Inner" scroll="{}"/></Object></Object>)",
                                   wanted));
        const auto outer = SceneObject::Find("Outer")->AddComponent<ScrollJournal>();
        PointerEventData event;
        UiEvents::Send(SceneObject::Find("Pad"), &IScrollHandler::OnScroll, event);
        EXPECT_EQ(outer->scrolls, scrolls) << wanted;
        // The parent of Outer is the root of this round's tree. It is destroyed at once so that
        // the next round's lookups by name can't meet the old objects.
        SceneObject::Find("Outer")->GetTransform()->Parent()->GetSceneObject()->DestroyImmediate();
    }
}

TEST_F(FrontendInput, BackClicksAnActiveObjectAndPassesOverAHiddenOne) {
    Show("<Toggle name='Shown'><SendClickOnBackButton/></Toggle><Toggle "
         "name='Hidden'><SendClickOnBackButton/></Toggle>");
    // Both handles are taken before Hidden is switched off, because a lookup by name passes over
    // inactive objects.
    const std::pair<Handle<SceneObject>, bool> cases[] = {{SceneObject::Find("Shown"), true},
                                                          {SceneObject::Find("Hidden"), false}};
    cases[1].first->SetActive(false);
    // The handler is called directly. Its result says whether the press was used, and must agree
    // with the toggle: true and on for Shown, false and still off for Hidden.
    for (const auto& [toggle, taken] : cases) {
        EXPECT_EQ(toggle->GetComponent<IBackButtonHandler>()->OnBackButton(), taken) << toggle->Name();
        EXPECT_EQ(toggle->GetComponent<Toggle>()->IsOn(), taken) << toggle->Name();
    }
}

TEST_F(FrontendInput, AToggleTellsItsGraphOnlyWhenItTurnsOn) {
    Show(R"(<Graph>
          <State name="A"><SetSimpleStateMachine stateMachine="Shown" state="A"/><On event="ON_CLICK" to="B"/></State>
          <State name="B"><SetSimpleStateMachine stateMachine="Shown" state="B"/><On event="ON_CLICK" to="A"/></State>
        </Graph>
        <Box name="Shown"><SimpleStateMachine state="A"/><Box name="A"/><Box name="B"/></Box>
        <Toggle name="Tell"><SendFsmEventOnClick/></Toggle>)");
    const auto shown = SceneObject::Find("Shown")->GetComponent<SimpleStateMachine>();
    // The first tap turns the toggle on and moves the graph from A to B. The second turns it off
    // and sends nothing, so B stays. The third turns it on again and leads back to A.
    for (const char* expected : {"B", "B", "A"}) {
        TapObject("Tell");
        Step(2);
        EXPECT_EQ(shown->State(), expected);
    }
}

TEST_F(FrontendInput, AHoldButtonDrainsWhenLetGoAndTriggersOnce) {
    Show("<Shape name='Hold' size='80' raycastTarget='true'><HoldButton/></Shape>");
    int triggers = 0;
    const auto button = SceneObject::Find("Hold")->GetComponent<HoldButton>();
    button->m_onTrigger.Add(button, [&] { ++triggers; });
    // Two holds of 1.5 seconds would add up to 3, more than the 2.5 that is enough later, so a
    // count of 0 after both shows that progress drains in the 0.6 seconds between. The last hold
    // is long enough too, but the count stays at 1.
    for (auto [seconds, expected] : {std::pair{1.5, 0}, {1.5, 0}, {2.5, 1}, {2.5, 1}}) {
        Input::PressFinger(0, PointOn("Hold"));
        StepSeconds(seconds);
        Input::ReleaseFinger(0, PointOn("Hold"));
        StepSeconds(0.6);
        EXPECT_EQ(triggers, expected);
    }
}

TEST_F(FrontendInput, TheCrosshairClicksWhatIsInTheMiddleWhereverTheFingerIs) {
    InstantiateXml(R"(<Object><EventSystem/><Camera/><CrosshairInputModule uiCamera='.'/>
        <Canvas><Toggle name='Middle' size='200 60'/></Canvas></Object>)");
    Step(2);
    // The tap lands in the corner, well away from the toggle, so only a ray through the middle of
    // the view can hit it.
    QueueTap({5, 5});
    Step(3);
    EXPECT_TRUE(IsOn("Middle"));
}

/// Notes each drag event it takes, with the frame that it came in.
struct DragJournal : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    explicit DragJournal(std::shared_ptr<std::string> journal) : m_journal(std::move(journal)) {}
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    // An entry looks like "begin@12 ". The closing space keeps entries apart, and the expected
    // strings have to include it.
    void Note(const char* event) { *m_journal += fmt::format("{}@{} ", event, Time::FrameCount()); }
    std::shared_ptr<std::string> m_journal;
};

TEST_F(FrontendInput, TurningTheCrosshairDragsFromTheFrameAfterThePress) {
    const auto root = InstantiateXml(R"(<Object><EventSystem/><Camera/><CrosshairInputModule uiCamera='.'/>
        <Canvas><Shape name='Pad' size='400' raycastTarget='true'/></Canvas></Object>)");
    const auto journal = std::make_shared<std::string>();
    SceneObject::Find("Pad")->AddComponent<DragJournal>(journal);
    const auto eye = root->GetTransform();
    Step(2);
    // Input queued now is handled by the next step, hence the + 1. If the count is 10, the press
    // falls in frame 11, begin and drag in frame 12, and end in frame 13.
    const int pressed = Time::FrameCount() + 1;
    Input::PressFinger(0, {5, 5});
    // The finger stays at one point throughout. Moving the camera is what shifts the crosshair
    // over the pad, and a move in the frame of the press must not start a drag yet.
    eye->SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(*journal, "");
    eye->SetPosition({2, 0, 0});
    Step();
    Input::ReleaseFinger(0, {5, 5});
    Step();
    EXPECT_EQ(*journal, fmt::format("begin@{0} drag@{0} end@{1} ", pressed + 1, pressed + 2));
}

TEST_F(FrontendInput, SwitchingTheModuleOffEndsTheDragInProgress) {
    Show("<Shape name='Pad' size='400' raycastTarget='true'/>");
    const auto journal = std::make_shared<std::string>();
    SceneObject::Find("Pad")->AddComponent<DragJournal>(journal);
    const Vector2 start = PointOn("Pad");
    Input::PressFinger(0, start);
    Step();
    for (float x : {40.0f, 80.0f}) {
        Input::MoveFinger(0, start + Vector2(x, 0));
        Step();
    }
    // Stops the test if no drag has begun, since there would then be nothing for the module to
    // end.
    ASSERT_THAT(*journal, testing::HasSubstr("begin@"));
    // The finger is still down, so the end event can come only from disabling the module, and it
    // must arrive in the very next frame.
    Screens().GetComponent<FEInputModule>()->SetEnabled(false);
    Step();
    EXPECT_THAT(*journal, testing::EndsWith(fmt::format("end@{} ", Time::FrameCount())));
}

using SimpleStates = FrameworkTest;

TEST_F(SimpleStates, OnlyTheChildOfTheCurrentNameIsActive) {
    // The XML starts with the wrong child active, A instead of B, so the machine has to correct
    // both on waking.
    const auto machine = InstantiateXml(R"(<Object><SimpleStateMachine state='B'/>
        <Object name='A'/><Object name='B' active='false'/></Object>)")
                             ->GetComponent<SimpleStateMachine>();
    const auto shown = [] {
        // A lookup by name finds active objects only, so the string lists just the children that
        // show.
        return std::string(SceneObject::Find("A") ? "A" : "") + (SceneObject::Find("B") ? "B" : "");
    };
    EXPECT_EQ(shown(), "B");
    machine->SetState("A");
    Step(2);
    EXPECT_EQ(shown(), "A");
    // No child is called C, so both end up hidden. This is checked without a step, so the change
    // must take effect within the call.
    machine->SetState("C");
    EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace Tests
