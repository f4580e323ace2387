/*
 * Feeds raw key, finger and text events in and checks what a game sees after each Step, which
 * publishes the queued events as one frame.
 */
#include "engine/platform/Input.h"

#include "engine/platform/Application.h"
#include "tests/support/engine/EngineTest.h"

namespace Engine {
namespace {

using InputTest = Tests::EngineTest;

TEST_F(InputTest, SpreadsAFlickQuickerThanAFrameOverThreeFrames) {
    Input::PressFinger(4, {10, 10});
    Input::MoveFinger(4, {20, 10});
    Input::MoveFinger(4, {90, 10});
    Input::ReleaseFinger(4, {90, 10});
    Input::TypeText("a");

    // Both moves merge into a single Moved at 90, so the four finger events take three frames. The
    // typed text waits for the fourth Step.
    for (auto [phase, x] : {std::pair{eTouchPhase::Began, 10}, {eTouchPhase::Moved, 90}, {eTouchPhase::Ended, 90}}) {
        Step();
        ASSERT_EQ(Input::Touches().size(), 1u);
        EXPECT_EQ(Input::Touches()[0].phase, phase);
        EXPECT_EQ(Input::PointerPosition().x, x);
        EXPECT_TRUE(Input::KeyStrokes().empty());
    }
    Step();
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_EQ(Input::KeyStrokes().size(), 1u);
}

TEST_F(InputTest, RepeatsAHeldKeyOnlyForTextAndLetsGoWithTheFocus) {
    Input::PressKey(eKey::Escape);
    Input::PressFinger(0, {1, 1});
    Step();
    EXPECT_TRUE(Input::WasKeyPressed(eKey::Escape));
    EXPECT_TRUE(Input::WasAnyKeyPressed());
    Input::ConsumeKey(eKey::Escape);
    EXPECT_FALSE(Input::WasAnyKeyPressed());

    // A press without a release between is a repeat: it adds a key stroke, but no new press.
    Input::PressKey(eKey::Escape);
    Step();
    EXPECT_FALSE(Input::WasKeyPressed(eKey::Escape));
    EXPECT_FALSE(Input::WasAnyKeyPressed());
    EXPECT_TRUE(Input::IsAnyKeyHeld());
    EXPECT_EQ(Input::KeyStrokes().size(), 1u);

    // Neither the key nor the finger was released; losing focus lets go of both.
    Application::SetFocused(false);
    Step();
    EXPECT_FALSE(Input::IsKeyHeld(eKey::Escape));
    EXPECT_FALSE(Input::IsAnyKeyHeld());
    EXPECT_FALSE(Input::IsPrimaryHeld());
}

}  // namespace
}  // namespace Engine
