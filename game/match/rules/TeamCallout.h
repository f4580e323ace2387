#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The side that a line of commentary is about.
ENGINE_ENUM(eTeamCallout, None, Player, Opponent);

}  // namespace Brim
