/*
 * Checks when components are called, how transforms follow their hierarchy, and what copying and
 * unloading leave behind. Small components append their object's name, and often the callback, to
 * one shared trace string. A test spawns some, steps the engine and takes the trace, which also
 * empties it, so each expectation covers just what happened since the last take. The transform
 * tests mostly compare placements instead, some of them between twin hierarchies that are changed
 * alike but read differently. Two frame systems registered for the whole program add the settle
 * and layout phases to the trace, and stay silent until a test arms them.
 */
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/DrawnOnly.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Engine;

// Shared by all the components below, so the order of the notes is the order of the calls across
// objects. Each note ends in a space, which the expected strings must have too.
std::string g_trace;

// Notes each stage as "name.stage ", so a trace shows both the order of the stages and that of the
// objects within a stage.
struct Tracer : Component {
    void Note(std::string_view what) { g_trace += GetName() + "." + std::string(what) + " "; }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Notes the bare name, so that the trace of a pass reads as the list of objects in their update
// order.
struct Ticker : Component {
    void Update() override { g_trace += GetName() + " "; }
};

/// Turns its target off in one update and on again in the late update after it.
struct Flicker : Component {
    void Update() override {
        if (armed) target->SetEnabled(false);
    }
    void LateUpdate() override {
        // Disarms as it acts, so one arming gives one turn off and on within a single frame, and
        // later frames leave the target alone.
        if (std::exchange(armed, false)) target->SetEnabled(true);
    }

    Handle<Component> target;
    bool armed = false;
};

/// Leaves the frame's updates after each while it naps, until woken.
struct Napper : Component {
    void Update() override {
        g_trace += GetName() + " ";
        // The pause is asked for after the note, so the update that begins a nap still shows in
        // the trace.
        if (naps) PauseUpdates(Normal);
    }
    void Wake() { ResumeUpdates(Normal); }

    bool naps = true;
};

/// Wakes its targets in its update.
struct Waker : Component {
    void Update() override {
        g_trace += GetName() + " ";
        // Takes the list before waking anyone, so each target is woken once and the next update
        // finds nothing to do.
        for (const Handle<Napper>& target : std::exchange(targets, {})) target->Wake();
    }

    std::vector<Handle<Napper>> targets;
};

/// Changes only what is drawn, so it waits for a drawn frame while none are.
struct Shower : Component {
    void LateUpdate() override {
        // Returns before the note, so a frame that is not drawn leaves no trace of this component.
        if (!Frame::IsDrawing()) return Frame::PauseLateUpdatesUntilDrawn(*this);
        g_trace += GetName() + " ";
    }
};

// Does not wait for drawing, so its name marks every frame in a trace and shows where a Shower
// comes or is absent.
struct LateTicker : Component {
    void LateUpdate() override { g_trace += GetName() + " "; }
};

struct Mover : Component {
    void OnTransformParentChanged() override { g_trace += GetName() + ".moved "; }
};

/// Hears only of being turned off.
struct Leaver : Component {
    void OnDisable() override { g_trace += GetName() + ".off "; }
};

// Throws in each update, after destroying its own object if so told. The flag goes into the
// message as 1 or 0, which tells the errors of the two kinds apart.
struct Saboteur : Component {
    void Update() override {
        if (destroysItself) GetSceneObject()->DestroyImmediate();
        throw std::runtime_error(std::to_string(destroysItself) + " sabotage");
    }

    bool destroysItself = false;
};

// Carries references of two kinds, a list of links and an event's calls, to show where each points
// after a copy. Only the described members can be reached by field; linksWhenWoken and total are
// left out of the description and belong to each instance's own run.
struct Linker : Component {
    struct Link {
        static void Describe(Type<Link>& type) { type.Field("target", &Link::target); }

        Handle<Transform> target;
    };

    static void Describe(Type<Linker>& type) {
        type.Field("links", &Linker::links).Field("fired", &Linker::fired).Handler("Add", &Linker::Add);
    }
    // Records how many links were there on waking, which shows whether a copy's fields are filled
    // before its Awake.
    void Awake() override { linksWhenWoken = links.size(); }
    void Add(int amount) { total += amount; }

    std::vector<Link> links;
    Event<int> fired;
    std::size_t linksWhenWoken = 0;
    int total = 0;
};

ENGINE_REGISTER(Linker);

/// Activates its targets: one in its update, one in its late update and one in its start.
struct Activator : Component {
    void Start() override { Activate(onStart, "start"); }
    void Update() override { Activate(onUpdate, "update"); }
    void LateUpdate() override { Activate(onLate, "late"); }
    // Empties the handle before switching the target on, so each target is activated once. The
    // activation wakes and enables the target within the call, so its notes follow this one
    // directly.
    void Activate(Handle<SceneObject>& target, std::string_view when) {
        if (!target) return;
        g_trace += GetName() + "." + std::string(when) + " ";
        std::exchange(target, {})->SetActive(true);
    }

    Handle<SceneObject> onStart, onUpdate, onLate;
};

// Armed by a test, these note where the frame settles and lays out, and the settling may activate an object.
Global<bool> g_notesPhases;
Global<Handle<SceneObject>> g_activatedBySettling;
// Runs in the settle phase of every frame of the program, hence the check of the flag first. The
// handle is emptied as it is used; otherwise each later settling would activate the object again.
const FrameSystem g_settlingNote(ePhase::Settle, [] {
    if (!*g_notesPhases) return;
    g_trace += "settle ";
    if (*g_activatedBySettling) std::exchange(*g_activatedBySettling, {})->SetActive(true);
});
const FrameSystem g_layoutNote(ePhase::Layout, [] {
    if (*g_notesPhases) g_trace += "layout ";
});

struct SceneTest : EngineTest {
    // The trace is global and outlives a test, so notes left by the one before must go.
    SceneTest() { g_trace.clear(); }
    // Returns the notes so far and leaves the trace empty.
    static std::string TakeTrace() { return std::exchange(g_trace, {}); }
};

TEST_F(SceneTest, AComponentsLifeFollowsTheFrame) {
    // With a fixed step as long as a frame, each frame holds one fixed update, which makes the
    // traces exact.
    Time::SetFixedDeltaTime(FrameTime);
    const Handle<SceneObject> parent = SceneObject::Create("a");
    parent->SetActive(false);
    parent->AddComponent<Tracer>();
    // A component spawned under an inactive parent is not woken, so the step below leaves no
    // trace.
    const Handle<Tracer> child = Spawn<Tracer>("b", parent->GetTransform());
    Step();
    EXPECT_EQ(TakeTrace(), "");

    parent->SetActive(true);
    // Both wake before either is enabled, and the parent comes before the child in each stage.
    EXPECT_EQ(TakeTrace(), "a.awake b.awake a.enable b.enable ");
    // Disabled before its first frame, the child gets no start; only its disabling is noted.
    child->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeTrace(), "b.disable a.start a.fixed a.update a.late ");

    child->SetEnabled(true);
    // Destroy waits for the frame to finish: the handle still holds, and both components get their
    // late update before they are disabled, then destroyed.
    parent->Destroy();
    EXPECT_TRUE(child);
    Step();
    EXPECT_TRUE(TakeTrace().ends_with("a.late b.late a.disable b.disable a.destroy b.destroy "));
    EXPECT_FALSE(child);
}

TEST_F(SceneTest, WhatAFrameEnablesStartsBeforeItIsLaidOutAndUpdatesFromTheNext) {
    Time::SetFixedDeltaTime(FrameTime);
    const auto hidden = [](const char* name) {
        const Handle<SceneObject> object = SceneObject::Create(name);
        object->SetActive(false);
        object->AddComponent<Tracer>();
        return object;
    };
    // The activator gets its own start in the step below, with no targets set, so the traced frame
    // begins at its update.
    const Handle<Activator> activator = Spawn<Activator>("x");
    const Handle<SceneObject> a = hidden("a"), b = hidden("b"), c = hidden("c"), d = hidden("d");
    Step();
    *g_notesPhases = true;

    // One in the update, which starts another; one in the late update; one in the settling that follows the starts.
    const Handle<Activator> chained = b->AddComponent<Activator>();
    // Added to an inactive object, it wakes together with b's Tracer. Object b then notes two
    // starts: the Tracer's own, and this one's as it activates c.
    chained->onStart = c;
    activator->onUpdate = a;
    activator->onLate = b;
    *g_activatedBySettling = d;
    Step();
    // Though a is enabled during the updates, it gets no update in this frame, only its start
    // after the late updates. Settling happens twice, since d, activated by the first settling,
    // has to start before the layout.
    EXPECT_EQ(TakeTrace(),
              "x.update a.awake a.enable x.late b.awake b.enable a.start b.start b.start c.awake c.enable c.start "
              "settle d.awake d.enable d.start settle layout ");
    Step();
    // All four now run in the order they were enabled in. The activators have used up their
    // targets and note nothing.
    EXPECT_EQ(TakeTrace(),
              "a.fixed b.fixed c.fixed d.fixed a.update b.update c.update d.update a.late b.late c.late d.late "
              "settle layout ");

    // Enabled between frames, it starts at the next frame's start, as ever.
    a->SetActive(false);
    a->SetActive(true);
    // Object a, turned off and on, does not start a second time, while the new Tracer on b does.
    // Taking the trace drops the notes of these changes, so that the check sees only the frame.
    b->GetComponent<Tracer>()->DestroyImmediate();
    b->AddComponent<Tracer>();
    TakeTrace();
    Step();
    EXPECT_TRUE(TakeTrace().starts_with("b.start a.fixed "));
}

TEST_F(SceneTest, AComponentDisabledForAFrameIsUpdatedAfterThoseThatStayed) {
    const Handle<Ticker> a = Spawn<Ticker>("a"), b = Spawn<Ticker>("b"), c = Spawn<Ticker>("c");
    Step();
    EXPECT_EQ(TakeTrace(), "a b c ");

    // Off and on again between two frames, it keeps its place.
    b->SetEnabled(false);
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeTrace(), "a b c ");

    b->SetEnabled(false);
    Step();
    b->SetEnabled(true);
    // With b back and a off, this frame reads "c b". When a returns, it goes behind both, giving
    // "c b a".
    a->GetSceneObject()->SetActive(false);
    Step();
    a->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(TakeTrace(), "a c c b c b a ");

    // Turned off after its update in a frame, and on again before the next.
    const Handle<Flicker> flicker = Spawn<Flicker>("flicker");
    flicker->target = c;
    Step();
    // The flicker was spawned last, so c has had its update when it is turned off. It is on again
    // by the late update of the same frame, yet in the next it comes last: "b a c".
    flicker->armed = true;
    Step(2);
    EXPECT_EQ(TakeTrace(), "c b a c b a b a c ");
}

TEST_F(SceneTest, AnUpdateResumesInItsOwnPlaceAndInTheSamePassIfThatIsStillToCome) {
    const Handle<Napper> a = Spawn<Napper>("a");
    const Handle<Waker> b = Spawn<Waker>("b");
    Spawn<Ticker>("c");
    const Handle<Napper> d = Spawn<Napper>("d");
    Step(2);
    // Both nappers run once, then only b and c are left in the second frame.
    EXPECT_EQ(TakeTrace(), "a b c d b c ");

    // Woken in the middle of a pass: the one whose place is past waits for the next, the other comes in this one.
    a->naps = d->naps = false;
    // When b wakes them in its update, the place of a is already past, so a waits for the next
    // frame. The place of d is still to come, so it runs after c in the same pass: "b c d", then
    // "a b c d".
    b->targets = {a, d};
    Step(2);
    EXPECT_EQ(TakeTrace(), "b c d a b c d ");

    // Woken between frames, each in its place, one turned off and on again meanwhile too, as one that never napped.
    a->naps = d->naps = true;
    Step();
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->naps = d->naps = false;
    // Woken in the reverse of their order, they still run as a and d did before, since waking does
    // not decide the place.
    d->Wake();
    a->Wake();
    Step();
    EXPECT_EQ(TakeTrace(), "a b c d a b c d ");

    // Off for a frame while it napped, it comes after the others, as one that never napped would.
    a->naps = true;
    Step();
    // Here a frame passes while it is off, unlike above, so it loses its place: "b c d" without
    // it, then "b c d a".
    a->SetEnabled(false);
    Step();
    a->SetEnabled(true);
    a->naps = false;
    a->Wake();
    Step();
    EXPECT_EQ(TakeTrace(), "a b c d b c d b c d a ");
}

TEST_F(SceneTest, ALateUpdateForTheDrawingWaitsForADrawnFrameInItsOwnPlace) {
    const Handle<Shower> a = Spawn<Shower>("a");
    Spawn<LateTicker>("b");
    Spawn<Shower>("c");
    Step(3);
    // No frame is drawn yet, so only the ticker is heard.
    EXPECT_EQ(TakeTrace(), "b b b ");

    // Off and on again while it waits, it still waits; drawn frames find each in its place.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    Frame::SetDrawing(true);
    Step(2);
    Frame::SetDrawing(false);
    Step(2);
    Frame::SetDrawing(true);
    Step();
    Frame::SetDrawing(false);
    // One undrawn frame gives "b", two drawn ones "a b c" each, two undrawn ones "b" each, and the
    // last drawn one "a b c" again. Waiting thus costs neither Shower its place around b.
    EXPECT_EQ(TakeTrace(), "b a b c a b c b b a b c ");
}

TEST_F(SceneTest, AThrowOrASelfDestructionDoesNotStopTheFrame) {
    Spawn<Saboteur>()->destroysItself = true;
    Spawn<Saboteur>();
    Step(2);
    // The one that destroys itself throws in the first frame and is gone in the second; the other
    // throws in both, so neither ends the frame for the rest.
    EXPECT_EQ(TakeErrors("1 sabotage"), 1);
    EXPECT_EQ(TakeErrors("0 sabotage"), 2);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacement) {
    const Handle<Transform> parent = SceneObject::Create("parent")->GetTransform();
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale(Vector3(2));
    const Handle<Transform> child = SceneObject::Create("child")->GetTransform();
    child->SetPosition({5, 0, 0});

    child->SetParent(parent);
    // The child lies 4 to the right of the parent, whose forward now points right and whose scale
    // is 2, so its local place is 4 / 2 = 2 along forward.
    EXPECT_LT(Length(child->LocalPosition() - Vector3(0, 0, 2)), 1e-5f);
    EXPECT_LT(Length(child->Forward() - Axis::Forward), 1e-5f);
    parent->SetLocalPosition({0, 3, 0});
    EXPECT_LT(Length(child->Position() - Vector3(4, 3, 0)), 1e-5f);
    // The point is 1 ahead of the child in the world and must be 1 ahead in its own space too,
    // which holds only if the parent's scale of 2 was made up for in the child.
    EXPECT_LT(Length(Vector3(child->WorldToLocal() * Vector4(4, 3, 1, 1)) - Axis::Forward), 1e-5f);

    // Refused with an error, because the hierarchy would become a loop.
    parent->SetParent(child);
    EXPECT_EQ(TakeErrors("its own descendant"), 1);
}

TEST_F(SceneTest, AMoveIsToldToTheObjectAndItsActiveDescendantsInTheirOrder) {
    const Handle<Mover> a = Spawn<Mover>("a");
    const Handle<Transform> top = a->GetTransform();
    // Builds b under a first, then c under b, so that the move has to be passed on over two
    // levels.
    Spawn<Mover>("c", Spawn<Mover>("b", top)->GetTransform());
    const Handle<Mover> hidden = Spawn<Mover>("d", top);
    Spawn<Mover>("e", hidden->GetTransform());
    hidden->GetSceneObject()->SetActive(false);
    Spawn<Mover>("f", top);
    const Handle<Transform> elsewhere = SceneObject::Create("elsewhere")->GetTransform();
    TakeTrace();

    top->SetParent(elsewhere);
    // Parents come before their children and siblings in order; d is inactive, so it and e beneath
    // it are passed over.
    EXPECT_EQ(TakeTrace(), "a.moved b.moved c.moved f.moved ");
    // The object moved is told even when inactive; one that has not woken is not told.
    Spawn<Mover>("g", hidden->GetTransform());
    hidden->GetTransform()->SetParent(elsewhere);
    // Both d and e woke before they were turned off, so they hear of this move. Object g was
    // spawned under an inactive parent and has not woken.
    EXPECT_EQ(TakeTrace(), "d.moved e.moved ");
    hidden->GetSceneObject()->SetActive(true);
    // With d gone to another parent, the first child is b, and c moves along with it.
    top->GetChild(0)->SetParent(hidden->GetTransform());
    EXPECT_EQ(TakeTrace(), "b.moved c.moved ");
}

TEST_F(SceneTest, AWorldPlacementFollowsEveryAncestorHoweverOftenItIsRead) {
    const Handle<Transform> top = SceneObject::Create("top")->GetTransform();
    const Handle<Transform> middle = SceneObject::Create("middle", top)->GetTransform();
    const Handle<Transform> bottom = SceneObject::Create("bottom", middle)->GetTransform();
    middle->SetLocalPosition({0, 0, 1});
    bottom->SetLocalPosition({0, 0, 1});
    const auto expectPlacement = [&](Vector3 position, Vector3 forward) {
        EXPECT_LT(Length(bottom->Position() - position), 1e-5f);
        EXPECT_LT(Length(bottom->Forward() - forward), 1e-5f);
        // Exact equality with the product of the three local rotations, where the position and
        // direction above are given a tolerance.
        EXPECT_EQ(bottom->Rotation(), top->LocalRotation() * middle->LocalRotation() * bottom->LocalRotation());
    };
    expectPlacement({0, 0, 2}, Axis::Forward);

    // Each change is read only at one level, or at none, before the next.
    top->SetLocalEulerAngles({0, 90, 0});
    // Reads the middle alone, so the bottom has seen none of this turn when the next two changes
    // come.
    EXPECT_LT(Length(middle->Forward() - Axis::Right), 1e-5f);
    top->SetLocalPosition({1, 0, 0});
    middle->SetLocalEulerAngles({0, 90, 0});
    // The top's quarter turn puts the middle at (2, 0, 0). The middle adds another, so the
    // bottom's step of 1 forward points backwards and ends at z = -1.
    expectPlacement({2, 0, -1}, -Axis::Forward);

    top->SetLocalEulerAngles({0, 0, 0});
    (void)top->Position();
    top->SetLocalPosition({0, 2, 0});
    expectPlacement({1, 2, 1}, Axis::Right);
    bottom->SetLocalPosition({0, 0, 2});
    expectPlacement({2, 2, 1}, Axis::Right);
    middle->SetLocalEulerAngles({0, 0, 0});
    expectPlacement({0, 2, 3}, Axis::Forward);

    // Keeps its world place, (0, 2, 3), and from here on the middle's changes must not reach it.
    // The top's still do: taking away its height of 2 leaves (0, 0, 3).
    bottom->SetParent(top);
    middle->SetLocalPosition({5, 5, 5});
    EXPECT_EQ(bottom->Rotation(), top->LocalRotation() * bottom->LocalRotation());
    EXPECT_LT(Length(bottom->Position() - Vector3(0, 2, 3)), 1e-5f);
    top->SetLocalPosition({0, 0, 0});
    EXPECT_LT(Length(bottom->Position() - Vector3(0, 0, 3)), 1e-5f);
}

TEST_F(SceneTest, APositionReadAloneIsTheSameAsTheMatrixsAfterEveryChangeAbove) {
    // Twins: one read by its positions alone, the other by its matrices.
    struct Chain {
        Handle<Transform> top, middle, bottom;
    };
    const auto makeChain = [](const char* name) {
        const Handle<Transform> top = SceneObject::Create(name)->GetTransform();
        const Handle<Transform> middle = SceneObject::Create("middle", top)->GetTransform();
        return Chain{top, middle, SceneObject::Create("bottom", middle)->GetTransform()};
    };
    const Chain byPosition = makeChain("byPosition"), byMatrix = makeChain("byMatrix");
    // Applied one after another to both chains, with odd numbers, so that two ways of working out
    // a position would differ in their last bits. The comparison below is exact.
    const std::function<void(const Chain&)> changes[] = {
        [](const Chain& c) { c.bottom->SetLocalPosition({0.3f, -1.7f, 2.9f}); },
        [](const Chain& c) { c.top->SetLocalEulerAngles({10, 33, -7}); },
        [](const Chain& c) { c.middle->SetLocalScale({1.3f, 0.7f, 2.1f}); },
        [](const Chain& c) { c.middle->SetLocalPosition({-4.1f, 0.2f, 1.1f}); },
        [](const Chain& c) { c.top->SetLocalPosition({7.7f, 1, -3.3f}); },
        [](const Chain& c) { c.middle->SetLocalEulerAngles({-51, 4, 18}); },
        [](const Chain& c) { c.bottom->SetParent(c.top); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i](byPosition);
        changes[i](byMatrix);
        // The middle first, since working out the bottom's position works out the middle's matrix.
        for (const auto part : {&Chain::middle, &Chain::bottom})
            EXPECT_EQ((byPosition.*part)->Position(), Vector3((byMatrix.*part)->LocalToWorld()[3])) << i;
    }
    // The position-only chain is asked for a matrix here for the first time, after all the
    // changes, and must agree in full.
    EXPECT_EQ(byPosition.bottom->LocalToWorld(), byMatrix.bottom->LocalToWorld());
}

TEST_F(SceneTest, WhatLiesBelowAMovedObjectFollowsATurnAboveItLater) {
    const Handle<Transform> top = SceneObject::Create("top")->GetTransform();
    const Handle<Transform> middle = SceneObject::Create("middle", top)->GetTransform();
    const Handle<Transform> bottom = SceneObject::Create("bottom", middle)->GetTransform();
    bottom->SetLocalPosition({0, 0, 1});
    bottom->SetLocalEulerAngles({0, 30, 0});
    // Worked out from the local rotations at each call, so it stands for the right answer at any
    // moment.
    const auto rotation = [&] { return top->LocalRotation() * middle->LocalRotation() * bottom->LocalRotation(); };
    EXPECT_EQ(bottom->Rotation(), rotation());

    // Each move is read below before the next change, or not at all.
    const struct {
        Vector3 topAt, middleAt;
        float topTurn;
        bool isRead;
        Vector3 position;
    } steps[] = {{{1, 0, 0}, {0, 0, 0}, 90, true, {2, 0, 0}},
                 {{1, 0, 0}, {0, 0, 1}, 0, false, {1, 0, 2}},
                 {{0, 0, 0}, {0, 0, 1}, -90, true, {-2, 0, 0}},
                 {{0, 2, 0}, {0, 0, 0}, 180, false, {0, 2, -1}}};
    for (const auto& step : steps) {
        top->SetLocalPosition(step.topAt);
        middle->SetLocalPosition(step.middleAt);
        // A read between the move and the turn brings the bottom up to date with the move alone.
        // The turn that follows must still reach it, as it must when nothing was read.
        if (step.isRead) (void)bottom->Position();
        top->SetLocalEulerAngles({0, step.topTurn, 0});
        EXPECT_EQ(bottom->Rotation(), rotation()) << step.topTurn;
        EXPECT_EQ(middle->Rotation(), top->LocalRotation() * middle->LocalRotation()) << step.topTurn;
        // In the first step the bottom's 1 forward becomes 1 to the right under a turn of 90,
        // added to the top's x of 1, which gives (2, 0, 0). Its own turn of 30 does not move it.
        EXPECT_LT(Length(bottom->Position() - step.position), 1e-5f) << step.topTurn;
    }
}

TEST_F(SceneTest, ARotationSetAgainIsTheOneThatWorkingItOutAfreshGives) {
    // Twins: the first is given each world rotation as it comes, the second forgets its local rotation first, so
    // that it works out every one in full.
    struct Pair {
        Handle<Transform> parent, child;
    };
    const auto makePair = [](const char* name) {
        const Handle<Transform> parent = SceneObject::Create(name)->GetTransform();
        return Pair{parent, SceneObject::Create("child", parent)->GetTransform()};
    };
    const Pair again = makePair("again"), afresh = makePair("afresh");
    const Quaternion slanted = AngleAxis(23.9f, Normalized({1, -2, 0.5f}));
    // Negative zeros, which a product with the parent's rotation turns positive.
    const Quaternion signedZeros(0.6f, -0.0f, 0.8f, -0.0f);
    // The changes build on one another. Each touches something that the child's local rotation
    // depends on, except "again", which repeats the same request with nothing changed.
    const struct {
        const char* change;
        std::function<void(const Pair&)> apply;
        Quaternion rotation;
    } steps[] = {
        {"first", [](const Pair&) {}, slanted},
        {"again", [](const Pair&) {}, slanted},
        {"parent turned", [](const Pair& p) { p.parent->SetLocalEulerAngles({0, 41, 7}); }, slanted},
        {"set locally", [](const Pair& p) { p.child->SetLocalRotation(AngleAxis(5, Axis::Up)); }, slanted},
        {"parent unturned", [](const Pair& p) { p.parent->SetLocalRotation(NoRotation); }, signedZeros},
        {"no parent", [](const Pair& p) { p.child->SetParent(nullptr, false); }, signedZeros},
        {"parent again", [](const Pair& p) { p.child->SetParent(p.parent, false); }, signedZeros},
    };
    // Compares the stored bits, because 0.0 and -0.0 are equal as floats and a difference in sign
    // would go unseen.
    const auto bits = [](const Quaternion& rotation) {
        std::array<std::uint32_t, 4> bits;
        std::memcpy(bits.data(), &rotation, sizeof bits);
        return bits;
    };
    for (const auto& step : steps) {
        step.apply(again);
        step.apply(afresh);
        again.child->SetRotation(step.rotation);
        // An unrelated local rotation makes sure that the next line cannot take the requested one
        // as already set.
        afresh.child->SetLocalRotation(Quaternion(0, 1, 0, 0));
        afresh.child->SetRotation(step.rotation);
        EXPECT_EQ(bits(again.child->LocalRotation()), bits(afresh.child->LocalRotation())) << step.change;
        EXPECT_EQ(again.child->Rotation(), afresh.child->Rotation()) << step.change;
    }
}

TEST_F(SceneTest, SiblingsKeepTheirOrder) {
    const Handle<Transform> parent = SceneObject::Create("parent")->GetTransform();
    for (const char* name : {"a", "b", "c", "d"}) SceneObject::Create(name, parent);
    // From a b c d this gives b c a d. Putting d first gives d b c a, the swap d a c b, and
    // destroying c leaves d a b with the indices closed up to 0, 1 and 2.
    parent->Find("a")->SetSiblingIndex(2);
    parent->Find("d")->SetAsFirstSibling();
    parent->Find("b")->SwapSiblingIndex(*parent->Find("a"));
    SceneObject::Find("parent/c")->DestroyImmediate();

    std::string order;
    for (const auto& child : parent->Children()) order += child->GetName() + std::to_string(child->SiblingIndex());
    EXPECT_EQ(order, "d0a1b2");
}

TEST_F(SceneTest, AChangeToTheHierarchyIsNotedAtItsObjectsAndAboveThem) {
    // The change is made to the leaf, with the right branch at hand as a new parent. The last
    // member lists the transforms expected to carry it, in the order in which the loop below
    // visits them.
    struct Case {
        std::string_view change;
        std::function<void(Transform& leaf, Transform& right)> make;
        std::string noted;
    };
    const std::vector<Case> cases{
        {"a child added", [](Transform& leaf, Transform&) { SceneObject::Create("new", &leaf); }, "top left leaf"},
        {"a child destroyed", [](Transform& leaf, Transform&) { leaf.GetSceneObject()->DestroyImmediate(); },
         "top left"},
        {"moved", [](Transform& leaf, Transform& right) { leaf.SetParent(&right); }, "top left leaf right"},
        // The leaf and all above it already carry a change, but its new parent does not.
        {"changed, then moved",
         [](Transform& leaf, Transform& right) {
             // Puts a fresh change on the leaf and its ancestors first, so that passing on the
             // move cannot stop early and miss the right branch.
             leaf.GetSceneObject()->AddComponent<Ticker>();
             leaf.SetParent(&right);
         },
         "top left leaf right"},
        {"put first", [](Transform& leaf, Transform&) { leaf.SetAsFirstSibling(); }, "top left"},
        {"swapped", [](Transform& leaf, Transform&) { leaf.SwapSiblingIndex(*leaf.Parent()->GetChild(0)); },
         "top left"},
        {"switched off", [](Transform& leaf, Transform&) { leaf.GetSceneObject()->SetActive(false); }, "top left leaf"},
        {"given a component", [](Transform& leaf, Transform&) { leaf.GetSceneObject()->AddComponent<Ticker>(); },
         "top left leaf"},
        {"a component destroyed",
         [](Transform& leaf, Transform&) { leaf.GetSceneObject()->GetComponent<Tracer>()->DestroyImmediate(); },
         "top left leaf"},
        {"a component disabled",
         [](Transform& leaf, Transform&) { leaf.GetSceneObject()->GetComponent<Tracer>()->SetEnabled(false); }, ""},
        {"moved in space", [](Transform& leaf, Transform&) { leaf.SetLocalPosition({1, 2, 3}); }, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        const Handle<Transform> top = SceneObject::Create("top")->GetTransform();
        const Handle<Transform> left = SceneObject::Create("left", top)->GetTransform();
        // A sibling ahead of the leaf, so that putting the leaf first or swapping it really
        // changes the order.
        SceneObject::Create("first", left);
        const Handle<Transform> leaf = Spawn<Tracer>("leaf", left)->GetTransform();
        const Handle<Transform> right = SceneObject::Create("right", top)->GetTransform();
        const Handle<Transform> other = SceneObject::Create("other")->GetTransform();

        // Taken once the tree stands, so that the changes of building it are not counted.
        const std::uint32_t mark = Transform::HierarchyMark();
        test.make(*leaf, *right);
        std::string noted;
        for (const Handle<Transform>& transform : {top, left, leaf, right, other}) {
            // The handle is tested first, since the case that destroys the leaf leaves an empty
            // one. The separate root named other is expected in no case, which shows that a change
            // stays within its own tree.
            if (transform && transform->LastHierarchyChange() > mark) noted += " " + transform->GetName();
        }
        EXPECT_EQ(noted, test.noted.empty() ? "" : " " + std::string(test.noted));
        // Each case builds its own tree and clears it away, along with the notes that its Tracer
        // left.
        top->GetSceneObject()->DestroyImmediate();
        other->GetSceneObject()->DestroyImmediate();
        TakeTrace();
    }
}

TEST_F(SceneTest, ACopyRefersToItsOwnParts) {
    const Handle<Transform> outsider = SceneObject::Create("outsider")->GetTransform();
    const Handle<Linker> original = Spawn<Linker>("list");
    // One link points inside the object to be copied and one outside it: the first must follow the
    // copy, the second must stay as it is.
    original->links = {{SceneObject::Create("row", original->GetTransform())->GetTransform()}, {outsider}};
    const List calls{Dictionary{{"target", original}, {"handler", "Add"}}};
    // Sets the event through its described field, as a list of calls that each name a target and a
    // handler.
    TypeOf<Linker>().FindField("fired")->set(static_cast<Object*>(original.Get()), calls);

    const Handle<Linker> copy = Instantiate(original);
    EXPECT_EQ(copy->GetName(), "list(Clone)");
    EXPECT_EQ(copy->linksWhenWoken, 2u);
    EXPECT_TRUE(copy->links.at(0).target == copy->GetTransform()->Find("row"));
    EXPECT_TRUE(copy->links.at(1).target == outsider);
    // The call's target was the original itself, so in the copy it must have become the copy: the
    // 5 is added there, and the original stays at 0.
    copy->fired.Raise(5);
    EXPECT_EQ(copy->total, 5);
    EXPECT_EQ(original->total, 0);
}

TEST_F(SceneTest, ACopyTurnsExactlyAsItsOriginalDoesAtEveryLevel) {
    const Handle<Transform> top = SceneObject::Create("top")->GetTransform();
    const Handle<Transform> child = SceneObject::Create("child", top)->GetTransform();
    // Turns that their Euler angles, as the fields describe them, give back only roughly.
    top->SetLocalRotation(AngleAxis(37.3f, Normalized({1, 2, 3})));
    child->SetLocalRotation(AngleAxis(-81.7f, Normalized({-3, 1, 0.5f})));

    const Handle<SceneObject> copy = Instantiate(top->GetSceneObject());
    // Compared exactly, on the root and on the child, so a copy that rebuilt its turns from the
    // Euler fields alone would fail.
    EXPECT_EQ(copy->GetTransform()->LocalRotation(), top->LocalRotation());
    EXPECT_EQ(copy->GetTransform()->Find("child")->LocalRotation(), child->LocalRotation());
}

TEST_F(SceneTest, UnloadingTakesAFrameAndSparesPersistentObjects) {
    Scenes::Create("Level");
    const Handle<Tracer> local = Spawn<Tracer>();
    const Handle<Tracer> kept = Spawn<Tracer>();
    // Both objects were spawned into the level; handing one to the persistent scene takes it out
    // of reach of the unloading.
    Scenes::Persistent()->Adopt(kept->GetSceneObject());

    const Ref<SceneOperation> unload = Scenes::Unload("Level");
    // Asking only begins the unloading; the step below finishes it and destroys what the level
    // still holds.
    EXPECT_FALSE(unload->IsDone());
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(local);
    EXPECT_TRUE(kept->IsActiveAndEnabled());
}

TEST_F(SceneTest, AComponentHearsEachTurnAndMoveThatItListensForBesideOnesThatListenForNone) {
    const Handle<SceneObject> top = SceneObject::Create("top");
    const Handle<SceneObject> a = Spawn<Leaver>("a", top->GetTransform())->GetSceneObject();
    a->AddComponent<Mover>();
    // The object called quiet listens only for being turned off and b only for moves, so each
    // message has to pass an object that does not listen for it.
    Spawn<Mover>("b", Spawn<Leaver>("quiet", a->GetTransform())->GetTransform());
    const Handle<Transform> elsewhere = SceneObject::Create("elsewhere")->GetTransform();
    TakeTrace();

    std::string expected;
    for (int round = 0; round < 3; ++round) {
        a->SetActive(false);
        a->SetActive(true);
        // Alternates between the two parents, so each round is a real move. Three rounds show that
        // no listener is lost or told twice after a turn or a move.
        a->GetTransform()->SetParent(round % 2 == 0 ? elsewhere : top->GetTransform());
        expected += "a.off quiet.off a.moved b.moved ";
    }
    EXPECT_EQ(TakeTrace(), expected);
}

}  // namespace
}  // namespace Tests
