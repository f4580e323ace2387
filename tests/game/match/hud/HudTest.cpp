/*
 * Drives a match through simulated fingers and screen text. LineUp prepares a down, Snap taps the
 * field to start it, and the pointer helpers turn shares of the screen into pixels and step after
 * each event, so that a press and its release never fall into the same step.
 */
#include "tests/game/match/hud/HudTest.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/devtools/drive/ScreenReader.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

void HudTest::LineUp(Game::DebugPlayValues values) {
    SetDown(values);
    StepSeconds(0.6);
}

void HudTest::LineUp(const std::string& play, int quarter) {
    // The play has to be forced before the down is set up, since that is when it is chosen.
    PlayManager::Instance()->ForceOffensive = PlayManager::Instance()->FindOffensivePlay(play);
    LineUp({.quarter = quarter, .scrimmage = -20, .target = -10});
    ASSERT_EQ(PlayManager::Instance()->LastOffensive->m_name, play);
}

void HudTest::Press(Vector2 point, int finger) {
    Input::PressFinger(finger, point * Screen::Size());
    Step();
}

void HudTest::Move(Vector2 point, int finger) {
    Input::MoveFinger(finger, point * Screen::Size());
    Step();
}

void HudTest::Release(Vector2 point, int finger) {
    Input::ReleaseFinger(finger, point * Screen::Size());
    Step();
}

void HudTest::TapField() {
    Press(Vector2(0.5f));
    Release(Vector2(0.5f));
}

void HudTest::Snap() {
    TapField();
    ASSERT_EQ(State(), ePlayState::Snap);
    // Both could be null while the ball is in the air, and would then compare equal, so a holder
    // is required first.
    ASSERT_TRUE(StepUntil([] { return Match().BallHolder() && Match().BallHolder() == Match().SnapReceiver(); }, 3));
}

bool HudTest::Shows(std::string_view text) { return ScreenReader::Shows(text); }

}  // namespace Tests
