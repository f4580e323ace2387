/*
 * Sets the plans that move or turn a player, and makes a wanted direction into one step of motion.
 * RunInDirection is the centre: it asks TargetSpeed how fast he may go and NextVelocity how much
 * of that he reaches now, then adds the step to MoveDelta instead of moving him itself. Stamina,
 * boost and coverage feed in through SpendBoost and the speed scales. The old Velocity must
 * survive until the strafe check has read it.
 */
#include "game/match/players/Player.h"

#include "engine/core/Time.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float AIMING_SPEED = 0.5f;
constexpr float TIRED_CARRIER_STAMINA = 0.7f;  // Below it his pursuers speed up.
constexpr float STRAFE_SPEED = 0.1f;
constexpr float STRAFE_LOOKAHEAD = 0.2f;
constexpr float REVERSAL_COSINE = -0.9f;
constexpr float MIN_LOOK_LENGTH = 0.001f;

}  // namespace

// Returns false and leaves the plan alone when the route is finished, or when he has the ball
// without leave to run the route with it.
bool Player::FollowRoute(bool jog, float speedScale, const PlayerHandle& focalPoint) {
    if ((HasBall && !m_followRouteWithBall) || Route.HasCompleted()) return false;
    ClearPlanState(ePlan::FollowRoute);
    m_planSpeedMultiplier = speedScale;
    // Even a jogger runs until the visual points are used up: with 4 of them he runs while the
    // next index is 3 and jogs from 4.
    m_planShouldRun = !jog || Route.NextPointIndex() < std::ssize(Route.VisualPoints());
    m_lookAtTargetPos = !m_planShouldRun && focalPoint;
    if (m_lookAtTargetPos) m_targetPos = focalPoint->CurrentPos;
    DrainStamina();
    return true;
}

bool Player::FollowRouteLookAt(bool jog, float speedScale, Vector3 lookAt) {
    const bool following = FollowRoute(jog, speedScale);
    m_targetPos = lookAt;
    m_lookAtTargetPos = true;
    return following;
}

void Player::HeadforDirection(Vector3 dir, const Handle<Transform>& watchTarget, Vector3 watchPos) {
    ClearPlanState(ePlan::HeadForDir);
    m_targetDir = dir;
    m_watchTarget = watchTarget;
    m_targetPos = watchPos;
    if (!IsZero(dir)) DrainStamina();
}

void Player::HeadforDirection(Vector3 dir, Vector3 watchPos) { HeadforDirection(dir, nullptr, watchPos); }

void Player::HeadforEndzone() { HeadforDirection(AttackDirection()); }

void Player::HeadforPos(Vector3 pos, const Handle<Transform>& watchTarget) {
    // A new target in mid-run is a cut that can fool defenders. It has to be judged before the
    // plan and the old target are overwritten.
    if (Plan == ePlan::HeadForPos && !IsZero(pos - m_targetPos)) StartFakeOut(Angle(Velocity, pos - CurrentPos), false);
    ClearPlanState(ePlan::HeadForPos);
    m_targetPos = pos;
    m_watchTarget = watchTarget;
}

void Player::FaceDir(Vector3 watchPos) {
    Plan = ePlan::FaceDir;
    m_targetPos = watchPos;
    Velocity = Vector3(0);
}

void Player::FaceTarget(const PlayerHandle& player, bool willCatch) {
    ClearPlanState(willCatch ? ePlan::FaceTarget : ePlan::FaceTargetNoCatch);
    PlanTargetPlayer = player;
    Velocity = Vector3(0);
}

void Player::RunTowardsTarget(Vector3 target, Vector3 lookDir) {
    const Vector3 offset = Field::Instance()->CapToBounds(target, 0) - CurrentPos;
    RunInDirection(Normalized(offset), lookDir, SqrLength(offset));
}

void Player::RunTowardsTarget(Vector3 target) {
    // He looks where he runs.
    const Vector3 offset = Field::Instance()->CapToBounds(target, 0) - CurrentPos;
    RunInDirection(Normalized(offset), offset, SqrLength(offset));
}

void Player::MoveToPosition(Vector3 pos, float speed) {
    MoveDelta += ClampLength(pos - CurrentPos, speed * Time::DeltaTime());
}

void Player::RunInDirection(Vector3 dir, Vector3 lookDir, float maxDistSq) {
    const float dt = Time::DeltaTime();
    const RunSettings& run = Config().m_runSettings;
    const bool boosted = SpendBoost();
    const PlayerStats& stats = *Stats;
    float speed = TargetSpeed() + (boosted ? run.m_boostMaxSpeedGain : 0);
    // Shortens the last step so that it ends at the target: with dt 0.02 and speed 8 a step is
    // 0.16, so with 0.1 left the speed becomes 5.
    if (speed * dt * speed * dt > maxDistSq) speed = std::sqrt(maxDistSq) / dt;
    float acceleration =
        stats.Acceleration() * run.m_speedToAcceleration.Evaluate(Length(Velocity)) * m_planAccelerationMultiplier;
    if (HasBall && Stamina == 0) acceleration *= stats.ExhaustedAccelerationScale;

    const Vector3 velocity = NextVelocity(dir, speed, acceleration, boosted ? stats[eStat::BoostAcceleration] : 0);
    // This has to see the old velocity, which is why the new one waits in a local until the line
    // below.
    CheckStrafeTransition();
    Velocity = velocity;
    const Vector3 step = velocity * dt;
    MoveDelta += step;
    if (HasBall) DistanceRanWithBall += step.z * m_playDirection.z;

    const Vector3 look = Flat(lookDir);
    if (const float lookLength = Length(look); lookLength > MIN_LOOK_LENGTH) {
        const Quaternion rotation = LookRotation(look);
        const bool isFacingMotionDirection = glm::dot(look / lookLength, Normalized(velocity)) > 0.5f;
        TellFigure([&](IPlayerFigure& figure) { figure.TurningTowards(rotation, maxDistSq, isFacingMotionDirection); });
        RotateTowards(rotation);
    }
    AnnounceMove();
    // While the grab slows him, the other player is carried along by the same step, so that the
    // two stay together.
    if (Grab && m_grabRunSpeed < 1) Grab->MoveDelta += step;
    m_strafeTransitionTimer += Time::FixedDeltaTime();
}

void Player::AnnounceMove() {
    TellFigure([](IPlayerFigure& figure) { figure.Moved(); });
    m_onPostMove.Raise();
}

float Player::TargetSpeed() const {
    const PlayerStats& stats = *Stats;
    float speed = m_planShouldRun ? stats.RunSpeed() : stats.JogSpeed();
    if (m_isRunnerPhase) speed = stats.RunningPhaseSpeed();
    speed *= m_planSpeedMultiplier;
    if (Plan != ePlan::KickBall) speed *= m_speedScale * m_gamePhaseSpeedScale;

    if (Plan == ePlan::Cover) speed *= m_coverSpeedScale;
    if (Plan == ePlan::InterceptPlayer) {
        // A carrier at stamina 0.35 is halfway below the 0.7 mark, so his pursuer gets half of the
        // boost; at 0.7 or more there is none.
        if (const Player* carrier = Game::Instance()->BallHolder().Get())
            speed *= 1 + Config().m_defenseStaminaSpeedBoost * Clamp01(1 - carrier->Stamina / TIRED_CARRIER_STAMINA);
    }
    if (HasBall) speed = CarrierSpeed(speed);
    if (Grab) speed *= m_grabRunSpeed;
    return IsAiming ? speed * AIMING_SPEED : speed;
}

// With a fresh speed of 8, an exhausted speed of 5 and m_staminaSpeedScale 0.5, he runs at 7.25 on
// half stamina, nears 6.5 as it runs out and drops to 5 at zero. The min keeps exhaustion from
// raising a slower planned speed.
float Player::CarrierSpeed(float freshSpeed) const {
    const float exhausted = std::min(Stats->ExhaustedSpeed() * m_gamePhaseSpeedScale, freshSpeed);
    if (Stamina == 0) return exhausted;
    const float tired = Lerp(exhausted, freshSpeed, Config().m_staminaSpeedScale);
    return Lerp(tired, freshSpeed, Stamina);
}

Vector3 Player::NextVelocity(Vector3 dir, float targetSpeed, float acceleration, float boostAcceleration) const {
    const float dt = Time::DeltaTime();
    if (IsZero(Velocity)) return targetSpeed > 0 ? dir * acceleration * dt : Vector3(0);
    if (targetSpeed == 0) return MoveTowards(Velocity, Vector3(0), acceleration * dt);
    if (Plan == ePlan::KickBall) return dir * targetSpeed;

    // He takes the new direction at once and pays in speed. With a TurnSpeedPreservation of 0.6, a
    // right-angle cut at 8 keeps 4.8; towards a target of 8 the shortfall is 0.4, so normal
    // acceleration counts at 0.16 of its value while the boost counts in full.
    const float kept =
        Length(Velocity) * Lerp((*Stats).TurnSpeedPreservation(), 1, glm::dot(dir, Normalized(Velocity)));
    if (kept >= targetSpeed) return dir * targetSpeed;
    // The last of his speed comes slowly.
    const float shortfall = 1 - kept / targetSpeed;
    return dir * MoveTowards(kept, targetSpeed, dt * (boostAcceleration + acceleration * shortfall * shortfall));
}

void Player::CheckStrafeTransition() {
    if (Plan != ePlan::FollowRoute || m_strafeTransitionTimer < STRAFE_TRANSITION_TIME || !IsStrafing()) return;
    // A cosine below -0.9 means that he is about to turn by more than some 154 degrees, close to a
    // full reversal.
    if (glm::dot(NormalVelocityInFuture(STRAFE_LOOKAHEAD), Normalized(Velocity)) >= REVERSAL_COSINE) return;
    m_onStrafeTransition.Raise(Velocity.x > 0);
    m_strafeTransitionTimer = 0;
}

bool Player::IsStrafing() const {
    const Vector3 forward = Forward();
    return std::abs(glm::dot(Velocity, glm::cross(Axis::Up, forward))) > STRAFE_SPEED &&
           std::abs(glm::dot(Velocity, forward)) < STRAFE_SPEED;
}

Vector3 Player::NormalVelocityInFuture(float dt) const {
    const Vector3 turn = PlayManager::HasRoute(Role) ? Route.PredictTurn(CurrentPos, DistanceAfter(dt)) : Vector3(0);
    return IsZero(turn) ? Normalized(Velocity) : turn;
}

float Player::DistanceAfter(float seconds) const {
    return Stats->GetDistanceAfterTime(Length(Velocity), seconds, m_isRunnerPhase);
}

void Player::RotateTowards(const Quaternion& rotation) {
    if (m_rotationDisabledCount > 0) return;
    Transform& transform = OwnTransform();
    if (PlayerSwitches::Get().g_lockPlayerdirection) {
        transform.SetRotation(LookRotation(m_playDirection));
    } else {
        // The qualifier is needed, because the member of the same name hides the engine's
        // function.
        transform.SetRotation(
            Engine::RotateTowards(transform.Rotation(), rotation, (*Stats).TurnSpeed * Time::DeltaTime()));
    }
}

void Player::TurnToFace(Vector3 dir) {
    if (!IsZero(dir)) RotateTowards(LookRotation(dir));
}

// Turns in one go, regardless of the turn speed and m_rotationDisabledCount; a direction with no
// flat part is ignored.
void Player::FaceAtOnce(Vector3 dir) {
    if (!IsZero(Flat(dir))) OwnTransform().SetRotation(LookRotation(Flat(dir)));
}

}  // namespace Brim
