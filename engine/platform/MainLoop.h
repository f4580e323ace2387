#pragma once

namespace Engine {

class Window;

/// Tells Screen the window's size and refresh rate.
void MatchScreenTo(const Window& window);

/// Runs and shows frames in real time, at Application's frame rate, until something asks to quit.
void RunMainLoop(Window& window);

}  // namespace Engine
