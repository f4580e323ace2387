/*
 * Judges a goal kick by tracing the ball back to where it crossed the goal plane and comparing
 * that point with the posts and crossbar.
 */
#include "game/match/flow/GoalKick.h"

#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"

namespace Brim {

eGoalKick JudgeGoalKick(const Field& field, Engine::Vector3 position, Engine::Vector3 velocity,
                        Engine::Vector3 playDirection) {
    const float overshoot = position.z * playDirection.z - field.m_distanceToGoal;
    if (overshoot <= 0) return eGoalKick::Short;

    const float forwardSpeed = velocity.z * playDirection.z;
    // A ball 0.5 past the plane at a forward speed of 20 crossed it 0.025 seconds ago. Without
    // forward speed, its present position is used.
    const Engine::Vector3 crossing = position - velocity * (forwardSpeed > 0 ? overshoot / forwardSpeed : 0);
    const float side = std::abs(crossing.x);
    const bool isOver = crossing.y > field.m_goalHeight + Game::BALL_RADIUS;
    const bool isInside = side < field.m_goalHalfWidth - Game::BALL_RADIUS;
    if (isOver && isInside) return eGoalKick::Good;

    // Widens the frame by the ball's radius, so a touch counts as a hit.
    const float frame = field.m_goalBarDiameter + Game::BALL_RADIUS;
    const bool hitUpright = isOver && side < field.m_goalHalfWidth + frame;
    const bool hitCrossbar = isInside && crossing.y > field.m_goalHeight - frame;
    return hitUpright || hitCrossbar ? eGoalKick::HitFrame : eGoalKick::Missed;
}

}  // namespace Brim
