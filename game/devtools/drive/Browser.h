#pragma once

#include <span>

#include "game/devtools/drive/DriveCommands.h"

namespace Brim {

/// Commands that play the system's browser for a script, where no browser opens: they load the page that the game
/// last asked to open, fill its forms and press their buttons, following redirects as a browser does.
std::span<const DriveCommand> BrowserCommands();

}  // namespace Brim
