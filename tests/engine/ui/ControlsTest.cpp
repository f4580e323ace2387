/*
 * Exercises the themed UI controls from the outside: a control is built from XML, fed pointer,
 * key, text and wheel input, and judged by its events, its value and where its parts end up on
 * screen. Show places the control at a known spot and runs a frame, so the tests can aim at fixed
 * coordinates such as {150, 25}. Input takes effect as frames run, which is why the helpers step
 * after feeding it and the expectations follow. Events are gathered in vectors, so a missing,
 * repeated or needless notification fails a test just as a wrong value does. ScrollViewTest builds
 * on the same helpers with a ready-made list.
 */
#include <cmath>

#include "engine/assets/Shorthands.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Frame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "tests/support/engine/PointerTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

// The templates' buttons ask for sounds, which are the framework's to play.
const AttributeShorthand g_silentClick("clickSound", [](const XmlAttribute&, ObjectDraft&) { return true; });
// Both handlers return true and leave the draft untouched, so the attributes have no effect on the
// object being built.
const AttributeShorthand g_silentHover("hoverSound", [](const XmlAttribute&, ObjectDraft&) { return true; });

class ControlsTest : public Tests::PointerTest {
protected:
    /// Puts a themed control in the bottom left corner, 300 wide.
    template <class T>
    Handle<T> Show(const std::string& xml, float height = 50) {
        const Handle<SceneObject> object = Tests::InstantiateXml(xml, m_canvas);
        const Handle<RectTransform> rect = object->GetComponent<RectTransform>();
        // With both anchors on the corner, the offsets below are plain coordinates from it: a
        // default control covers x 0 to 300 and y 0 to 50, with its centre at {150, 25}. A second
        // control shown in the same test lands on the same spot, so the caller has to move it or
        // hide the earlier one.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetOffsets({0, 0}, {300, height});
        Step();
        return object->GetComponent<T>();
    }

    // Appends each value the event reports, in order. The vector is captured by reference, so it
    // must outlive every firing of the event.
    template <class T>
    void Record(Event<T>& event, std::vector<T>& values) {
        event.Add(m_canvas, [&values](const T& value) { values.push_back(value); });
    }

    // Aims at the object's centre on screen, for parts whose place the test doesn't know
    // beforehand. Declaring this overload hides the inherited ones, so the using line below is
    // needed to bring back Tap at a point.
    void Tap(const Handle<SceneObject>& object) { Tap(object->GetComponent<RectTransform>()->ScreenRect({}).Center()); }
    using PointerTest::Tap;

    // The whole chord goes down before any key comes up, so a modifier listed first is still held
    // when the next key arrives. All of it happens before the single step, so WasKeyPressed asked
    // right after tells about that same frame.
    void Keys(std::initializer_list<eKey> chord) {
        for (eKey key : chord) Input::PressKey(key);
        for (eKey key : chord) Input::ReleaseKey(key);
        Step();
    }

    void TypeText(std::string text) {
        Input::TypeText(std::move(text));
        Step();
    }
};

TEST_F(ControlsTest, ButtonShowsAPressAndIgnoresTapsWhileSwitchedOff) {
    const Handle<Button> button = Show<Button>(R"(<Button text="Go"/>)");
    int clicks = 0;
    button->onClick.Add(m_canvas, [&] { ++clicks; });
    Press({150, 25});
    EXPECT_LT(button->GetTransform()->LocalScale().x, 1);
    Release({150, 25});
    // The press shrinks the button, and the release has to bring it back to exactly 1, so the
    // animation gets time to finish first.
    StepSeconds(0.3);
    EXPECT_EQ(button->GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(button->TargetGraphic()->Tint(), Color::White());

    // Two ways to switch a button off are tried apart: its own flag, then a group on the canvas
    // above it while its own flag is on again. The one click counted comes from the press and
    // release above.
    button->SetInteractable(false);
    Tap({150, 25});
    button->SetInteractable(true);
    m_canvas->GetSceneObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({150, 25});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    const auto tabs =
        Show<ToggleGroup>(R"(<Tabs><Tab text="A"/><Tab text="B"/></Tabs>)")->GetComponentsInChildren<Toggle>();
    std::vector<bool> first, second;
    Record(tabs[0]->onValueChanged, first);
    Record(tabs[1]->onValueChanged, second);
    EXPECT_TRUE(tabs[0]->IsOn());

    Tap(tabs[1]->GetSceneObject());
    // Tapping the tab that is already on can't switch it off, yet it reports true again, hence two
    // entries in second.
    Tap(tabs[1]->GetSceneObject());
    EXPECT_TRUE(tabs[1]->IsOn());
    // Even a silent change keeps the group to one: the other tab goes off, and neither tab reports
    // it.
    tabs[0]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(tabs[1]->IsOn());
    EXPECT_EQ(first, std::vector{false});
    EXPECT_EQ(second, (std::vector{true, true}));
}

TEST_F(ControlsTest, SliderFollowsTheFingerWithinItsRange) {
    const Handle<Slider> slider = Show<Slider>(R"(<Slider value="7" minValue="2" maxValue="10" wholeNumbers="true"/>)");
    EXPECT_EQ(slider->GetValue(), 7);
    std::vector<float> values;
    Record(slider->onValueChanged, values);
    // On a 300 wide slider from 2 to 10, x = 152 is about 2 + 8 * 152 / 300 = 6.05, which rounds
    // to 6. Moving to 153 still rounds to 6 and reports nothing. The point far outside is held at
    // 10, and the finger is followed there although it has left the control.
    Press({152, 25});
    Move({153, 25});
    Move({900, 400});
    Release({900, 400});
    // Held to the minimum of 2, and absent from the recorded values.
    slider->SetValueWithoutNotify(-1);
    EXPECT_EQ(values, (std::vector<float>{6, 10}));
    EXPECT_EQ(slider->GetValue(), 2);
}

TEST_F(ControlsTest, DropdownOpensOnScreenAndClosesOnAChoiceOrBack) {
    const Handle<Dropdown> dropdown = Show<Dropdown>(R"(<Dropdown options="Rookie, Veteran, Legend"/>)");
    std::vector<int> values;
    Record(dropdown->onValueChanged, values);
    Tap({150, 25});
    Tap(SceneObject::Find("Option2"));
    EXPECT_EQ(dropdown->GetComponentInChildren<Text>()->GetText(), "Legend");
    EXPECT_FALSE(SceneObject::Find("DropdownList"));

    Tap({150, 25});
    ASSERT_TRUE(SceneObject::Find("DropdownList"));
    Keys({eKey::Escape});
    EXPECT_FALSE(SceneObject::Find("DropdownList"));
    // The open list uses up the Escape, so other code asking for the key in that frame doesn't act
    // on it too.
    EXPECT_FALSE(Input::WasKeyPressed(eKey::Escape));
    EXPECT_EQ(values, std::vector{2});
}

TEST_F(ControlsTest, DropdownJumpsToTheNextOptionThatStartsWithATypedLetter) {
    const Handle<Dropdown> dropdown =
        Show<Dropdown>(R"(<Dropdown options="Albania, Algeria, Brazil, Belgium, Chile" value="4"/>)");
    Tap({150, 25});
    // The search starts after the current option, ignores case and wraps round. From Chile (4), b
    // finds Brazil (2), B moves on to Belgium (3), and b wraps back to Brazil. No option starts
    // with z, so the value stays at 0.
    for (const auto& [typed, value] : {std::pair{"b", 2}, {"B", 3}, {"b", 2}, {"a", 0}, {"z", 0}}) {
        TypeText(typed);
        EXPECT_EQ(dropdown->GetValue(), value) << typed;
    }
    // The open list follows.
    ASSERT_TRUE(SceneObject::Find("DropdownList"));
    EXPECT_TRUE(SceneObject::Find("Option0")->GetComponent<Toggle>()->IsOn());
}

TEST_F(ControlsTest, InputFieldEditsByCharacterWithinItsRules) {
    const Handle<InputField> field = Show<InputField>(R"(<InputField characterLimit="8"/>)");
    // Returning 0 drops the typed character; any other result is what gets inserted.
    field->onValidateInput = [](const std::string&, int, char32_t typed) { return typed == U'!' ? 0 : typed; };
    std::vector<std::string> submitted;
    Record(field->onSubmit, submitted);
    TypeText("unheard");
    Tap({150, 25});
    // The ! is dropped and doesn't count towards the limit. Z, o, ë, the space and r, u, l, e make
    // eight characters, so the s is refused. In UTF-8 the ë takes two bytes, so counting bytes
    // would have stopped one letter earlier.
    TypeText("Zoë! rules");
    EXPECT_EQ(field->GetText(), "Zoë rule");

    // Control+Backspace removes the word and leaves "Zoë " with the caret at its end. Left passes
    // the space, Shift+Left selects the ë, and the cut leaves "Zo ". Pasting at Home gives "ëZo ".
    // Return submits and ends the editing, so the text typed afterwards is ignored, like the text
    // typed before the first tap.
    Keys({eKey::Control, eKey::Backspace});
    Keys({eKey::Left});
    Keys({eKey::Shift, eKey::Left});
    Keys({eKey::Control, eKey::X});
    Keys({eKey::Home});
    Keys({eKey::Control, eKey::V});
    Keys({eKey::Return});
    TypeText("unheard");
    EXPECT_EQ(submitted, std::vector<std::string>{"ëZo "});
    EXPECT_EQ(field->GetText(), "ëZo ");
}

TEST_F(ControlsTest, InputFieldLimitsWhatIsTypedButShowsAGivenTextWhole) {
    const Handle<InputField> field = Show<InputField>(R"(<InputField characterLimit="4"/>)");
    std::vector<std::string> submitted;
    Record(field->onSubmit, submitted);
    // A text kept from before a shorter limit: left alone, it goes back as it came.
    field->SetText("Northern");
    EXPECT_EQ(field->GetText(), "Northern");
    Tap({150, 25});
    // The text is already over the limit of 4: the new letter is refused, but nothing is cut off.
    TypeText("x");
    EXPECT_EQ(field->GetText(), "Northern");
    // Typed over, it keeps to the limit.
    Keys({eKey::Control, eKey::A});
    TypeText("Shore");
    EXPECT_EQ(field->GetText(), "Shor");
    // Set from code while the field is being edited, the text is again taken whole, and submitting
    // doesn't shorten it.
    field->SetText("Northern");
    Keys({eKey::Return});
    EXPECT_EQ(submitted, std::vector<std::string>{"Northern"});
}

TEST_F(ControlsTest, PasswordIsNeitherShownNorCopiedAndEscapeOnlyLeavesTheField) {
    const Handle<InputField> field = Show<InputField>(R"(<InputField contentType="Password"/>)");
    Tap({150, 25});
    TypeText("pw");
    Keys({eKey::Control, eKey::A});
    Keys({eKey::Control, eKey::C});
    EXPECT_EQ(Clipboard::Text(), "");
    EXPECT_EQ(field->GetComponentInChildren<Text>()->GetText(), "••");

    // The first Escape is used up by leaving the field; with no field focused, the second stays
    // visible to the rest of the program.
    Keys({eKey::Escape});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::WasKeyPressed(eKey::Escape));
    Keys({eKey::Escape});
    EXPECT_TRUE(Input::WasKeyPressed(eKey::Escape));
}

TEST_F(ControlsTest, TabMovesBetweenTheFieldsThatTakeInputInReadingOrder) {
    // Three fields from the bottom up, and one on top that is switched off.
    std::vector<Handle<InputField>> fields;
    for (const char* xml :
         {"<InputField/>", "<InputField/>", "<InputField/>", R"(<InputField interactable="false"/>)"}) {
        fields.push_back(Show<InputField>(xml));
        const float bottom = 50 * static_cast<float>(fields.size() - 1);
        fields.back()->GetComponent<RectTransform>()->SetOffsets({0, bottom}, {300, bottom + 50});
    }
    // Show ran its frame before the last field was moved, so one more is needed with all four in
    // place.
    Step();
    // This hits fields[2], which spans y 100 to 150. Tab goes down to fields[1] and fields[0],
    // then wraps to fields[2], passing over the disabled one on top. Shift+Tab goes the other way,
    // from fields[2] round to fields[0], which turns "c" into "ce".
    Tap({150, 125});
    TypeText("a");
    for (const char* text : {"b", "c", "d"}) {
        Keys({eKey::Tab});
        TypeText(text);
    }
    Keys({eKey::Shift, eKey::Tab});
    TypeText("e");
    EXPECT_EQ(fields[2]->GetText(), "ad");
    EXPECT_EQ(fields[1]->GetText(), "b");
    EXPECT_EQ(fields[0]->GetText(), "ce");
    EXPECT_EQ(fields[3]->GetText(), "");
}

TEST_F(ControlsTest, InputFieldKeepsTheCaretOfALongTextInView) {
    const Handle<InputField> field = Show<InputField>("<InputField/>");
    Tap({150, 25});
    TypeText(std::string(80, 'w'));
    // The text is far wider than the field, so it has to shift until the caret shows. The two
    // positions are 17 in from either edge of the 300 wide field.
    for (auto [key, x] : {std::pair{eKey::End, 283}, {eKey::Home, 17}}) {
        Keys({key});
        EXPECT_NEAR(SceneObject::Find("Caret")->GetTransform()->Position().x, x, 3);
    }
}

class ScrollViewTest : public ControlsTest {
protected:
    // Grows as the list scrolls down: 0 at the top, and 2000 at the end for content 2200 high in a
    // view of 200.
    float Scrolled() const { return m_scroll->content->AnchoredPosition().y; }

    // Leaves the pointer down, so the caller can look at the list in mid-drag and must release it
    // where the drag ended, at y = 100 + step * frames.
    void DragBy(float step, int frames) {
        Press({150, 100});
        for (int frame = 1; frame <= frames; ++frame) Move({150, 100 + step * frame});
    }

    // Initialised while the fixture is being constructed, after its base class and before any
    // SetUp, so Show can rely only on what the base constructors have made ready.
    Handle<ScrollView> m_scroll = Show<ScrollView>(R"(<ScrollList><Box height="2200"/></ScrollList>)", 200);
};

TEST_F(ScrollViewTest, CoastsAfterAFlickAndThenFallsSilent) {
    DragBy(20, 5);
    Release({150, 200});
    const float released = Scrolled();
    StepSeconds(5);
    EXPECT_GT(Scrolled(), released + 100);

    std::vector<Vector2> changes;
    Record(m_scroll->onValueChanged, changes);
    // By now the list has come to rest, and a resting list must not go on reporting changes frame
    // after frame.
    Step(5);
    EXPECT_TRUE(changes.empty());
}

// A slow device draws a few long frames where a fast one draws many short ones: a fling carries as far on both, the
// whole way that its decaying speed covers.
TEST_F(ScrollViewTest, AFlingCarriesAsFarInLongFramesAsInShortOnes) {
    const float speed = 600;
    for (double frameTime : {1.0 / 60, 0.25}) {
        m_scroll->content->SetAnchoredPosition({0, 0});
        m_scroll->velocity = {0, speed};
        // Four seconds either way: 240 short frames or 16 long ones. Rounding matters because 4 /
        // (1.0 / 60) may fall just below 240.
        for (int frame = 0; frame < RoundToInt(4 / frameTime); ++frame) Frame::Run(frameTime);
        // Speed decays as speed * rate^t, and the area under that curve is speed / -ln(rate). A
        // rate of 0.1, for instance, would give 600 / 2.303, about 261. The tolerance leaves room
        // for the little still to go after four seconds.
        EXPECT_NEAR(Scrolled(), speed / -std::log(m_scroll->decelerationRate), 2) << "in frames of " << frameTime;
    }
}

TEST_F(ScrollViewTest, ResistsAPullPastItsEndAndSpringsBack) {
    // Pulls 100 past the top. The content follows by only part of that, between 20 and 60.
    DragBy(-20, 5);
    EXPECT_LT(Scrolled(), -20);
    EXPECT_GT(Scrolled(), -60);
    Release({150, 0});
    StepSeconds(2);
    EXPECT_NEAR(Scrolled(), 0, 0.05);
}

TEST_F(ScrollViewTest, WheelScrollbarAndCodeAgreeOnThePosition) {
    Input::MoveMouse({150, 100});
    // Two notches down scroll 120, so 60 each. Five notches up would reach -180, but the wheel
    // stops at 0 without the overshoot that a drag allows.
    for (auto [notches, scrolled] : {std::pair{-2, 120}, {5, 0}}) {
        Input::TurnWheel({0, notches});
        Step();
        EXPECT_NEAR(Scrolled(), scrolled, 0.05);
    }

    // Counted from the bottom, with 1 at the top: (1 - 0.25) * 2000 = 1500.
    m_scroll->SetVerticalNormalizedPosition(0.25f);
    Step();
    EXPECT_NEAR(Scrolled(), 1500, 0.05);

    const Vector2 handle = SceneObject::Find("Handle")->GetComponent<RectTransform>()->ScreenRect({}).Center();
    // Grabbing the handle must not make the list jump; only moving it scrolls, and pulling it
    // below the bar stops at the end, 2000.
    Press(handle);
    EXPECT_NEAR(Scrolled(), 1500, 0.5);
    Move({handle.x, -50});
    EXPECT_NEAR(Scrolled(), 2000, 0.05);
}

// A row of panels written into the layout, wider than its view, follows a sideways drag that starts on any panel,
// one with a list of its own too; that list still takes the drags along it.
TEST_F(ControlsTest, AScrollRowFollowsASidewaysDragFromAnyOfItsPanels) {
    const char* list = R"(<ScrollList name="List" size="200 100"><Box height="300"/></ScrollList>)";
    for (const std::string& panel : {std::string(R"(<Box size="200 100"/>)"),
                                     std::string(R"(<Button text="A" size="200 100"/>)"), std::string(list)}) {
        const Handle<ScrollView> row =
            Show<ScrollView>("<ScrollRow>" + panel + R"(<Box size="200 100"/><Box size="200 100"/></ScrollRow>)", 100);
        Press({100, 50});
        // The 2 pixels upward stand for an unsteady finger, and the sideways part has to decide
        // who gets the drag. The bound of 60 out of 100 leaves room for the distance spent before
        // the drag is recognised.
        for (int frame = 1; frame <= 5; ++frame) Move({100.0f - 20 * frame, 52});
        EXPECT_LT(row->content->AnchoredPosition().x, -60) << panel;
        Release({0, 52});
        // The next row is shown at the same place, so this one has to be out of the way of its
        // touches.
        row->GetSceneObject()->SetActive(false);
    }

    const Handle<ScrollView> row = Show<ScrollView>("<ScrollRow>" + std::string(list) + "</ScrollRow>", 100);
    const Handle<ScrollView> inner = row->content->Find("List")->GetSceneObject()->GetComponent<ScrollView>();
    Press({100, 20});
    // Mostly upward this time, 60 against 2 sideways, so the inner list takes the drag and the row
    // must not move at all.
    for (int frame = 1; frame <= 5; ++frame) Move({102, 20.0f + 12 * frame});
    EXPECT_GT(inner->content->AnchoredPosition().y, 40);
    EXPECT_EQ(row->content->AnchoredPosition().x, 0);
    Release({102, 80});
}

// Upright, a row that turns stands its panels one over another and scrolls them up and down; held sideways again, it
// scrolls across as before.
TEST_F(ControlsTest, AScrollRowThatTurnsUprightScrollsTheWayItsPanelsStand) {
    const Handle<ScrollView> row = Show<ScrollView>(R"(<ScrollRow turnsUpright="true"><Box size="200 100"/>
        <Box name="Second" size="200 100"/><Box size="200 100"/></ScrollRow>)",
                                                    150);
    const auto second = [&] { return row->content->Find("Second").As<RectTransform>()->ScreenRect({}); };
    const auto first = [&] { return row->content->GetChild(0).As<RectTransform>()->ScreenRect({}); };
    struct Case {
        glm::ivec2 screen;
        Vector2 drag;  ///< In pixels, from the row's bottom left corner.
        bool upright;
    };
    // Sideways, upright, then sideways again, on the same row, so the last case shows that nothing
    // of the upright layout is left behind.
    for (const Case& shape :
         {Case{{1280, 720}, {-60, 0}, false}, Case{{720, 1560}, {0, 60}, true}, Case{{1280, 720}, {-60, 0}, false}}) {
        const std::string size = std::to_string(shape.screen.x) + "x" + std::to_string(shape.screen.y);
        Screen::SetSize(shape.screen.x, shape.screen.y);
        Step();
        // Back to the left end and the top, so that each drag has room to scroll, whatever
        // position the previous case left.
        row->SetNormalizedPosition({0, 1});
        Step();
        EXPECT_EQ(row->horizontal, !shape.upright) << size;
        EXPECT_EQ(row->vertical, shape.upright) << size;
        if (shape.upright) {
            // Y grows upwards, so standing below means that the second panel's top is under the
            // first one's bottom. The half pixel allows for panels that touch.
            EXPECT_LT(second().Max().y, first().Min().y + 0.5f) << size;
        } else {
            EXPECT_GT(second().Min().x, first().Max().x - 0.5f) << size;
        }

        const Vector2 before = row->content->AnchoredPosition();
        const Vector2 start{100, 20};
        Press(start);
        for (int frame = 1; frame <= 5; ++frame) Move(start + shape.drag * (frame / 5.0f));
        // Read before the release, so it holds the drag alone and no coasting.
        const Vector2 moved = row->content->AnchoredPosition() - before;
        Release(start + shape.drag);
        // A drag to the left moves the content towards negative x, hence the sign. The other axis
        // must stay at exactly 0.
        EXPECT_GT(shape.upright ? moved.y : -moved.x, 20) << size;
        EXPECT_EQ(shape.upright ? moved.x : moved.y, 0) << size;
    }
}

}  // namespace
}  // namespace Engine
