/*
 * Drains SDL's event queue and turns the events into calls on `Input` and `Application`.
 * `Dispatch` picks a handler by event type; the left mouse button and touches both end up as
 * fingers, placed in pixels from the bottom left. Those positions are scaled by `Screen::Size`, so
 * the screen's size has to be up to date before events are pumped.
 */
#include "engine/platform/WindowEvents.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/LoadedLibrary.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_GetTouchDeviceType);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetWindowFromID);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetWindowSize);
BRIM_LOADED_FUNCTION(Sdl, SDL_PollEvent);

// Reserved for the mouse: `HandleFinger` numbers touches from 1, so the two never share an id.
constexpr int MouseFingerId = 0;

// Several codes may lead to one key, so the game sees no difference between left and right Shift,
// or between a back button and Escape.
constexpr std::pair<SDL_Keycode, eKey> NamedKeys[] = {
    {SDLK_ESCAPE, eKey::Escape},
    {SDLK_AC_BACK, eKey::Escape},
    {SDLK_RETURN, eKey::Return},
    {SDLK_KP_ENTER, eKey::Return},
    {SDLK_TAB, eKey::Tab},
    {SDLK_SPACE, eKey::Space},
    {SDLK_DELETE, eKey::Delete},
    {SDLK_BACKSPACE, eKey::Backspace},
    {SDLK_HOME, eKey::Home},
    {SDLK_END, eKey::End},
    {SDLK_LEFT, eKey::Left},
    {SDLK_RIGHT, eKey::Right},
    {SDLK_UP, eKey::Up},
    {SDLK_DOWN, eKey::Down},
    {SDLK_LSHIFT, eKey::Shift},
    {SDLK_RSHIFT, eKey::Shift},
    {SDLK_LCTRL, eKey::Control},
    {SDLK_RCTRL, eKey::Control},
    {SDLK_BACKQUOTE, eKey::BackQuote},
};

eKey ToKey(SDL_Keycode code) {
    // SDL's letter codes run in order from 'a', so 'c' becomes `eKey::A` + 2. This relies on the
    // letters of `eKey` being consecutive too.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<eKey>(static_cast<int>(eKey::A) + code - SDLK_a);
    for (auto [named, key] : NamedKeys) {
        if (named == code) return key;
    }
    return eKey::None;
}

/// From shares of the window's size, measured from its top left.
Vector2 ToScreen(float x, float y) { return Vector2(x, 1 - y) * Screen::Size(); }

// Mouse positions come in window points, which may be fewer than the screen's pixels, so they pass
// through a share of the window. In a 640x360 window on a 1280x720 screen, (160, 90) is the share
// (0.25, 0.25) and lands at (320, 540).
Vector2 MouseToScreen(Uint32 windowId, int x, int y) {
    // Starts at 1 so that the division holds when the id no longer names a window and SDL writes
    // no size.
    glm::ivec2 points(1, 1);
    SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &points.x, &points.y);
    const Vector2 share = Vector2(x, y) / Vector2(points);
    return ToScreen(share.x, share.y);
}

void HandleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return;
    const auto feed = event.state == SDL_PRESSED ? Input::PressFinger : Input::ReleaseFinger;
    feed(MouseFingerId, MouseToScreen(event.windowID, event.x, event.y));
}

void HandleMouseMotion(const SDL_MouseMotionEvent& event) {
    const Vector2 position = MouseToScreen(event.windowID, event.x, event.y);
    // With the left button held, motion is a finger's drag; otherwise it is only a pointer
    // hovering.
    if (event.state & SDL_BUTTON_LMASK) {
        Input::MoveFinger(MouseFingerId, position);
    } else {
        Input::MoveMouse(position);
    }
}

void HandleFinger(const SDL_TouchFingerEvent& event) {
    // Touch pads report fingers too, but those are not on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // The mask keeps SDL's 64-bit id within 24 bits, so the result fits an int and stays positive:
    // 0 becomes 1, and the highest is 16777216.
    const int fingerId = MouseFingerId + 1 + static_cast<int>(event.fingerId & 0xFFFFFF);
    const Vector2 position = ToScreen(event.x, event.y);
    switch (event.type) {
        case SDL_FINGERDOWN: Input::PressFinger(fingerId, position); break;
        case SDL_FINGERMOTION: Input::MoveFinger(fingerId, position); break;
        default: Input::ReleaseFinger(fingerId, position); break;
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    const eKey key = ToKey(event.keysym.sym);
    // Keys without a counterpart are dropped here. Characters typed with them still arrive,
    // through SDL_TEXTINPUT.
    if (key != eKey::None) (event.state == SDL_PRESSED ? Input::PressKey : Input::ReleaseKey)(key);
}

void HandleWindowChange(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
        // Each of these means the window is visible again, which ends the pause that minimising
        // began. Focus is tracked apart from it, so losing focus alone does not pause.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
        default: break;
    }
}

void Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_APP_LOWMEMORY: Application::LowMemory().Raise(); break;
        case SDL_WINDOWEVENT: HandleWindowChange(event.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
        case SDL_MOUSEMOTION: HandleMouseMotion(event.motion); break;
        // Only the horizontal direction is flipped: a turn of (1, 2) is passed on as (-1, 2).
        case SDL_MOUSEWHEEL: Input::TurnWheel({-event.wheel.preciseX, event.wheel.preciseY}); break;
        // `Window` turns off SDL's mouse events for touches, so a touch is not handled a second
        // time as a click.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_TEXTINPUT: Input::TypeText(event.text.text); break;
        default: break;
    }
}

}  // namespace

void PumpWindowEvents() {
    // Runs until the queue is empty, handling events in the order they came. SDL expects this on
    // the thread that started its video system.
    for (SDL_Event event; SDL_PollEvent(&event);) Dispatch(event);
}

}  // namespace Engine
