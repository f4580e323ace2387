#pragma once

#include <string>

namespace Brim {

/// Starts the lesson that leads to the experience road's rewards, when some wait, no other lesson runs, the player is
/// still young enough for it, and the mode's screen allows it.
void CheckXPRoadLesson(const std::string& screenName);

}  // namespace Brim
