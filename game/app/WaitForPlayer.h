#pragma once

#include "engine/core/Routine.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

/// Until there is player data, and it knows whose it is.
inline Engine::Wait WaitForPlayer() {
    return Engine::WaitUntil([] { return PlayerData::Instance() && !PlayerData::Instance()->PlayerId().empty(); });
}

}  // namespace Brim
