#pragma once

#include <span>

#include "game/devtools/drive/DriveCommands.h"

namespace Brim {

/// Commands that play the system's browser for a script: a real browser window, without a screen, that shows the
/// page that the game last asked to open, fills its forms and presses their buttons as a player would.
std::span<const DriveCommand> BrowserCommands();

}  // namespace Brim
