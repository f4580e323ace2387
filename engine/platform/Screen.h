#pragma once

#include "engine/core/Math.h"

/// The surface that the game is drawn on, in pixels from the bottom left. Without a window it is 1280x720.
namespace Engine::Screen {

int Width();
int Height();
Vector2 Size();

/// The window stands for a phone's screen whatever its size, so a gesture measured in inches always
/// covers the same share of it: 240 at 720 pixels high.
float Dpi();

/// The part that no cut-out or rounded corner hides; the whole screen unless insets were set.
Rect SafeArea();

/// In Hz.
int RefreshRate();

/// These are for whoever owns the window, and for tests.
void SetSize(int width, int height);
void SetSafeInsets(float left, float bottom, float right, float top);
void SetRefreshRate(int hertz);

}  // namespace Engine::Screen
