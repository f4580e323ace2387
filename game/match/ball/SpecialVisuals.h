#pragma once

#include "game/config/client/TweakGroups.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Brim {

/// Which of their own effects the tweaks let players of this kind show: none, for ordinary players.
SpecialPlayerVisuals VisualsOf(eSpecialPlayerType type);

}  // namespace Brim
