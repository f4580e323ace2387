/*
 * Turns gestures into presses, moves and releases of one engine finger, remembering its last
 * position so that Lift lets go where it was.
 */
#include "game/harness/Thumb.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace Brim {

using namespace Engine;

void Thumb::Press(Vector2 point) {
    Lift();
    m_isDown = true;
    m_position = point;
    Input::PressFinger(m_fingerId, point);
}

void Thumb::MoveTo(Vector2 point) {
    // Kept on the screen: at a width of 1000, an x of 1200 becomes 1000.
    m_position = glm::clamp(point, Vector2(0), Vector2(Screen::Width(), Screen::Height()));
    Input::MoveFinger(m_fingerId, m_position);
}

void Thumb::Lift() {
    if (std::exchange(m_isDown, false)) Input::ReleaseFinger(m_fingerId, m_position);
}

void Thumb::Tap(Vector2 point) {
    Press(point);
    Lift();
}

Vector2 PassGrip(bool pullsBack) {
    // Clear of the pause button.
    return Screen::Size() * Vector2(0.75f, pullsBack ? 0.85f : 0.15f);
}

}  // namespace Brim
