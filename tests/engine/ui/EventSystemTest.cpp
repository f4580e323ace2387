/*
 * Drives pointer and key input through the event system and checks which handlers hear of it and
 * in what order. Components append "Name.event " to one string that they share with the fixture,
 * so the order across several objects can be compared as plain text. A test builds areas, sends
 * input, then takes the journal, which also empties it for the next step. The pointer cases turn
 * on one rule: a press that was begun gets its up, but a click follows only if nothing took the
 * press away and it ends over its own object.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "tests/support/engine/PointerTest.h"

namespace Engine {
namespace {

using Journal = std::shared_ptr<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Journal journal) : m_journal(std::move(journal)) {}

protected:
    // The trailing space separates entries, so an expected string must end in a space too.
    void Note(const std::string& event) { *m_journal += GetName() + "." + event + " "; }

private:
    Journal m_journal;
};

struct Pressable : Recorder, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    using Recorder::Recorder;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

struct Draggable : Recorder, IBeginDragHandler, IDragHandler, IEndDragHandler {
    using Recorder::Recorder;
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

struct DropTarget : Recorder, IPointerEnterHandler, IPointerExitHandler, IDropHandler {
    using Recorder::Recorder;
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

struct Navigable : Recorder, IMoveHandler, ISubmitHandler, ICancelHandler {
    using Recorder::Recorder;
    void OnMove(AxisEventData& event) override {
        Note("move(" + std::to_string(int(event.moveVector.x)) + "," + std::to_string(int(event.moveVector.y)) + ")");
    }
    void OnSubmit(BaseEventData&) override { Note("submit"); }
    void OnCancel(BaseEventData&) override { Note("cancel"); }
};

class EventSystemTest : public Tests::PointerTest {
protected:
    // Builds the area first, then puts the recorder on the same object, so the name given here is
    // the one that shows up in the journal. Recorders inherit the constructor that takes the
    // journal, which lets one template serve them all.
    template <class T>
    Handle<RectTransform> Add(std::string name, Rect area, const Handle<Transform>& parent = {}) {
        const Handle<RectTransform> rect = AddArea(std::move(name), area, parent);
        rect->GetSceneObject()->AddComponent<T>(m_journal);
        return rect;
    }

    std::string TakeJournal() { return std::exchange(*m_journal, ""); }

    Journal m_journal = std::make_shared<std::string>();
};

// The icon has no handlers, so a press on it goes to its parent A. Finger 2 lets go over A but had
// pressed B: B gets the up and nobody a click. Finger 1 lets go at (90, 90), outside the icon but
// still over A, so A is clicked.
TEST_F(EventSystemTest, EachFingerReleasesWhatItPressedAndClicksOnlyOverIt) {
    AddArea("Icon", {0, 0, 50, 50}, Add<Pressable>("A", {0, 0, 100, 100}));
    Add<Pressable>("B", {200, 0, 100, 100});
    Press({10, 10}, 1);
    Press({250, 10}, 2);
    Release({10, 10}, 2);
    Release({90, 90}, 1);
    EXPECT_EQ(TakeJournal(), "A.down B.down B.up A.up A.click ");
}

// The card handles presses but not drags, so the press goes to the card and the drag to the list
// around it.
TEST_F(EventSystemTest, ADragTakesThePressAwayAndDropsBeforeItEnds) {
    Add<Pressable>("Card", {0, 0, 100, 100}, Add<Draggable>("List", {0, 0, 200, 200}));
    Add<DropTarget>("Slot", {300, 0, 100, 100});
    Press({10, 10});
    // Five units are too few to begin a drag, so the card is still pressed and the journal holds
    // only its down.
    Move({15, 10});
    EXPECT_EQ(TakeJournal(), "Card.down ");
    Move({350, 10});
    Release({350, 10});
    EXPECT_EQ(TakeJournal(), "Slot.enter List.begin Card.up List.drag Slot.drop List.end Slot.exit ");

    // This drag ends at (80, 10), still over the card. The up without a click shows that beginning
    // the drag cancelled the press for good.
    Press({10, 10});
    Move({80, 10});
    Release({80, 10});
    EXPECT_EQ(TakeJournal(), "Card.down List.begin Card.up List.drag List.end ");
}

TEST_F(EventSystemTest, LosingInputEndsPressesAndDragsWithoutClicking) {
    Add<Pressable>("Button", {0, 0, 100, 100});
    Add<Draggable>("List", {200, 0, 200, 200});
    // The handle is kept because Current() is empty while the system is disabled, and the system
    // must be enabled again through it.
    const Handle<EventSystem> system = EventSystem::Current();
    const std::function<void(bool)> switches[] = {[&](bool on) { system->SetEnabled(on); }, Application::SetFocused};
    for (const auto& allowInput : switches) {
        Press({10, 10}, 0);
        Press({210, 10}, 1);
        Move({260, 10}, 1);
        // Drops the down, begin and drag entries, so that what follows holds only what the loss of
        // input causes.
        TakeJournal();
        allowInput(false);
        // The frame without input comes before input returns. The later releases find nothing
        // pressed or dragged and add nothing to the journal.
        Step();
        allowInput(true);
        Release({10, 10}, 0);
        Release({260, 10}, 1);
        EXPECT_EQ(TakeJournal(), "Button.up List.end ");
    }
}

TEST_F(EventSystemTest, KeysGoToTheSelectedObjectOnlyInTheFrameThatTheyGoDown) {
    const Handle<RectTransform> list = Add<Navigable>("List", {0, 0, 100, 100});
    EventSystem::Current()->SetSelectedObject(list->GetSceneObject());
    const struct {
        std::vector<eKey> keys;
        std::string events;
    } cases[] = {
        {{eKey::Right}, "List.move(1,0) "},
        {{eKey::Down, eKey::Left}, "List.move(-1,-1) "},
        {{eKey::Return}, "List.submit "},
        {{eKey::Escape}, "List.cancel "},
        {{eKey::Shift}, ""},
        {{}, ""},
    };
    for (const auto& [keys, events] : cases) {
        for (eKey key : keys) Input::PressKey(key);
        Step();
        EXPECT_EQ(TakeJournal(), events) << events;
        // Held, the keys send nothing more.
        Step();
        EXPECT_EQ(TakeJournal(), "");
        // The keys are let go and a frame passes, so that the next case starts with no key held.
        for (eKey key : keys) Input::ReleaseKey(key);
        Step();
    }
}

TEST_F(EventSystemTest, TheFirstEnabledModuleTakesInputAndTheOneThatItReplacesLetsGo) {
    Add<Pressable>("Button", {0, 0, 100, 100});
    const Handle<SceneObject> system = m_canvas->GetSceneObject();
    const Handle<StandaloneInputModule> first = system->GetComponent<StandaloneInputModule>();
    // The canvas already has a module, so this one stands second and gets input only while the
    // first is disabled.
    system->AddComponent<StandaloneInputModule>();
    Press({10, 10});
    first->SetEnabled(false);
    // The first module gave up the press when it was replaced, so there is an up but no click.
    // Below, the same happens the other way round, when the first comes back during a press that
    // the second took.
    Release({10, 10});
    EXPECT_EQ(TakeJournal(), "Button.down Button.up ");
    Tap({10, 10});
    EXPECT_EQ(TakeJournal(), "Button.down Button.up Button.click ");
    Press({10, 10});
    first->SetEnabled(true);
    Release({10, 10});
    EXPECT_EQ(TakeJournal(), "Button.down Button.up ");
}

TEST_F(EventSystemTest, AClickMayDestroyItsButtonAndSwitchInputOff) {
    const Handle<Button> button = AddArea("Close", {0, 0, 100, 100})->GetSceneObject()->AddComponent<Button>();
    // The callback takes away both the event system and the object whose click is being handled,
    // so whatever runs after it in the same tap must do without either. The handle captured by
    // value turns false once the button is destroyed.
    button->onClick.Add(m_canvas, [button] {
        EventSystem::Current()->SetEnabled(false);
        button->GetSceneObject()->DestroyImmediate();
    });
    Tap({10, 10});
    EXPECT_FALSE(button);
    EXPECT_FALSE(EventSystem::Current());
}

}  // namespace
}  // namespace Engine
