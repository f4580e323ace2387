#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace Brim {

class Field;

ENGINE_ENUM(eGoalKick, Short, Good, Missed, HitFrame);

/// How a kick stands: `Short` until the ball has passed the plane of the goal, and then by where it went through.
eGoalKick JudgeGoalKick(const Field& field, Engine::Vector3 position, Engine::Vector3 velocity,
                        Engine::Vector3 playDirection);

}  // namespace Brim
