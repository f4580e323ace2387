#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The moments at which a rules script runs.
ENGINE_ENUM(eScriptEvent, Unknown, EndDown, Custom, GoalKickSuccess, SimulationState, Update, Start, BallInAir, Catch,
            ChangeState, GoalKickFail, Debug, Forfeit, DebugForceEnd);

}  // namespace Brim
