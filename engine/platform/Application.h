#pragma once

#include "engine/core/Event.h"

/// The running program as the desktop sees it: in front or not, how fast it runs, and when it ends.
/// Components hear the same news through their OnApplication methods.
namespace Engine::Application {

/// The game is paused, and runs no frames, while its window is minimised.
Event<bool>& PauseChanged();
Event<bool>& FocusChanged();
Event<>& LowMemory();
/// Raised once, after the last frame and before anything is destroyed.
Event<>& Quitting();

bool IsPaused();
bool IsFocused();

/// Frames a second; -1, the default, follows the display.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
/// Display refreshes to wait for between frames: 0 runs free, 1 follows the display, 2 halves its rate, and so on.
int VSyncCount();
void SetVSyncCount(int count);
/// True while the count is above 0; switching on waits for every refresh.
bool VerticalSync();
void SetVerticalSync(bool enabled);

/// Ends the program when this frame is over.
void Quit();
bool IsQuitRequested();
/// True from just before Quitting is raised.
bool IsQuitting();

// These are for whoever runs the frames, and for tests.
void SetPaused(bool paused);
void SetFocused(bool focused);
/// Raises Quitting and saves the preferences.
void NotifyQuitting();

}  // namespace Engine::Application
