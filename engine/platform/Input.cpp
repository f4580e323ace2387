/*
 * Queues input events as they are fed and turns them, once a frame, into the state that the query
 * functions read. Every feeding function appends to one queue. BeginFrame first clears what
 * belonged to the last frame, then applies events from the front until one refuses. The refused
 * event and all behind it stay queued for the next frame, so order holds across touches, mouse,
 * keys and text.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <variant>

#include "engine/core/Global.h"
#include "engine/scene/Frame.h"

namespace Engine::Input {
namespace {

struct MouseMove {
    Vector2 position;
};
struct WheelTurn {
    Vector2 notches;
};
struct KeyChange {
    eKey key;
    bool down;
};
struct TypedText {
    std::string text;
};
struct Cancellation {};

using InputEvent = std::variant<Touch, MouseMove, WheelTurn, KeyChange, TypedText, Cancellation>;

/// Each Apply returns false when its event must wait a frame, lest it hide or overtake an earlier one.
struct State {
    std::deque<InputEvent> pending;
    std::vector<Touch> touches;
    Vector2 pointerPosition{};
    Vector2 wheel{};
    std::set<eKey> heldKeys;
    std::set<eKey> pressedKeys;
    std::vector<KeyStroke> strokes;

    // Finished touches go first, since they were shown for their last frame already; the rest
    // become Stationary, which lets Apply change them again.
    void ForgetLastFrame() {
        std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
        for (Touch& touch : touches) touch.phase = eTouchPhase::Stationary;
        wheel = {};
        pressedKeys.clear();
        strokes.clear();
    }

    /// A press or release may move the focus, which keys that came later must follow.
    bool AnyPressOrRelease() const {
        return std::ranges::any_of(touches, [](const Touch& t) { return t.phase == eTouchPhase::Began || t.IsOver(); });
    }

    // A finger changes phase once a frame, except that moves merge. If a press and release arrive
    // together, this frame shows Began, the release waits, the next frame shows Ended, and the one
    // after drops the finger.
    bool Apply(const Touch& change) {
        const auto touch = std::ranges::find(touches, change.fingerId, &Touch::fingerId);
        if (touch == touches.end()) {
            // Moves and releases of a finger that is not listed are used up without effect.
            if (change.phase == eTouchPhase::Began) touches.push_back(change);
            return true;
        }
        const bool movesAgain = touch->phase == eTouchPhase::Moved && change.phase == eTouchPhase::Moved;
        if (touch->phase != eTouchPhase::Stationary && !movesAgain) return false;
        // A second press of a listed finger is ignored, so an id never appears twice.
        if (change.phase != eTouchPhase::Began) *touch = change;
        return true;
    }

    bool Apply(const MouseMove& move) {
        pointerPosition = move.position;
        return true;
    }

    bool Apply(const WheelTurn& turn) {
        wheel += turn.notches;
        return true;
    }

    bool Apply(const KeyChange& change) {
        if (AnyPressOrRelease()) return false;
        if (!change.down) {
            heldKeys.erase(change.key);
            return true;
        }
        // A repeat finds the key already held, so it adds a stroke but no new press. A key pressed
        // and released within one frame still counts as pressed, though no longer held.
        if (heldKeys.insert(change.key).second) pressedKeys.insert(change.key);
        strokes.push_back({change.key, "", heldKeys.contains(eKey::Shift), heldKeys.contains(eKey::Control)});
        return true;
    }

    bool Apply(const TypedText& typed) {
        if (AnyPressOrRelease()) return false;
        strokes.push_back({.text = typed.text});
        return true;
    }

    bool Apply(const Cancellation&) {
        if (AnyPressOrRelease()) return false;
        // Nothing began or ended in this frame, so no press or release is overwritten. The
        // canceled touches now hold back later keys until the next frame.
        for (Touch& touch : touches) touch.phase = eTouchPhase::Canceled;
        heldKeys.clear();
        return true;
    }
};

Global<State> g_input;

void Feed(InputEvent event) { g_input->pending.push_back(std::move(event)); }

void BeginFrame() {
    State& state = *g_input;
    state.ForgetLastFrame();
    const auto apply = [&state](const auto& event) { return state.Apply(event); };
    while (!state.pending.empty() && std::visit(apply, state.pending.front())) state.pending.pop_front();
    // While a finger is listed, even in its release frame, its position overrides mouse moves.
    if (!state.touches.empty()) state.pointerPosition = state.touches.front().position;
}

const FrameSystem g_inputSystem(ePhase::Input, &BeginFrame, -10);

}  // namespace

const std::vector<Touch>& Touches() { return g_input->touches; }

bool IsPrimaryHeld() { return !Touches().empty() && !Touches().front().IsOver(); }

// When the oldest finger leaves, the next one becomes primary without counting as pressed.
bool WasPrimaryPressed() { return !Touches().empty() && Touches().front().phase == eTouchPhase::Began; }

Vector2 PointerPosition() { return g_input->pointerPosition; }

Vector2 Wheel() { return g_input->wheel; }

bool IsKeyHeld(eKey key) { return g_input->heldKeys.contains(key); }

bool IsAnyKeyHeld() { return !g_input->heldKeys.empty(); }

bool WasKeyPressed(eKey key) { return g_input->pressedKeys.contains(key); }

bool WasAnyKeyPressed() { return !g_input->pressedKeys.empty(); }

// The key stays held and its stroke stays listed; only the press is hidden.
void ConsumeKey(eKey key) { g_input->pressedKeys.erase(key); }

const std::vector<KeyStroke>& KeyStrokes() { return g_input->strokes; }

void PressFinger(int fingerId, Vector2 position) { Feed(Touch{fingerId, position, eTouchPhase::Began}); }

void MoveFinger(int fingerId, Vector2 position) { Feed(Touch{fingerId, position, eTouchPhase::Moved}); }

void ReleaseFinger(int fingerId, Vector2 position) { Feed(Touch{fingerId, position, eTouchPhase::Ended}); }

void MoveMouse(Vector2 position) { Feed(MouseMove{position}); }

void TurnWheel(Vector2 notches) { Feed(WheelTurn{notches}); }

void PressKey(eKey key) { Feed(KeyChange{key, true}); }

void ReleaseKey(eKey key) { Feed(KeyChange{key, false}); }

void TypeText(std::string text) { Feed(TypedText{std::move(text)}); }

void CancelAll() { Feed(Cancellation{}); }

}  // namespace Engine::Input
