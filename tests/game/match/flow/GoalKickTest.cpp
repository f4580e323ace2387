/*
 * Checks that JudgeGoalKick rates a kick by the point where it crossed the goal's plane, not by
 * where the ball is now.
 */
#include "game/match/flow/GoalKick.h"

#include "game/match/ball/Field.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Engine::Vector3;

using GoalKick = EngineTest;

TEST_F(GoalKick, IsJudgedWhereItCrossedTheGoalInEitherDirection) {
    const Field& field = *Spawn<Field>();
    const struct {
        float x, height, beyond;
        eGoalKick expected;
    } kicks[] = {
        {0, 5, -0.1f, eGoalKick::Short},   {0, 3.4f, 1, eGoalKick::Good},      {2.5f, 5, 1, eGoalKick::Good},
        {2.7f, 5, 1, eGoalKick::HitFrame}, {-3.1f, 5, 1, eGoalKick::HitFrame}, {3.3f, 5, 1, eGoalKick::Missed},
        {0, 3.1f, 1, eGoalKick::HitFrame}, {0, 2.5f, 1, eGoalKick::Missed},
    };
    for (const float direction : {1.0f, -1.0f}) {
        for (const auto& kick : kicks) {
            // Falling and drifting, so that the ball is no longer where it went through.
            const Vector3 velocity(5, -8, 10 * direction);
            // The forward speed is 10, so beyond / 10 seconds carries the ball that far past the
            // goal. With beyond at 1, a ball that crossed at x 2.5 and height 5 is now at 3.0 and
            // 4.2, yet must count as Good. A beyond of -0.1 leaves it just in front, which is
            // Short.
            const Vector3 crossing(kick.x, kick.height, field.m_distanceToGoal * direction);
            EXPECT_EQ(JudgeGoalKick(field, crossing + velocity * (kick.beyond / 10), velocity, {0, 0, direction}),
                      kick.expected)
                << kick.x << ", " << kick.height << " towards " << direction;
        }
    }
}

}  // namespace
}  // namespace Tests
