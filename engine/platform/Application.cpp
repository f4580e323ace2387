#include "engine/platform/Application.h"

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
    bool verticalSync = true;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool isQuitting = false;
};

Global<State> g_application;

}  // namespace

Event<bool>& PauseChanged() { return g_application->pauseChanged; }

Event<bool>& FocusChanged() { return g_application->focusChanged; }

Event<>& LowMemory() { return g_application->lowMemory; }

Event<>& Quitting() { return g_application->quitting; }

bool IsPaused() { return g_application->paused; }

bool IsFocused() { return g_application->focused; }

int TargetFrameRate() { return g_application->targetFrameRate; }

void SetTargetFrameRate(int framesPerSecond) { g_application->targetFrameRate = framesPerSecond; }

bool VerticalSync() { return g_application->verticalSync; }

void SetVerticalSync(bool enabled) { g_application->verticalSync = enabled; }

void Quit() { g_application->quitRequested = true; }

bool IsQuitRequested() { return g_application->quitRequested; }

bool IsQuitting() { return g_application->isQuitting; }

void SetPaused(bool paused) {
    if (std::exchange(g_application->paused, paused) == paused) return;
    Frame::NotifyPause(paused);
    PauseChanged().Raise(paused);
    if (paused) Preferences::Save();
}

void SetFocused(bool focused) {
    if (std::exchange(g_application->focused, focused) == focused) return;
    if (!focused) Input::CancelAll();
    Frame::NotifyFocus(focused);
    FocusChanged().Raise(focused);
}

void NotifyQuitting() {
    if (std::exchange(g_application->isQuitting, true)) return;
    Frame::NotifyQuit();
    Quitting().Raise();
    Preferences::Save();
}

}  // namespace Engine::Application
