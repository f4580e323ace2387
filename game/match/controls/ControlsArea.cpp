/*
 * Turns pointer events and, off mobile, held keys into one touch for each half of the screen, and
 * publishes the control that each half shows as two variables. The play state picks those controls
 * through UpdateForState, where a lesson's settings can replace the choice. Presses and releases
 * are offered to the GameScreen first, and reach a half only if it declines them.
 */
#include "game/match/controls/ControlsArea.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {
namespace {

using Engine::PointerEventData;
using Engine::Vector2;

// Where the keyboard's touch goes down, as a share of the screen, and how many pixels a key moves it.
constexpr float kKeyboardCentre = 0.25f;
constexpr float kKeyboardReach = 100;

float RealTime() { return static_cast<float>(Engine::Time::LevelRealtime()); }

Vector2 KeyboardDirection() {
    // Asked in every frame, which mostly holds no key at all.
    if (!Engine::Input::IsAnyKeyHeld()) return Vector2(0);
    using enum Engine::eKey;
    const auto held = [](Engine::eKey arrow, Engine::eKey letter) {
        return Engine::Input::IsKeyHeld(arrow) || Engine::Input::IsKeyHeld(letter) ? 1.0f : 0.0f;
    };
    // Opposite keys cancel out. A diagonal is not normalised: D with W gives (1, 1), which is
    // about 1.41 long.
    return {held(Right, D) - held(Left, A), held(Up, W) - held(Down, S)};
}

}  // namespace

/// Lies behind the controls, and keeps pointers from reaching what is behind the HUD.
class BgArea final : public Engine::Component,
                     public Engine::IPointerClickHandler,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IDragHandler {
    void OnPointerClick(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
};
ENGINE_REGISTER(BgArea);
ENGINE_REGISTER(ControlsArea);

// Start and current position begin equal, so Delta is zero until the finger moves. UpTime keeps
// the time of the release before.
void TouchPosition::Press(int pointerId, Vector2 position) {
    PointerId = pointerId;
    StartPosition = Position = position;
    DownTime = RealTime();
    IsDown = true;
}

// StartPosition is left alone, so Delta still measures the whole swipe after the finger has gone.
void TouchPosition::Release(Vector2 position) {
    PointerId = NO_POINTER;
    Position = position;
    UpTime = RealTime();
    IsDown = false;
}

void ControlsArea::Awake() { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

void ControlsArea::OnEnable() {
    const auto game = Game::Instance();
    if (!game) return;
    // Touches from before the area was disabled are dropped, and Refresh catches up with changes
    // of play state that came while it was not subscribed.
    CancelTouches();
    Refresh();
    game->m_onPlayStateChanged.Add(this, &ControlsArea::OnPlayStateChanged);
    game->m_onBallCarrierTackled.Add(this, &ControlsArea::HideControls);
    m_keyboardOverride = false;
}

void ControlsArea::OnDisable() {
    const auto game = Game::Instance();
    if (!game) return;
    game->m_onPlayStateChanged.Remove(this);
    game->m_onBallCarrierTackled.Remove(this);
}

void ControlsArea::Update() {
    // A pointer that holds the left half has priority over the keys. m_keyboardOverride marks a
    // touch that the keys made themselves, which must go on being updated.
    if (Engine::SystemInfo::IsMobilePlatform() || (LeftTouch.IsDown && !m_keyboardOverride)) return;
    const Vector2 centre = Engine::Screen::Size() * kKeyboardCentre;
    const Vector2 direction = KeyboardDirection();
    m_keyboardOverride = direction != Vector2(0);
    if (m_keyboardOverride) {
        if (!LeftTouch.IsDown) LeftTouch.Press(TouchPosition::KEYBOARD, centre);
        // On a screen of 1600 by 800 the touch starts at (400, 200), and holding D puts it at
        // (500, 200).
        LeftTouch.Position = LeftTouch.StartPosition + direction * kKeyboardReach;
    } else if (LeftTouch.IsDown) {
        // It is let go where it went down, so releasing the keys does not read as a swipe.
        LeftTouch.Release(centre);
    }
}

void ControlsArea::Refresh() { UpdateForState(Game::Instance()->PlayState()); }

void ControlsArea::UpdateForState(ePlayState newState) {
    using enum ePlayState;
    if (newState == Prep || newState == Snap) {
        const Engine::Ref<OffensivePlay>& play = PlayManager::Instance()->LastOffensive;
        // Without an offensive play the right half gets Throw. The choice is stored even while
        // Prep hides it, because the branch for a thrown ball checks whether an aim came before.
        m_currentRightState = play && play->IsRunningPlay ? SkillsState() : eRightState::Throw;
        if (newState == Snap || ShowControlsDuringPrep) {
            const eLeftstate run = InGameModeSetup::Current().EnableQbRun ? eLeftstate::Run : eLeftstate::Off;
            Show(LeftOr(run), RightOr(m_currentRightState));
        } else {
            // Before the snap, only what a lesson forces is visible.
            Show(eLeftstate::Off, RightOr(eRightState::Off));
        }
    } else if (newState == Thrown || newState == Runner || newState == KickOffRunner) {
        // What was left of an aim must not count as a swipe.
        if (m_currentRightState == eRightState::Throw) RightTouch.ResetStartPosition();
        m_currentRightState = SkillsState();
        Show(LeftOr(eLeftstate::Run), RightOr(m_currentRightState));
    } else {
        m_currentRightState = eRightState::Off;
        // This goes round LeftOr and RightOr, so a lesson's forced controls are hidden as well.
        HideControls();
    }
    // A finger still down from the last play must not carry over into the new one.
    if (newState == Prep || newState == KickOffPrep) CancelTouches();
}

void ControlsArea::CancelTouches() {
    LeftTouch.Clear();
    RightTouch.Clear();
}

void ControlsArea::HideControls() { Show(eLeftstate::Off, eRightState::Off); }

void ControlsArea::Show(eLeftstate left, eRightState right) {
    m_dd->SetVariable("right_state", right);
    m_dd->SetVariable("left_state", left);
}

// The half is chosen by where the press began, so a finger that drags across the middle keeps
// moving the touch it started.
TouchPosition& ControlsArea::TouchOf(const PointerEventData& event) {
    // The halves split at a whole pixel, so a press on the middle column of an odd width belongs to the right.
    return event.pressPosition.x < static_cast<float>(Engine::Screen::Width() / 2) ? LeftTouch : RightTouch;
}

void ControlsArea::OnPointerDown(PointerEventData& event) {
    if (!GameScreen::Instance()->HandlePress()) TouchOf(event).Press(event.pointerId, event.position);
}

void ControlsArea::OnPointerUp(PointerEventData& event) {
    if (!GameScreen::Instance()->HandleRelease()) TouchOf(event).Release(event.position);
}

void ControlsArea::OnDrag(PointerEventData& event) { TouchOf(event).Position = event.position; }

}  // namespace Brim
