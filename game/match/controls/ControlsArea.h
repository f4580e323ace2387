#pragma once

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "game/matchsetup/PlayState.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The finger on one half of the screen. Positions are pixels, and times are real.
struct TouchPosition {
    static constexpr int KEYBOARD = -1;
    static constexpr int NO_POINTER = -2;

    Engine::Vector2 Delta() const { return Position - StartPosition; }
    void Clear() { *this = {}; }
    void ResetStartPosition() { StartPosition = Position; }
    void Press(int pointerId, Engine::Vector2 position);
    void Release(Engine::Vector2 position);

    int PointerId = NO_POINTER;
    Engine::Vector2 StartPosition{0};
    Engine::Vector2 Position{0};
    float DownTime = -1;
    float UpTime = -1;
    bool IsDown = false;
};

/// The touch surface of the HUD. It keeps one touch for each half of the screen, and says which control each half
/// shows. The controls, which lie below it, read the touches. The arrow keys and W, A, S, D stand for a left thumb.
class ControlsArea final : public Engine::Component,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler,
                           public Engine::IDragHandler {
public:
    ENGINE_ENUM(eLeftstate, Default, Run, RunTutorial, DragRightHalf, DragRightHalfNew, Off);
    ENGINE_ENUM(eRightState, Default, Throw, Skills, DragLeftHalf, DragLeftHalfNew, Off);

    void Refresh();
    void UpdateForState(ePlayState newState);
    void CancelTouches();
    void HideControls();

    void OnPointerDown(Engine::PointerEventData& event) override;
    void OnPointerUp(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;

    TouchPosition LeftTouch;
    TouchPosition RightTouch;

    // What lessons change, before they call Refresh. `Default` leaves a half to the play state.
    eLeftstate MoveState = eLeftstate::Default;
    eRightState RightState = eRightState::Default;
    bool SkillsEnabled = true;
    bool ShowControlsDuringPrep = false;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPlayStateChanged(ePlayState, ePlayState newState) { UpdateForState(newState); }

    TouchPosition& TouchOf(const Engine::PointerEventData& event);
    eRightState SkillsState() const { return SkillsEnabled ? eRightState::Skills : eRightState::Off; }
    eLeftstate LeftOr(eLeftstate state) const { return MoveState == eLeftstate::Default ? state : MoveState; }
    eRightState RightOr(eRightState state) const { return RightState == eRightState::Default ? state : RightState; }
    void Show(eLeftstate left, eRightState right);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eRightState m_currentRightState = eRightState::Off;
    bool m_keyboardOverride = false;
};

}  // namespace Brim
