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

}  // namespace Brim::LessonWaits
