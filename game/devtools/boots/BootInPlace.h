#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace Brim {

/// Boots the game from a boot scene of a test's or tool's own, which the game manager then keeps loaded, and finishes
/// once the front end is up. A lesson's match that comes first is skipped through the server.
Engine::Routine BootInPlace(std::string bootScene);
/// Finishes once the front end is up and nothing loads.
Engine::Routine WaitForFrontend();

}  // namespace Brim
