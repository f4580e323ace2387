#pragma once

#include "engine/core/Math.h"

namespace Brim {

/// A finger on the screen, in pixels. What it does reaches the game in the next frame.
class Thumb {
public:
    explicit Thumb(int fingerId) : m_fingerId(fingerId) {}

    void Press(Engine::Vector2 point);
    /// Stays on the screen.
    void MoveTo(Engine::Vector2 point);
    /// Does nothing unless it is down.
    void Lift();
    void Tap(Engine::Vector2 point);

    bool IsDown() const { return m_isDown; }
    Engine::Vector2 Position() const { return m_position; }

private:
    int m_fingerId;
    bool m_isDown = false;
    Engine::Vector2 m_position{0};
};

/// Where a thumb goes down to aim a pass: near the top of the right half when it pulls back, near the bottom when it
/// pushes, so that the longest pass is within its reach.
Engine::Vector2 PassGrip(bool pullsBack);

}  // namespace Brim
