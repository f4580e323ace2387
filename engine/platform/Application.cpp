/*
 * Keeps the program's run state in one global and announces changes to it. SetPaused, SetFocused
 * and NotifyQuitting compare with the stored flag first, so repeating a state does nothing. A real
 * change goes to Frame, then to the event's listeners. The frame rate, the sync count and the quit
 * request are only stored here, to be read back.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <utility>

#include "engine/core/Global.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Frame.h"

namespace Engine::Application {
namespace {

struct State {
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    Event<> lowMemory;
    Event<> quitting;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool isQuitting = false;
};

Global<State> g_application;

constexpr int MostVSyncIntervals = 4;

}  // namespace

Event<bool>& PauseChanged() { return g_application->pauseChanged; }

Event<bool>& FocusChanged() { return g_application->focusChanged; }

Event<>& LowMemory() { return g_application->lowMemory; }

Event<>& Quitting() { return g_application->quitting; }

bool IsPaused() { return g_application->paused; }

bool IsFocused() { return g_application->focused; }

int TargetFrameRate() { return g_application->targetFrameRate; }

void SetTargetFrameRate(int framesPerSecond) { g_application->targetFrameRate = framesPerSecond; }

int VSyncCount() { return g_application->vSyncCount; }

// Out-of-range counts are clamped: 9 becomes 4 and -1 becomes 0.
void SetVSyncCount(int count) { g_application->vSyncCount = std::clamp(count, 0, MostVSyncIntervals); }

bool VerticalSync() { return VSyncCount() > 0; }

void SetVerticalSync(bool enabled) { SetVSyncCount(enabled ? 1 : 0); }

void Quit() { g_application->quitRequested = true; }

bool IsQuitRequested() { return g_application->quitRequested; }

bool IsQuitting() { return g_application->isQuitting; }

void SetPaused(bool paused) {
    if (std::exchange(g_application->paused, paused) == paused) return;
    Frame::NotifyPause(paused);
    PauseChanged().Raise(paused);
    // Saved last, so that preferences changed by the pause listeners are included.
    if (paused) Preferences::Save();
}

void SetFocused(bool focused) {
    if (std::exchange(g_application->focused, focused) == focused) return;
    // Input is cancelled before anyone hears of the lost focus.
    if (!focused) Input::CancelAll();
    Frame::NotifyFocus(focused);
    FocusChanged().Raise(focused);
}

void NotifyQuitting() {
    // The flag is set before anyone is told, so handlers see IsQuitting() as true and a nested
    // call returns here.
    if (std::exchange(g_application->isQuitting, true)) return;
    Frame::NotifyQuit();
    Quitting().Raise();
    Preferences::Save();
}

}  // namespace Engine::Application
