/*
 * Runs animation controllers, clips and timelines on small XML rigs and checks what reaches a
 * probe component: a number that tracks write and a string that events and state behaviours add
 * to. A test sets parameters or starts a director, lets frames pass with Step or StepSeconds, then
 * reads the probe, since a changed parameter shows in the level only once a frame has run. Clips
 * hold constant levels far apart, so that a blended level tells which motions weighed in and by
 * how much. Steps within a test build on each other: parameters, states and clocks carry over from
 * one to the next. The last test loads faulty rigs from files instead and checks the errors they
 * raise.
 */
#include "engine/anim/ClipPlayer.h"

#include <functional>
#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/anim/TimelineTracks.h"
#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;

// The probe that the rigs animate. Clips write its level through tracks on "Dial.level", and
// whatever calls Chime is added to heard in order, so one string comparison checks which calls
// came, how often and in what sequence.
struct Dial : Component {
    // These strings are the names that the XML uses, as in field="Dial.level" and handler="Chime".
    // Renaming one here means renaming it in the rigs below as well.
    static void Describe(Type<Dial>& type) { type.Field("level", &Dial::level).Handler("Chime", &Dial::Chime); }
    void Chime(const std::string& note) { heard += note; }

    // A dial that nothing animates shows this value, or the one its XML gives:
    // AStateWithoutAMotion... expects 0 again once its clip has let go.
    float level = 0;
    std::string heard;
};

// Writes its mark and the state's name on entry and a "-" on exit, so a visit to Ring reads
// "+Ring" up to "-" with the clip's own events in between. It needs a Dial on the animator's own
// object.
struct Announce : StateBehaviour {
    static void Describe(Type<Announce>& type) { type.Field("mark", &Announce::mark); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        animator.GetComponent<Dial>()->Chime(mark + std::string(state.name));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override {
        animator.GetComponent<Dial>()->Chime("-");
    }

    // The mark is a described field so that two of these in one state can be told apart by what
    // their elements give them.
    std::string mark = "+";
};

/// Acts in every frame, where Announce does nothing.
struct Tally : StateBehaviour {
    // Adds one "u" for each update, so the number of them is the number of frames in which the
    // state updated its behaviours.
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override {
        animator.GetComponent<Dial>()->Chime("u");
    }
};

// The rigs name these three types as XML elements, and two of them stand inside states rather than
// on an object.
ENGINE_REGISTER(Dial);
ENGINE_REGISTER(Announce);
ENGINE_REGISTER(Tally);

// The fixture's rig. Its first layer blends Move by speed and can go to Ring through a transition
// that belongs to the layer, not to a state. The second is masked to Arm, yet its Raise clip also
// writes -1 to the root's dial, a value that would show at once if the mask leaked. The timeline
// has a fade-in over the animator, a call clip of a mere 0.001 seconds that a frame can step right
// over, and a clip that switches Flare on.
constexpr const char* Rig = R"(
<Object>
  <Dial/>
  <Animator><controller><AnimatorController>
    <Parameter name="speed"/><Parameter name="ring" type="Trigger"/><Parameter name="raised" type="Bool"/>
    <Clip name="Low" length="1"><Track field="Dial.level"><Key time="0" value="10"/></Track></Clip>
    <Clip name="High" length="1"><Track field="Dial.level"><Key time="0" value="20"/></Track></Clip>
    <Clip name="Top" length="1"><Track field="Dial.level"><Key time="0" value="40"/></Track></Clip>
    <Clip name="Ring" length="1">
      <Track field="Dial.level"><Key time="0" value="110"/></Track>
      <Event time="0" handler="Chime" argument="ding"/>
    </Clip>
    <Clip name="Raise">
      <Track field="Dial.level"><Key time="0" value="-1"/></Track>
      <Track path="Arm" field="Dial.level"><Key time="0" value="7"/></Track>
    </Clip>
    <Layer>
      <Transition to="Ring" when="ring, speed below 5" duration="0.2"/>
      <State name="Move"><Blend x="speed"><Motion clip="Low" at="0"/><Motion clip="High" at="8"/><Motion clip="Top" at="16"/></Blend></State>
      <State name="Ring" clip="Ring"><Announce/><Transition to="Move"/></State>
    </Layer>
    <Layer mask="Arm">
      <State name="Down"><Transition to="Up" when="raised"/></State>
      <State name="Up" clip="Raise"><Transition to="Down" when="not raised"/></State>
    </Layer>
  </AnimatorController></controller></Animator>
  <TimelineDirector wrap="Hold"><tracks>
    <AnimationTrack animator="."><clips><AnimationTimelineClip duration="2" blendIn="1"><clip>
      <Clip name="Soar"><Track field="Dial.level"><Key time="0" value="50"/></Track></Clip>
    </clip></AnimationTimelineClip></clips></AnimationTrack>
    <TimelineTrack><clips>
      <CallClip start="0.11" duration="0.001" onStart="Dial.Chime(brief) "/>
      <ControlClip start="1" duration="1" object="Flare"/>
    </clips></TimelineTrack>
  </tracks></TimelineDirector>
  <Object name="Arm"><Dial level="3"/></Object>
  <Object name="Flare" active="false"/>
</Object>)";

// Each test gets a fresh rig. The members are initialised in the order they are declared, so rig
// must stay first: the other two are looked up on it. Tests that build a rig of their own hide
// these names with locals, while this one still lives beside it.
struct AnimationTest : EngineTest {
    Handle<SceneObject> rig = InstantiateXml(Rig);
    Handle<Animator> animator = rig->GetComponent<Animator>();
    Handle<Dial> dial = rig->GetComponent<Dial>();
};

// Motions lie at 0, 8 and 16 with levels 10, 20 and 40. Speed 2 is a quarter of the way from Low
// to High, so 10 + 10/4 = 12.5, and 12 is halfway from High to Top, so 30. Speeds -3 and 30 lie
// outside and give the end motions unmixed, 10 and 40.
TEST_F(AnimationTest, ABlendFollowsItsParameterAndClampsAtItsEnds) {
    // Each motion weighs nothing beyond its neighbours, the far one too.
    for (const auto [speed, level] : {std::pair{-3.0f, 10.0f}, {2, 12.5f}, {12, 30}, {30, 40}}) {
        animator->SetFloat("speed", speed);
        Step();
        EXPECT_FLOAT_EQ(dial->level, level) << speed;
    }
}

// Setting by index must reach both the getter that goes by name and the blend itself, hence the
// same 12.5 at speed 2 as when it is set by name.
TEST_F(AnimationTest, AParameterSetByIndexIsTheOneOfItsName) {
    const std::optional<int> speed = animator->ParameterIndex("speed");
    // An assertion that ends the test, since the index is dereferenced right after.
    ASSERT_TRUE(speed);
    animator->SetFloat(*speed, 2);
    EXPECT_EQ(animator->GetFloat("speed"), 2);
    Step();
    EXPECT_FLOAT_EQ(dial->level, 12.5f);

    animator->SetBool(*animator->ParameterIndex("raised"), true);
    EXPECT_TRUE(animator->GetBool("raised"));
    // An unknown name gives an empty optional and reports one error, which the next line counts.
    EXPECT_FALSE(animator->ParameterIndex("sped"));
    EXPECT_EQ(TakeErrors("no parameter sped"), 1);
}

// The layer's transition needs both the trigger and a speed below 5. At speed 6 the trigger must
// stay set through three frames without effect, and then fire without being set again once the
// speed drops.
TEST_F(AnimationTest, ATriggerWaitsForItsOtherConditionsThenFadesAndReturns) {
    animator->SetFloat("speed", 6);
    animator->SetTrigger("ring");
    Step(3);
    EXPECT_EQ(animator->CurrentState().name, "Move");

    animator->SetFloat("speed", 0);
    // Half of the 0.2 second fade: Move stands at 10 for speed 0 and Ring at 110, so the level is
    // 60.
    StepSeconds(0.1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(dial->level, 60, 0.1f);
    StepSeconds(3);
    // One entry, the event at time 0 and one exit. A trigger that was not used up by its
    // transition would send the layer to Ring again and lengthen this string.
    EXPECT_EQ(dial->heard, "+Ringding-");
    EXPECT_EQ(dial->level, 10);
}

TEST_F(AnimationTest, EachCopyOfAnAnimatorMakesItsBehavioursWithTheFieldsTheyAreGiven) {
    const Handle<SceneObject> original = InstantiateXml(R"(<Object><Dial/><Animator><controller><AnimatorController>
        <Layer><State name="Bell"><Announce mark="!"/><Announce/></State></Layer>
        </AnimatorController></controller></Animator></Object>)");
    // The copies share the controller, and so its behaviours' elements, but make behaviours of their own.
    const Handle<SceneObject> copies[] = {original, Instantiate(original), Instantiate(original)};
    Step();
    // The first behaviour takes "!" from its element and the second keeps its default "+", and
    // they run in the order of their elements. Each copy must write to its own dial, once:
    // behaviours tied to another copy's animator would leave one dial short and another with too
    // much.
    for (const Handle<SceneObject>& copy : copies) EXPECT_EQ(copy->GetComponent<Dial>()->heard, "!Bell+Bell");
}

/// Transitions that hang on parameters set in different ways, on an exit time, and on a parameter shared by layers.
constexpr const char* Gates = R"(
<Object>
  <Dial/>
  <Animator><controller><AnimatorController>
    <Parameter name="x"/><Parameter name="open" type="Bool"/><Parameter name="go" type="Trigger"/>
    <Clip name="Zero" length="1"><Track field="Dial.level"><Key time="0" value="0"/></Track></Clip>
    <Layer>
      <State name="Wait" clip="Zero">
        <Transition to="Run" when="open, x above 1"/>
        <Transition to="Late" exitTime="2.5"/>
      </State>
      <State name="Run" clip="Zero"><Transition to="Wait" when="go"/></State>
      <State name="Late" clip="Zero"><Transition to="Wait" when="x below 0"/></State>
    </Layer>
    <Layer>
      <State name="Shut"><Announce/><Tally/><Transition to="Open" when="open"/></State>
      <State name="Open"><Transition to="Shut" when="not open"/></State>
    </Layer>
  </AnimatorController></controller></Animator>
</Object>)";

// Layer 0 is the body and layer 1 the arm; both test "open", so setting it once must move both.
// Each row sets something, lets time pass and names the state that each layer should then be in.
// Rows depend on those before them and cannot be reordered.
TEST_F(AnimationTest, ATransitionIsTakenOnceWhatItTestsHolds) {
    const Handle<Animator> gates = InstantiateXml(Gates)->GetComponent<Animator>();
    // Some rows set a parameter by index and others by name, so that both ways are seen to wake
    // the transitions that test it.
    const int open = *gates->ParameterIndex("open");
    const int x = *gates->ParameterIndex("x");
    // Zero seconds stand for a single frame, which shows that one transition at most is taken in
    // it: after "go" the body rests in Wait for a frame, although the way to Run is open. In the
    // fifth row x is 0, so Wait holds at 2 seconds; one second later its clip of one second has
    // passed 2.5 plays, and the exit time leads to Late. The clip does not loop, but its plays are
    // still counted beyond its end.
    const struct {
        std::function<void()> set;
        double seconds;
        const char *body, *arm;
    } steps[] = {
        {[&] { gates->SetFloat("x", 2); }, 0, "Wait", "Shut"},
        {[&] { gates->SetBool(open, true); }, 0, "Run", "Open"},
        // Back in the state, its transitions hold as they did, with nothing set since.
        {[&] { gates->SetTrigger("go"); }, 0, "Wait", "Open"},
        {[] {}, 0, "Run", "Open"},
        {[&] { gates->SetFloat(x, 0), gates->SetTrigger("go"); }, 2, "Wait", "Open"},
        {[] {}, 1, "Late", "Open"},
        {[&] { gates->SetFloat(x, -1); }, 0, "Wait", "Open"},
        {[&] { gates->SetBool("open", false); }, 0, "Wait", "Shut"},
        {[&] { gates->Play("Run"), gates->SetFloat(x, 3), gates->SetBool(open, true); }, 0, "Run", "Open"},
    };
    // The setter runs before any frame, so several values set in one row are seen together, as
    // with Play and the two parameters of the last row.
    for (const auto& [set, seconds, body, arm] : steps) {
        set();
        if (seconds > 0) {
            StepSeconds(seconds);
        } else {
            Step();
        }
        EXPECT_EQ(gates->CurrentState(0).name, body) << body << " " << arm;
        EXPECT_EQ(gates->CurrentState(1).name, arm) << body << " " << arm;
    }
}

// The first layer waits for one parameter and the second for the other. The pairs 0 and 64, and
// 129 and 1, are 64 apart or a multiple of it, so code that confused such indices would move the
// first layer along with the second and fail the check for "A".
TEST_F(AnimationTest, EachLayerTakesTheTransitionOfAParameterOfAnyIndexOnceItIsSet) {
    // Parameters past the first 64, tested by one layer and not by the other.
    std::string parameters;
    for (int i = 0; i < 130; ++i) parameters += fmt::format(R"(<Parameter name="p{}" type="Bool"/>)", i);
    for (const auto [first, second] : {std::pair{0, 64}, {64, 63}, {129, 1}, {65, 128}}) {
        const Handle<Animator> pair = InstantiateXml(fmt::format(R"(<Object><Animator><controller><AnimatorController>
            {}
            <Layer><State name="A"><Transition to="B" when="p{}"/></State><State name="B"/></Layer>
            <Layer><State name="C"><Transition to="D" when="p{}"/></State><State name="D"/></Layer>
            </AnimatorController></controller></Animator></Object>)",
                                                                 parameters, first, second))
                                          ->GetComponent<Animator>();
        // Lets both layers settle in their first states, so that what follows is caused by a
        // parameter set later.
        Step();
        pair->SetBool(*pair->ParameterIndex(fmt::format("p{}", second)), true);
        Step();
        EXPECT_EQ(pair->CurrentState(0).name, "A") << first << " " << second;
        EXPECT_EQ(pair->CurrentState(1).name, "D") << first << " " << second;
        // The first layer must still answer to its own parameter after having ignored the other
        // one.
        pair->SetBool(*pair->ParameterIndex(fmt::format("p{}", first)), true);
        Step();
        EXPECT_EQ(pair->CurrentState(0).name, "B") << first << " " << second;
    }
}

/// Three states, each a fade from the one before.
constexpr const char* Relay = R"(
<Object>
  <Dial/>
  <Animator><controller><AnimatorController>
    <Parameter name="second" type="Bool"/><Parameter name="third" type="Bool"/>
    <Clip name="Zero" length="1"><Track field="Dial.level"><Key time="0" value="0"/></Track></Clip>
    <Clip name="Hundred" length="1"><Track field="Dial.level"><Key time="0" value="100"/></Track></Clip>
    <Clip name="TwoHundred" length="1"><Track field="Dial.level"><Key time="0" value="200"/></Track></Clip>
    <Layer>
      <State name="First" clip="Zero"><Transition to="Second" when="second" duration="1"/></State>
      <State name="Second" clip="Hundred"><Transition to="Third" when="third" duration="1"/></State>
      <State name="Third" clip="TwoHundred"/>
    </Layer>
  </AnimatorController></controller></Animator>
</Object>)";

// Cuts a fade from First to Second short halfway with a fade to Third. The mix of the moment, 50,
// is what fades out, not Second alone: halfway to Third the level is 25 + 100 = 125, where a fade
// from Second alone would give 150.
TEST_F(AnimationTest, AFadeCutShortFadesOutEveryStateThatItWasBlending) {
    const Handle<SceneObject> relay = InstantiateXml(Relay);
    const Handle<Animator> fades = relay->GetComponent<Animator>();
    const Handle<Dial> level = relay->GetComponent<Dial>();
    Step();
    const struct {
        const char* set;
        double seconds;
        float level;
        bool isInTransition;
    } steps[] = {
        {"second", 0.5, 50, true},
        // Halfway from a half of each of the first two to the third.
        {"third", 0.5, 0.25f * 0 + 0.25f * 100 + 0.5f * 200, true},
        {"third", 0.6, 200, false},
    };
    // The last row sets a parameter that is already true, just to let the fade run on: 0.5 + 0.6
    // seconds exceed its length of 1, so Third is left alone at 200.
    for (const auto& [set, seconds, expected, isInTransition] : steps) {
        fades->SetBool(set, true);
        StepSeconds(seconds);
        EXPECT_NEAR(level->level, expected, 0.1f) << set << " " << seconds;
        EXPECT_EQ(fades->IsInTransition(), isInTransition) << set << " " << seconds;
        // During a fade the current state is the one being faded to. The string_view makes this a
        // comparison of the text, not of two pointers.
        EXPECT_EQ(fades->CurrentState().name, set == std::string_view("second") ? "Second" : "Third");
    }
}

/// A state with a clip, and two without a motion: one left again by an exit time, one for good.
constexpr const char* Pause = R"(
<Object>
  <Dial/>
  <Animator><controller><AnimatorController>
    <Parameter name="rest" type="Bool"/><Parameter name="fade" type="Bool"/>
    <Clip name="Hundred" length="1"><Track field="Dial.level"><Key time="0" value="100"/></Track></Clip>
    <Layer>
      <State name="Busy" clip="Hundred">
        <Transition to="Idle" when="rest"/>
        <Transition to="Still" when="fade" duration="1"/>
      </State>
      <State name="Idle"><Transition to="Busy" exitTime="3"/></State>
      <State name="Still"/>
    </Layer>
  </AnimatorController></controller></Animator>
</Object>)";

// The first half leaves Idle through its exit time, with each frame adding 1 to its normalized
// time. The second half fades to Still, which has no motion either, and so fades the dial towards
// its own value.
TEST_F(AnimationTest, AStateWithoutAMotionCountsItsFramesAndFadesOutTheStateBeforeIt) {
    const Handle<SceneObject> pause = InstantiateXml(Pause);
    const Handle<Animator> idler = pause->GetComponent<Animator>();
    const Handle<Dial> level = pause->GetComponent<Dial>();
    Step();
    EXPECT_EQ(level->level, 100);
    // Each frame is a whole play of a motion that has no length.
    idler->SetBool("rest", true);
    Step();
    // Cleared before Idle ends, or Busy would have its transition to Idle open again as soon as it
    // came back.
    idler->SetBool("rest", false);
    EXPECT_EQ(idler->CurrentState().name, "Idle");
    EXPECT_EQ(idler->CurrentState().normalizedTime, 1);
    // Idle writes nothing, so the dial falls back to the 0 it had before it was animated.
    EXPECT_EQ(level->level, 0);
    Step(2);
    // The time reaches the exit time of 3 in this frame, but the transition is taken in the next
    // one, which brings Busy and its 100 back.
    EXPECT_EQ(idler->CurrentState().normalizedTime, 3);
    Step();
    EXPECT_EQ(idler->CurrentState().name, "Busy");
    EXPECT_EQ(level->level, 100);

    idler->SetBool("fade", true);
    StepSeconds(0.5);
    idler->SetBool("fade", false);
    EXPECT_TRUE(idler->IsInTransition());
    // Half of the one-second fade from 100 to the dial's own 0.
    EXPECT_NEAR(level->level, 50, 0.1f);
}

TEST_F(AnimationTest, AStateUpdatesTheBehavioursThatActInEveryFrame) {
    const Handle<SceneObject> gates = InstantiateXml(Gates);
    const Handle<Dial> heard = gates->GetComponent<Dial>();
    Step(3);
    gates->GetComponent<Animator>()->SetBool("open", true);
    Step(2);
    gates->GetComponent<Animator>()->SetBool("open", false);
    Step();
    // A state updates in the frame that enters it but not in the one that leaves it. Three frames
    // in Shut give "+Shut" and three "u"; the first frame with "open" adds just "-"; Open has no
    // behaviours and stays silent; the last frame enters Shut again and updates it once. Announce
    // stands before Tally, so the entry is heard first.
    EXPECT_EQ(heard->heard, "+Shutuuu-+Shutu");
}

// One of the three motions is itself a blend with its own parameter, so a change of "lean" alone
// must reach the level too.
TEST_F(AnimationTest, ABlendFollowsEachOfItsParametersAndThoseOfItsBlends) {
    const Handle<SceneObject> rig = InstantiateXml(R"(<Object><Dial/><Animator><controller><AnimatorController>
      <Parameter name="x"/><Parameter name="y"/><Parameter name="lean"/>
      <Clip name="Zero" length="1"><Track field="Dial.level"><Key time="0" value="0"/></Track></Clip>
      <Clip name="Ten" length="1"><Track field="Dial.level"><Key time="0" value="10"/></Track></Clip>
      <Clip name="Hundred" length="1"><Track field="Dial.level"><Key time="0" value="100"/></Track></Clip>
      <Clip name="Thousand" length="1"><Track field="Dial.level"><Key time="0" value="1000"/></Track></Clip>
      <Layer><State name="Blend"><Blend x="x" y="y">
        <Motion clip="Zero" at="0 0"/><Motion clip="Ten" at="1 0"/>
        <Blend at="0 1" x="lean"><Motion clip="Hundred" at="0"/><Motion clip="Thousand" at="1"/></Blend>
      </Blend></State></Layer>
    </AnimatorController></controller></Animator></Object>)");
    const Handle<Animator> animator = rig->GetComponent<Animator>();
    const Handle<Dial> dial = rig->GetComponent<Dial>();
    // Each row changes one parameter and keeps the rest. With lean at 0.5 the inner blend gives
    // 550, and y at 0.5 mixes it evenly with Zero to 275. With x at 0.5 as well, the three motions
    // weigh a third each: (0 + 10 + 550) / 3.
    const struct {
        const char* parameter;
        float value, level;
    } steps[] = {{"x", 1, 10}, {"x", 0, 0},   {"y", 1, 100},    {"lean", 1, 1000},      {"lean", 0.5f, 550},
                 {"y", 0, 0},  {"y", 1, 550}, {"y", 0.5f, 275}, {"x", 0.5f, 560 / 3.0f}};
    for (const auto& [parameter, value, level] : steps) {
        animator->SetFloat(parameter, value);
        Step();
        EXPECT_NEAR(dial->level, level, 0.01f) << parameter << " " << value;
    }
}

// Five blends nested in one another, each placed by a parameter of its own, so that the innermost
// still has to notice its change.
TEST_F(AnimationTest, ABlendPlacedByManyParametersFollowsEachOfThem) {
    const Handle<SceneObject> rig = InstantiateXml(R"(<Object><Dial/><Animator><controller><AnimatorController>
      <Parameter name="a"/><Parameter name="b"/><Parameter name="c"/><Parameter name="d"/><Parameter name="e"/>
      <Clip name="Zero" length="1"><Track field="Dial.level"><Key time="0" value="0"/></Track></Clip>
      <Clip name="Ten" length="1"><Track field="Dial.level"><Key time="0" value="10"/></Track></Clip>
      <Clip name="Hundred" length="1"><Track field="Dial.level"><Key time="0" value="100"/></Track></Clip>
      <Clip name="Thousand" length="1"><Track field="Dial.level"><Key time="0" value="1000"/></Track></Clip>
      <Layer><State name="Blend"><Blend x="a"><Motion clip="Zero" at="0"/>
        <Blend at="1" x="b"><Motion clip="Ten" at="0"/>
          <Blend at="1" x="c"><Motion clip="Hundred" at="0"/>
            <Blend at="1" x="d"><Motion clip="Thousand" at="0"/>
              <Blend at="1" x="e"><Motion clip="Zero" at="0"/><Motion clip="Ten" at="1"/></Blend>
            </Blend>
          </Blend>
        </Blend>
      </Blend></State></Layer>
    </AnimatorController></controller></Animator></Object>)");
    const Handle<Animator> animator = rig->GetComponent<Animator>();
    const Handle<Dial> dial = rig->GetComponent<Dial>();
    // Each parameter set to 1 hands over to the next blend inside: 10, 100, 1000, then 0 from the
    // innermost. With e at 0.5 that one gives 5, and d at 0.5 mixes it with Thousand: (1000 + 5) /
    // 2 = 502.5. Setting a back to 0 shuts out all the inner blends, though their parameters stay
    // set.
    const struct {
        const char* parameter;
        float value, level;
    } steps[] = {{"a", 1, 10}, {"b", 1, 100},  {"c", 1, 1000},      {"d", 1, 0},
                 {"e", 1, 10}, {"e", 0.5f, 5}, {"d", 0.5f, 502.5f}, {"a", 0, 0}};
    for (const auto& [parameter, value, level] : steps) {
        animator->SetFloat(parameter, value);
        Step();
        EXPECT_NEAR(dial->level, level, 0.01f) << parameter << " " << value;
    }
}

// The motions marked Aside lie at a distance of 1 or about 1.4 from the middle one and Forty at 3.
// They stand at 1000, so even a weight of a hundredth would move the level by about 10.
TEST_F(AnimationTest, EachNeighbourOfABlendsMotionBoundsItThoughManyLieNearer) {
    // Four lie nearer to the middle motion than the far one, which alone bounds it on the way there.
    const Handle<SceneObject> rig = InstantiateXml(R"(<Object><Dial/><Animator><controller><AnimatorController>
      <Parameter name="x"/><Parameter name="y"/>
      <Clip name="Ten" length="1"><Track field="Dial.level"><Key time="0" value="10"/></Track></Clip>
      <Clip name="Forty" length="1"><Track field="Dial.level"><Key time="0" value="40"/></Track></Clip>
      <Clip name="Aside" length="1"><Track field="Dial.level"><Key time="0" value="1000"/></Track></Clip>
      <Layer><State name="Blend"><Blend x="x" y="y">
        <Motion clip="Aside" at="-1 0"/><Motion clip="Aside" at="0 -1"/><Motion clip="Ten" at="0 0"/>
        <Motion clip="Aside" at="1 0"/><Motion clip="Aside" at="-1 -1"/><Motion clip="Forty" at="0 3"/>
      </Blend></State></Layer>
    </AnimatorController></controller></Animator></Object>)");
    const Handle<Animator> animator = rig->GetComponent<Animator>();
    const Handle<Dial> dial = rig->GetComponent<Dial>();
    // Halfway to Forty the level is (10 + 40) / 2 = 25. At y 4, beyond Forty, Ten must weigh
    // nothing at all, which holds only if Forty counts among its neighbours.
    for (const auto [y, level] : {std::pair{0.0f, 10.0f}, {1.5f, 25}, {4, 40}}) {
        animator->SetFloat("y", y);
        Step();
        EXPECT_NEAR(dial->level, level, 0.01f) << y;
    }
}

TEST_F(AnimationTest, EachMotionOfAWideBlendWeighsAllThatItShouldHoweverLittle) {
    // Nine motions in three rows and three uneven columns, each at its own level. Between two neighbours along a
    // row or a column, the two alone weigh anything, in a straight line from one to the other.
    constexpr float Columns[] = {0, 1.25f, 2};
    std::string clips, motions;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // A clip is named by column and then row, and its level is 10 for each column plus 100
            // for each row, so a level shows which motions made it up.
            clips += fmt::format(R"(<Clip name="L{0}{1}" length="1"><Track field="Dial.level"><Key time="0"
                                    value="{2}"/></Track></Clip>)",
                                 column, row, 10 * column + 100 * row);
            motions += fmt::format(R"(<Motion clip="L{}{}" at="{} {}"/>)", column, row, Columns[column], row);
        }
    }
    const Handle<SceneObject> rig = InstantiateXml(fmt::format(R"(<Object><Dial/><Animator><controller>
      <AnimatorController><Parameter name="x"/><Parameter name="y"/>{}
        <Layer><State name="Blend"><Blend x="x" y="y">{}</Blend></State></Layer>
      </AnimatorController></controller></Animator></Object>)",
                                                               clips, motions));
    const Handle<Animator> animator = rig->GetComponent<Animator>();
    const Handle<Dial> dial = rig->GetComponent<Dial>();
    // Several points sit close to a motion, where its neighbour weighs little: at x 1.2 the first
    // column has 0.05 / 1.25 = 4 percent, which makes 9.6 instead of 10. At x 1.3 the third column
    // has 0.05 / 0.75, giving 10 + 2/3 = 32/3. The last two points lie outside the grid and take
    // the level of its edge.
    const struct {
        float x, y, level;
    } points[] = {{0, 0, 0},           {1.25f, 1, 110},      {2, 2, 220},          {0.1f, 0, 0.8f},
                  {1.2f, 0, 9.6f},     {1.3f, 0, 32 / 3.0f}, {1.9f, 0, 56 / 3.0f}, {1.25f, 0.05f, 15},
                  {1.25f, 0.95f, 105}, {2, 1.5f, 170},       {5, 5, 220},          {-3, 1, 100}};
    for (const auto [x, y, level] : points) {
        animator->SetFloat("x", x);
        animator->SetFloat("y", y);
        Step();
        // Narrow enough to catch a small weight that is dropped: the smallest difference here, at
        // x 1.2, is 0.4.
        EXPECT_NEAR(dial->level, level, 0.01f) << x << " " << y;
    }
}

TEST_F(AnimationTest, AMaskedLayerMovesOnlyItsSubtreeAndThenLetsGo) {
    const Handle<Dial> arm = rig->GetTransform()->Find("Arm")->GetComponent<Dial>();
    animator->SetBool("raised", true);
    Step();
    // Raise writes to both dials, but the mask lets through just the arm's 7; the root keeps
    // Move's 10 instead of taking -1.
    EXPECT_EQ(std::pair(dial->level, arm->level), std::pair(10.0f, 7.0f));
    animator->SetBool("raised", false);
    Step();
    // Down has no motion, so the arm goes back to the level that its XML gave it.
    EXPECT_EQ(arm->level, 3);
}

TEST_F(AnimationTest, ATimelineBlendsOverTheAnimatorAndHoldsItsEnd) {
    const Handle<TimelineDirector> director = rig->GetComponent<TimelineDirector>();
    const Handle<SceneObject> flare = rig->GetTransform()->Find("Flare")->GetSceneObject();
    director->Play();
    StepSeconds(0.5);
    // Half of the blend-in of one second, from the animator's 10 to the timeline's 50.
    EXPECT_NEAR(dial->level, 30, 0.1f);
    // The call must come once although its clip may begin and end between two frames.
    EXPECT_EQ(dial->heard, "brief");

    StepSeconds(3);
    // The timeline is over after 2 seconds, yet its wrap mode keeps its last pose: the dial stays
    // at 50 and Flare stays on until Stop.
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(dial->level, 50);
    EXPECT_TRUE(flare->ActiveSelf());
    director->Stop();
    // After Stop a frame must pass before the animator's own level is back on the dial.
    Step();
    EXPECT_EQ(dial->level, 10);
    EXPECT_FALSE(flare->ActiveSelf());
}

// Directors take their turns in the order they woke, here that of the XML. When Ending stops
// during its turn, Earlier has had its own in this frame and stays at 0, while Later's is still to
// come and advances at once.
TEST_F(AnimationTest, TimelinesStartedByAnotherAdvanceInThatFrameOnlyIfTheyWokeAfterIt) {
    const Handle<SceneObject> stage = InstantiateXml(R"(<Object>
      <Object name="Earlier"><TimelineDirector><tracks><TimelineTrack><clips><TimelineClip duration="5"/></clips>
        </TimelineTrack></tracks></TimelineDirector></Object>
      <Object name="Ending"><TimelineDirector><tracks><TimelineTrack><clips><TimelineClip duration="0.001"/></clips>
        </TimelineTrack></tracks></TimelineDirector></Object>
      <Object name="Later"><TimelineDirector><tracks><TimelineTrack><clips><TimelineClip duration="5"/></clips>
        </TimelineTrack></tracks></TimelineDirector></Object>
    </Object>)");
    const auto director = [&](std::string_view name) {
        return stage->GetTransform()->Find(name)->GetComponent<TimelineDirector>();
    };
    const Handle<TimelineDirector> earlier = director("Earlier"), ending = director("Ending"),
                                   later = director("Later");
    // As it first ends, the short one starts itself again along with the others: none is advanced twice in a frame.
    bool started = false;
    ending->onStopped.Add(stage, [&] {
        // The exchange returns the old value, so the handler starts the three the first time and
        // does nothing after. Ending is over again in the second frame and would otherwise start
        // them all once more.
        if (std::exchange(started, true)) return;
        earlier->Play();
        ending->Play();
        later->Play();
    });
    ending->Play();
    Step();
    EXPECT_EQ(earlier->CurrentTime(), 0);
    EXPECT_EQ(ending->CurrentTime(), 0);
    EXPECT_GT(later->CurrentTime(), 0);

    Step();
    EXPECT_GT(earlier->CurrentTime(), 0);
    // After two frames Later has advanced twice and Earlier once, so their times differ by a
    // factor of two whatever the length of a frame.
    EXPECT_FLOAT_EQ(later->CurrentTime(), 2 * earlier->CurrentTime());
}

// In 2.5 seconds the event at 0.25 comes up at 0.25, 1.25 and 2.25, hence three. The third lap is
// then halfway through, so the level lies midway between 0 and 10.
TEST_F(AnimationTest, ALoopingClipSendsItsEventEveryLap) {
    const Handle<Dial> looping = InstantiateXml(R"(<Object><Dial/><ClipPlayer playOnEnable="true"><clips>
        <Clip name="Tick" loop="true">
          <Track field="Dial.level"><Key time="0" value="0"/><Key time="1" value="10"/></Track>
          <Event time="0.25" handler="Chime" argument="t"/>
        </Clip></clips></ClipPlayer></Object>)")
                                     ->GetComponent<Dial>();
    StepSeconds(2.5);
    EXPECT_EQ(looping->heard, "ttt");
    EXPECT_NEAR(looping->level, 5, 0.01f);
}

TEST_F(AnimationTest, ABlendSendsTheEventsOfItsStrongestClipAloneAsThatChanges) {
    // Each clip but the quiet one chimes once a lap; the blend's strongest clip is the one heard, or none if it is
    // the quiet one, though the others still weigh something.
    const Handle<SceneObject> rig = InstantiateXml(R"(<Object><Dial/><Animator><controller><AnimatorController>
      <Parameter name="x"/>
      <Clip name="A" length="1" loop="true">
        <Track field="Dial.level"><Key time="0" value="0"/></Track><Event time="0.5" handler="Chime" argument="a"/>
      </Clip>
      <Clip name="B" length="1" loop="true">
        <Track field="Dial.level"><Key time="0" value="0"/></Track><Event time="0.5" handler="Chime" argument="b"/>
      </Clip>
      <Clip name="Quiet" length="1" loop="true"><Track field="Dial.level"><Key time="0" value="0"/></Track></Clip>
      <Layer><State name="Blend"><Blend x="x">
        <Motion clip="A" at="0"/><Motion clip="B" at="1"/><Motion clip="Quiet" at="2"/>
      </Blend></State></Layer>
    </AnimatorController></controller></Animator></Object>)");
    const Handle<Animator> animator = rig->GetComponent<Animator>();
    const Handle<Dial> dial = rig->GetComponent<Dial>();
    // At 0.25 A weighs three quarters and B one, at 0.75 the other way round, and at 1.75 Quiet
    // outweighs B. The last row goes back to the first value to show that A is heard again after
    // having been silent.
    for (const auto& [x, heard] : {std::pair{0.25f, "a"}, {0.75f, "b"}, {1.75f, ""}, {0.25f, "a"}}) {
        animator->SetFloat("x", x);
        dial->heard.clear();
        // One second is a whole lap of each clip, so each passes its event once, wherever in its
        // lap it begins.
        StepSeconds(1);
        EXPECT_EQ(dial->heard, heard) << x;
    }
}

// Each case misspells one name: a component, a field, an attribute, a handler, a target state, a
// parameter or a clip. Loading must throw an error that says where the fault is and contains the
// wrong name.
TEST_F(AnimationTest, AMisspeltNameIsALoadErrorWithFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Clip name="C"><Track field="Dail.level"><Key time="0" value="1"/></Track></Clip>)", "Dail"},
        {R"(<Clip name="C"><Track field="Dial.levle"><Key time="0" value="1"/></Track></Clip>)", "Dial.levle"},
        {R"(<Clip name="C"><Track field="Dial.level"><Key time="0" valeu="1"/></Track></Clip>)", "valeu"},
        {R"(<Clip name="C"><Event time="0" handler="Chmie"/></Clip>)", "Chmie"},
        {R"(<Layer><State name="S"><Transition to="Rnu"/></State></Layer>)", "Rnu"},
        {R"(<Layer><State name="S"><Transition to="S" when="sped above 1"/></State></Layer>)", "sped"},
        {R"(<Layer><State name="S" clip="Missing"/></Layer>)", "Missing"},
    };
    for (const auto& [fault, name] : cases) {
        // The line breaks in this text matter: they put the fault on the third line of the file,
        // which the expected message starts with.
        WriteAsset("Parts/BadRig.xml", fmt::format(R"(<Object><Dial/><Animator><controller><AnimatorController>
<Parameter name="speed"/><Layer><State name="Idle"/></Layer>
{}
</AnimatorController></controller></Animator></Object>)",
                                                   fault));
        // The cases share one path, so whatever an earlier one left loaded is dropped before the
        // rewritten file is required.
        Assets::UnloadUnused();
        EXPECT_THAT([] { Assets::Require<SceneObject>("Parts/BadRig"); },
                    testing::ThrowsMessage<AssetError>(
                        testing::AllOf(testing::StartsWith("Parts/BadRig.xml:3"), testing::HasSubstr(name))))
            << fault;
    }
}

}  // namespace
}  // namespace Tests
