#pragma once

namespace Engine {

/// Passes what the desktop has reported since the last call on to Input and Application. Needs a Window.
void PumpWindowEvents();

}  // namespace Engine
