#pragma once

#include <span>

#include "game/devtools/drive/DriveCommands.h"

namespace Brim {

/// The driver's commands for a match. They stage a situation and read the match directly, but play only by touch.
std::span<const DriveCommand> MatchCommands();

}  // namespace Brim
