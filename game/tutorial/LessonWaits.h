#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace Brim::LessonWaits {

/// Until the screen is on its stack and has come in.
Engine::Wait Arrived(std::string screenName);
/// Until the screen has left.
Engine::Wait Gone(std::string screenName);
/// Until the player has finished with the prompt and the screens are still.
Engine::Wait Overlay();

/// Scrolls the list that holds the mask target, the least way that brings all of it into sight, so that a prompt
/// never points past the edge of the screen.
void ScrollIntoView(const std::string& root, const std::string& targetName);

}  // namespace Brim::LessonWaits
