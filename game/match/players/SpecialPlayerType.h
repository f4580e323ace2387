#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The kinds of card whose players, and whose passes, have effects of their own.
ENGINE_ENUM(eSpecialPlayerType, None, Luminous, SnowMen, Orvane, Legends, Signature);

}  // namespace Brim
