#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Key.h"

namespace Engine {

enum class eTouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. The mouse is a finger too, while its left button is held.
struct Touch {
    int fingerId = 0;  ///< Never negative.
    Vector2 position{};
    eTouchPhase phase = eTouchPhase::Began;

    bool IsOver() const { return phase == eTouchPhase::Ended || phase == eTouchPhase::Canceled; }
};

/// A step of text entry: a key going down or repeating, or typed text.
struct KeyStroke {
    eKey key = eKey::None;
    std::string text;
    bool shift = false;
    bool control = false;
};

/// What the player did, as it stands for this frame. Positions are screen pixels from the bottom left.
namespace Input {

/// Oldest first. A finger is listed from the frame of its press to the frame of its release, which always differ.
const std::vector<Touch>& Touches();

/// The primary pointer is the oldest finger.
bool IsPrimaryHeld();
bool WasPrimaryPressed();
/// Where the primary pointer is, or else where it or the mouse was last seen.
Vector2 PointerPosition();
/// Notches turned in this frame; positive is up and to the left, the way the content should be revealed.
Vector2 Wheel();

bool IsKeyHeld(eKey key);
/// Most frames have no key held and none pressed, which these tell at once.
bool IsAnyKeyHeld();
bool WasKeyPressed(eKey key);
bool WasAnyKeyPressed();
/// Hides this frame's press from those who ask later.
void ConsumeKey(eKey key);
const std::vector<KeyStroke>& KeyStrokes();

// The window, the driver and tests feed events in through these. They show from the next frame on, in order.
void PressFinger(int fingerId, Vector2 position);
void MoveFinger(int fingerId, Vector2 position);
void ReleaseFinger(int fingerId, Vector2 position);
void MoveMouse(Vector2 position);
void TurnWheel(Vector2 notches);
/// Pressing a key that is held repeats it for text entry.
void PressKey(eKey key);
void ReleaseKey(eKey key);
void TypeText(std::string text);
/// Cancels every touch and lets go of every key, as when the window loses focus.
void CancelAll();

}  // namespace Input
}  // namespace Engine
