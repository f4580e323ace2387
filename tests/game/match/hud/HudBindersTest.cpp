/*
 * Loads small XML layouts, feeds them data and checks what each HUD binder makes of it. A test
 * sets its variables or game mode, steps the scene where the binder works over frames, and then
 * reads the resulting text, speed, shadow or active state back from the components.
 */
#include "engine/anim/Animator.h"
#include "engine/ui/Effects.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

using HudBinders = BindingTest;

TEST_F(HudBinders, ADeltaHasItsSign) {
    Load("<Label><DD_SetNumberDeltaLabel variableName='n'/></Label>");
    // Zero takes a plus sign, while an empty value gives an empty label rather than "+0".
    for (const auto& [value, text] : {std::pair<Value, const char*>{5, "+5"}, {-3, "-3"}, {0, "+0"}, {Value(), ""}}) {
        Set("n", value);
        EXPECT_EQ(Shown(), text);
    }
}

TEST_F(HudBinders, AnAnimatorWaitsOutItsDelay) {
    Load("<Box><Animator/><DD_StartAnimatorAfterDelay variableName='delay'/></Box>");
    Set("delay", 1.0f);
    // The two steps straddle the delay of 1: the animator still stands at 0.9 and runs at 1.1.
    StepSeconds(0.9);
    EXPECT_EQ(First<Animator>()->speed, 0);
    StepSeconds(0.2);
    EXPECT_EQ(First<Animator>()->speed, 1);
}

TEST_F(HudBinders, AnOffscreenMarkerShowsOnlyTheRewardOfItsRow) {
    Load("<Box><DD_OffscreenIndicators variableName='row' indexInList='1'/></Box>");
    const auto xp = [](int amount) { return RewardsDefinition::Item{RewardsDefinition::Item::eType::xp, {}, amount}; };
    // The index counts from zero, so row 1 of {10, 25} is the 25.
    Set("row", Dictionary{{"reward", Value::From(RewardsDefinition{.m_items = {xp(10), xp(25)}})}});
    Step(2);
    EXPECT_EQ(m_root->GetComponentsInChildren<Text>().back()->PlainText(), "25");

    // With a single item left, index 1 is past the end, and the text has to go rather than keep
    // its old amount.
    Set("row", Dictionary{{"reward", Value::From(RewardsDefinition{.m_items = {xp(10)}})}});
    Step();
    EXPECT_FALSE(First<Text>());
}

TEST_F(HudBinders, AShadowKeepsFallingTheSameWayOnTheScreenAsItsGraphicTurns) {
    Load("<Box name='Arrow' rotation='0 0 90'><Shadow/><PreserveShadowWorldRotation effectDistance='0 -2'/></Box>");
    const auto near = [](Vector2 a, Vector2 b) { return Length(a - b) < 1e-4f; };
    Shadow& shadow = *First<Shadow>();
    Step();
    // The offset is local to the graphic, so it is turned back by the graphic's own angle: (0, -2)
    // turned by -90 degrees is (-2, 0), which still falls straight down on the screen.
    EXPECT_TRUE(near(shadow.EffectDistance(), {-2, 0}));

    Find("Arrow")->GetTransform()->SetLocalEulerAngles({0, 0, 180});
    Step();
    EXPECT_TRUE(near(shadow.EffectDistance(), {0, 2}));

    // Nothing turned, so it leaves the shadow as it finds it.
    shadow.SetEffectDistance({5, 5});
    Step();
    EXPECT_TRUE(near(shadow.EffectDistance(), {5, 5}));
}

TEST_F(HudBinders, AStadiumEffectNeedsAModOfExactlyItsName) {
    InGameModeSetup::Current().m_gameplayMods.m_mods = {{GameplayMods::eModType::stadium_vfx, "snow"}};
    // The two boxes differ only in the case of one letter, which is enough to switch B off.
    Load("<Box name='A'><GameplayModStadiumVfx vfxName='snow'/></Box>"
         "<Box name='B'><GameplayModStadiumVfx vfxName='Snow'/></Box>");
    Step();
    EXPECT_TRUE(Find("A")->ActiveSelf());
    EXPECT_FALSE(Find("B")->ActiveSelf());
}

}  // namespace
}  // namespace Tests
