/*
 * Runs tweeners on a box in loaded markup and reads their progress from its scale, alpha or colour
 * after a known number of frames. The fixture adds LoadTween, which puts a TweenScale on the box
 * beside whatever component is to drive it, and Scale, which reads the result back. The tests go
 * from a tweener running alone, through sampling and playing it directly, to binders, press
 * handlers and state graphs that start, stop or wait for it. Timing is in frames of a thirtieth of
 * a second, so expected values follow from the frames stepped.
 */
#include "framework/frontend/tweeners/Tweeners.h"

#include "engine/core/Time.h"
#include "engine/graph/StateMachine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventHandlers.h"
#include "tests/framework/frontend/BindingTest.h"

using namespace Engine;
using namespace KW::Frontend;

namespace Tests {
namespace {

class TweenersTest : public BindingTest {
protected:
    /// A box whose scale goes from 0 to 1.
    void LoadTween(const std::string& fields, const std::string& others = "") {
        // The extra markup goes inside the same Box, which is why a driver can name its target as
        // "." there.
        Load("<Box><TweenScale from='0' " + fields + "/>" + others + "</Box>");
    }
    float Scale() const { return First<Transform>()->LocalScale().x; }
};

// Nine frames make 0.3 s. A delay of 0.21 leaves 0.09 of the default one-second pass. At a
// duration of 0.25 the pass stands at 1.2, which Loop wraps to 0.2 and PingPong folds back to 0.8.
// The curve ends at 2, yet the scale stops at 1, and a zero or negative duration goes straight to
// the end value.
TEST_F(TweenersTest, WhereAPassStandsAfterNineFrames) {
    const std::pair<std::string, float> cases[] = {
        {"duration='1'", 0.3f},
        {"delay='0.21'", 0.09f},
        {"duration='0.25' endBehaviour='Loop'", 0.2f},
        {"duration='0.25' endBehaviour='PingPong'", 0.8f},
        {"duration='0.3' curve='0 0, 1 2'", 1},
        {"duration='0' to='2'", 2},
        {"duration='-5' to='2'", 2},
    };
    for (const auto& [fields, scale] : cases) {
        LoadTween(fields);
        Step(9);
        EXPECT_NEAR(Scale(), scale, 0.001f) << fields;
    }
}

TEST_F(TweenersTest, ASampleBeyondThePassWrapsByTheEndBehaviourAndAFrameWrapsAtMostOnce) {
    const std::tuple<const char*, float, float> samples[] = {
        {"Loop", 1.25f, 0.25f}, {"PingPong", 1.25f, 0.75f}, {"Stop", 1.25f, 1}, {"Loop", 2, 0}, {"PingPong", 2, 0},
    };
    for (const auto& [behaviour, t, scale] : samples) {
        // Disabled, so that Sample alone moves the scale.
        LoadTween(std::string("enabled='false' endBehaviour='") + behaviour + "'");
        First<BaseTweener>()->Sample(t, true);
        EXPECT_NEAR(Scale(), scale, 1e-5f) << behaviour << " at " << t;
    }

    // One frame of two and a half passes wraps once and stops at the end of the new pass; the next wraps again.
    LoadTween(fmt::format("duration='{}' endBehaviour='Loop'", FrameTime / 2.5));
    const auto tweener = First<BaseTweener>();
    int loops = 0;
    tweener->m_onLoop.Add(tweener, [&] { ++loops; });
    Step();
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(Scale(), 1);
    Step();
    EXPECT_EQ(loops, 2);
}

TEST_F(TweenersTest, BackwardsItFinishesOnceOnItsStartAndOnlyRealTimeRunsWhilePaused) {
    LoadTween("duration='0.1' enabled='false'");
    const auto tweener = First<BaseTweener>();
    int finishes = 0;
    tweener->m_onFinish.Add(tweener, [&] { ++finishes; });
    // With game time stopped, ten frames leave the backward run at its starting scale of 1. The
    // same ten in real time, about 0.33 s, outlast the 0.1 s pass.
    Time::SetTimeScale(0);
    tweener->Play(false);
    Step(10);
    EXPECT_EQ(Scale(), 1);
    tweener->m_isRealtime = true;
    Step(10);
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(tweener->IsEnabled());
}

TEST_F(TweenersTest, AlphaPrefersTheGroupAndColourKeepsTheAlpha) {
    Load(R"(<Shape color="0 0 0 0.5"><CanvasGroup/><TweenAlpha to="0"/><TweenColour to="1 0 0 0"/></Shape>)");
    StepSeconds(2);
    EXPECT_EQ(First<CanvasGroup>()->alpha, 0);
    EXPECT_EQ(First<Image>()->Tint().a, 1);
    // The target alpha of 0 is ignored and the shape's own 0.5 stays. The extra parentheses keep
    // the macro from splitting the braces at their commas.
    EXPECT_EQ(First<Image>()->GetColor(), (Color{1, 0, 0, 0.5f}));
}

TEST_F(TweenersTest, BindersRetimeStartAndStopThem) {
    LoadTween("", R"(<DD_SetTweenerStartDelay variableName="index" offset="0.2" scale="0.1"/>
        <DD_TriggerTweenersByState variableName="v"><states><State state="A" tweens="."/></states></DD_TriggerTweenersByState>)");
    const auto tweener = First<BaseTweener>();
    Set("index", 3);
    // The delay is the offset plus index times scale: 0.2 + 3 * 0.1 = 0.5.
    EXPECT_FLOAT_EQ(tweener->m_delay, 0.5f);
    // The markup does not disable the tweener, yet it is off until v names a listed state. B is
    // not listed, so it stops the tweener again.
    EXPECT_FALSE(tweener->IsEnabled());
    Set("v", "A");
    EXPECT_TRUE(tweener->IsEnabled());
    Set("v", "B");
    EXPECT_FALSE(tweener->IsEnabled());
}

TEST_F(TweenersTest, InterruptedRunStillEndsAtItsMoment) {
    LoadTween("", "<DD_RunTweenerToTime variableName='end'/>");
    // The one-second pass has to fill the last second before `end`. Hidden for 30 frames and shown
    // for 15, the box is 1.5 s in, which is halfway through that pass; time spent hidden still
    // counts.
    Set("end", Time::Now() + 2);
    Find("Box")->SetActive(false);
    Step(30);
    Find("Box")->SetActive(true);
    Step(15);
    EXPECT_NEAR(Scale(), 0.5f, 0.01f);
}

TEST_F(TweenersTest, PressPlaysForwardsAndReleaseBackwards) {
    LoadTween("duration='0.1'", "<UIPressTweeners tweenedObjects='.'/>");
    PointerEventData event;
    // Without a press the tweener must not start by itself. Five frames are about 0.17 s, enough
    // for the whole 0.1 s pass each way.
    Step(5);
    EXPECT_EQ(Scale(), 0);
    First<IPointerDownHandler>()->OnPointerDown(event);
    Step(5);
    EXPECT_EQ(Scale(), 1);
    First<IPointerUpHandler>()->OnPointerUp(event);
    Step(5);
    EXPECT_EQ(Scale(), 0);
}

TEST_F(TweenersTest, GraphStartsThemAfterADelayAndWaitsForTheEnd) {
    LoadTween("enabled='false' to='2'", R"(<Graph>
        <State name="Play"><SampleUiTweener tweener="." t="0.25"/><StartAllUiTweenersDelayed delay="1" onFinish="DONE"/>
          <On event="DONE" to="Done"/></State>
        <State name="Done"/></Graph>)");
    // The sample at 0.25 of the way to 2 gives 0.5, which holds through the delay. The pass then
    // runs from 1 s to 2 s, so the state is still Play at 1.8 s and Done at 2.3 s.
    StepSeconds(0.9);
    EXPECT_NEAR(Scale(), 0.5f, 0.001f);
    StepSeconds(0.9);
    EXPECT_EQ(First<StateMachine>()->ActiveStateName(), "Play");
    StepSeconds(0.5);
    EXPECT_EQ(First<StateMachine>()->ActiveStateName(), "Done");
    EXPECT_EQ(Scale(), 2);
}

TEST_F(TweenersTest, AWaitHoldsForAnEnabledTweenerOnAHiddenObjectWhichAStartPassesOver) {
    // `action` is passed as an unclosed tag, because the helper appends the onFinish attribute and
    // closes it.
    const auto graph = [](const std::string& name, const std::string& action, const std::string& hidden) {
        return "<Box name='" + name + "'><Graph><State name='On'>" + action +
               " onFinish='DONE'/><On event='DONE' to='Done'/></State><State name='Done'/></Graph>" + hidden + "</Box>";
    };
    const std::string hidden = "<Box active='false'><TweenScale from='0' duration='0.1'/></Box>";
    Load(graph("Wait", "<WaitForUiTweeners", hidden) + graph("Start", "<StartAllUiTweeners", hidden) +
         graph("Nothing", "<WaitForUiTweeners", ""));
    const auto state = [this](const std::string& name) {
        return Find(name)->GetComponent<StateMachine>()->ActiveStateName();
    };
    Step(2);
    EXPECT_EQ(state("Nothing"), "Done") << "nothing to wait for";
    EXPECT_EQ(state("Start"), "Done");
    // Ten times the tweener's duration, so Wait is held by the hidden object and not by a pass
    // still running.
    StepSeconds(1);
    EXPECT_EQ(state("Wait"), "On") << "a tweener that cannot run, but is enabled, is waited for";
}

TEST_F(TweenersTest, ByStateOnlyTheFirstStateOfTheNameSamples) {
    LoadTween("enabled='false' to='2'", R"(<DD_SampleTweenersByState variableName="v"><states>
        <State state="A"><tweens><Tweener tweener="." normalisedT="0.5"/></tweens></State>
        <State state="A"><tweens><Tweener tweener="." normalisedT="1"/></tweens></State>
        <State state="B"><tweens><Tweener tweener="." normalisedT="0.25"/></tweens></State></states>
        </DD_SampleTweenersByState>)");
    // The first A samples 0.5 * 2 = 1, where the second would give 2. The order counts: C and the
    // empty value match no state and must leave the 0.5 that B wrote.
    const std::pair<Value, float> cases[] = {{"A", 1}, {"B", 0.5f}, {"C", 0.5f}, {Value(), 0.5f}};
    for (const auto& [value, scale] : cases) {
        Set("v", value);
        EXPECT_FLOAT_EQ(Scale(), scale) << value.ToString();
    }
}

}  // namespace
}  // namespace Tests
