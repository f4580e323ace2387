#pragma once

#include "game/match/controls/ControlPad.h"

namespace Brim {

/// The floating stick that steers the ball carrier.
class MoveControlArea final : public ControlPad {
public:
    static constexpr float DEADZONE_PERCENTAGE = 0.1f;  ///< Of the thumb's travel.

    static void Describe(Engine::Type<MoveControlArea>& type);

    MoveControlArea() : ControlPad(eHalf::Left) {}

    bool RunningEnabled = true;  ///< Turning it off does not stop a move that has begun.

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPlayStateChanged(ePlayState, ePlayState newState);
    void SetMoving(bool isMoving);
    void Steer();

    Engine::Handle<Engine::Transform> m_thumb;
    float m_maxThumbDistance = 25;
    bool m_isMoving = false;
};

}  // namespace Brim
