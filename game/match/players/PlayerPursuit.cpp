/*
 * Steers players who chase, press, block for or support another player. The methods that start a
 * plan clear the old state and choose a target, and some also store a meeting point; the matching
 * step method then runs there on each step. A stored point is not worked out again while he runs,
 * so reaching it asks for a new thought. The quarterback's pursuer stores none and aims afresh
 * every step.
 */
#include "game/match/players/Player.h"

#include "framework/core/utils/MathUtils.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float SACK_VELOCITY_LOOKAHEAD = 0.25f;
constexpr float STAY_BEHIND_SCRIMMAGE_MARGIN = 1;
constexpr float MIN_CLOSING_COSINE = 0.01f;  // Any less, and the two would meet far off the field.
constexpr float RETURN_SPREAD_YARDS = 25;
// In seconds of running.
constexpr float LEAD_BLOCKER_OFFSET = 0.25f;
constexpr float RETURN_SUPPORT_LEAD = 0.5f;
constexpr float RETURN_SUPPORT_TURN = 0.25f;

}  // namespace

Vector3 Player::PredictPos(float dt, bool capToRoute) const {
    return PlayManager::HasRoute(Role) ? Route.PredictPos(CurrentPos, DistanceAfter(dt), capToRoute) : CurrentPos;
}

// Each point on the line that halves the gap between the two at a right angle is equally far from
// both, so at equal speeds they meet where the target's path crosses it. A target at (0, 0, 0)
// running along +z and a chaser at (10, 0, 10) meet at (0, 0, 10), ten metres from each.
Vector3 Player::GetInterceptPoint(Vector3 target, Vector3 targetDir, Vector3 targetRunFrom) const {
    const Vector3 fromTarget = Normalized(CurrentPos - target);
    if (glm::dot(Normalized(targetDir), fromTarget) <= MIN_CLOSING_COSINE) return targetRunFrom;

    const Vector3 point = KW::MathUtils::GetClosestPointOnLineToOtherLine(
        targetRunFrom, targetDir, (CurrentPos + target) / 2.0f, glm::cross(Axis::Up, fromTarget));
    const float halfWidth = Field::Instance()->m_halfWidth;
    if (std::abs(point.x) <= halfWidth) return point;
    // A point past the sideline is pulled back along his own way to it: from x = 10 to x = 40 with
    // a half width of 25, he goes halfway.
    return Lerp(CurrentPos, point, InverseLerp(CurrentPos.x, point.x, Sign(point.x) * halfWidth));
}

Vector3 Player::GetInterceptPoint(Vector3 target, Vector3 targetDir) const {
    return GetInterceptPoint(target, targetDir, target);
}

void Player::HeadForPlayer(const PlayerHandle& target) {
    ClearPlanState(ePlan::InterceptPlayer);
    PlanTargetPlayer = target;
    Player& runner = *PlanTargetPlayer;
    m_targetDir = runner.Velocity;

    const Field& field = *Field::Instance();
    const Vector3 seen = runner.GetExpectedPos(this, 0, MAX_PURSUIT_FAKEOUT_TIME);
    Vector3 point = GetInterceptPoint(seen, ExpectedHeading(runner));
    if (IsSameTeam(PlanTargetPlayer) && glm::dot(CurrentPos - seen, runner.AttackDirection()) > 0) {
        // A blocker who is already ahead keeps out of his runner's way.
        const float side = Sign((CurrentPos.x - point.x) * m_playDirection.z) * m_playDirection.z;
        // He shifts by a quarter of a second's run, 2 m at 8 m/s, to the side he is already on.
        point.x =
            Clamp(point.x + side * Stats->RunSpeed() * LEAD_BLOCKER_OFFSET, -field.m_halfWidth, field.m_halfWidth);
    }
    point.z = Clamp(point.z, -field.m_distanceToEndZone, field.m_distanceToEndZone);
    m_interceptPositions.push_back(point);
}

Vector3 Player::ExpectedHeading(const Player& runner) const {
    // A cornerback guards his own sideline. Formations are laid out as the offence sees them.
    const bool towardsHisSide = Sign(FormationPosition.m_position.x) == Sign(runner.Velocity.x * m_playDirection.z);
    if (Role == eRole::cb && towardsHisSide) return runner.Velocity;
    const Vector3 halfway = Normalized(Normalized(runner.Velocity) + runner.AttackDirection());
    // Expects the runner to bend upfield: one going straight across is taken to run at 45 degrees.
    // One going straight back gives a zero sum, hence the fallback.
    return IsZero(halfway) ? runner.AttackDirection() : halfway;
}

void Player::HeadForPlayerBallPos(const PlayerHandle& target, Vector3 projectedPos, Vector3 ballCatchPos) {
    ClearPlanState(ePlan::InterceptPlayer);
    PlanTargetPlayer = target;
    m_targetDir = PlanTargetPlayer->Velocity;
    m_interceptPositions.push_back(GetInterceptPoint(projectedPos, m_playDirection, ballCatchPos));
}

void Player::StepInterceptPlayer() {
    if (ConsiderTackle(PlanTargetPlayer)) return;

    // There is no cutting off someone who is running away.
    const Vector3 seen = PlanTargetPlayer->GetExpectedPos(this);
    const float fleeing = glm::dot(Normalized(seen - CurrentPos), Normalized(PlanTargetPlayer->Velocity));
    // If the target runs straight away, fleeing is 1 and he chases the seen position; if the
    // target crosses at a right angle, it is 0 and the stored meeting point stands.
    Vector3 point = Lerp(m_interceptPositions.at(0), seen, fleeing);

    if (DefensivePlay && DefensivePlay->m_stayInZone) point = CapPointToZone(point, 0, 1);
    // Applied after the zone, so the line wins where the two conflict.
    if (DefensivePlay && DefensivePlay->m_stayBehindScrimmage)
        point = KeptBeyondLine(point, STAY_BEHIND_SCRIMMAGE_MARGIN);
    RunTowardsTarget(point);
    ThinkOnReaching(point);
}

Vector3 Player::KeptBeyondLine(Vector3 pos, float margin) const {
    if (DepthOf(pos) < margin) pos.z = m_scrimmage.z + margin * m_playDirection.z;
    return pos;
}

void Player::PressPlayer(const PlayerHandle& target) {
    ClearPlanState(ePlan::InterceptGrab);
    PlanTargetPlayer = target;
    m_interceptPositions.push_back(GetInterceptPoint(PlanTargetPlayer->GetExpectedPos(this), m_playDirection));
}

void Player::StepInterceptGrab() {
    GrabTarget = PlanTargetPlayer;
    const Vector3 point = m_interceptPositions.at(0);
    RunTowardsTarget(point);
    ThinkOnReaching(point);
}

void Player::InterceptQB(const PlayerHandle& qb) {
    ClearPlanState(ePlan::SackQuarterback);
    PlanTargetPlayer = qb;
}

void Player::StepSackQuarterback() {
    const Player& qb = *PlanTargetPlayer;
    const float reach = TackleSpeedMultiplier();
    // Both sides are squared, so the range is reach times the root of two: a multiplier of 2 lets
    // him dive from about 2.8 m.
    if (!Grab && qb.HasBall && SqrLength(qb.CurrentPos - CurrentPos) < 2 * reach * reach) {
        DiveTackle(qb.CurrentPos);
        return;
    }
    // He keeps to his lane until he is a metre through the line.
    Vector3 aim = qb.CurrentPos + qb.Velocity * SACK_VELOCITY_LOOKAHEAD;
    // At a depth of -0.5 he steers halfway between his lane and the quarterback.
    aim.x = Lerp(CurrentPos.x, aim.x, -DepthOf(CurrentPos));
    RunTowardsTarget(aim);
}

void Player::SupportKickReturner(Vector3 catchPos, float normalisedXPos) {
    ClearPlanState(ePlan::SupportKickReturner);
    const float spread = RETURN_SPREAD_YARDS * Field::Instance()->YardsToMetres();
    // Both terms measure the width from 0 to 1. For a catch at x = 0, a player placed at 1 gets
    // 0.5, which is half a second's run towards positive x.
    const float across = Clamp01(normalisedXPos) - InverseLerp(-spread, spread, catchPos.x);
    m_targetPos = Flat(catchPos) + Vector3(across, 0, m_playDirection.z * RETURN_SUPPORT_LEAD) * Stats->RunSpeed();
}

void Player::StepSupportKickReturner() {
    const Vector3 offset = m_targetPos - CurrentPos;
    // Over the last quarter of a second's run he turns from the way he is going to the play
    // direction, so that he arrives facing it.
    const float farness = InverseLerp(0, Stats->RunSpeed() * RETURN_SUPPORT_TURN, Length(offset));
    RunTowardsTarget(m_targetPos, Slerp(m_playDirection, offset, farness));
    ThinkOnReaching(m_targetPos);
}

}  // namespace Brim
