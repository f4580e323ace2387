/*
 * Takes a player through his dealings with the ball: running to it, catching or swatting it,
 * holding it, losing it and kicking. Most of the entry points call ClearPlanState first and only
 * then fill in the target, direction and speed fields that belong to the new plan. StepCatch and
 * UpdateJump carry a plan on over time, and raised events tell listeners what has begun. The
 * catch, jump and dive starters set m_stopOnGainBall, which GiveBall reads later to decide whether
 * he stops dead.
 */
#include "game/match/players/Player.h"

#include "engine/core/Time.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float JUMP_TIME = 1;
// Degrees either side of a right angle. A swat direction more than 40 and less than 140 degrees
// from his facing, on either side, becomes a dive.
constexpr float DIVE_SWAT_ANGLE = 50;
constexpr float SWAT_LUNGE = 0.2f;  // Of his running speed.
constexpr float THINK_AFTER_BALL = 0.5f;
constexpr Vector3 DROP_VELOCITY{0, -5, 0};
// A receiver who is made to be in time aims to be this many seconds early. With less than the least time left to do
// it in he would need an absurd speed, and keeps the one that he has.
constexpr float FORCED_CATCH_MARGIN = 0.5f;
// Together with the margin this means that a ball with less than 0.75 seconds of flight left
// changes nothing.
constexpr float FORCED_CATCH_LEAST_TIME = 0.25f;

}  // namespace

Vector3 Player::BallPosition() const { return m_ball->GetTransform()->Position(); }

void Player::StartCatch(const Handle<Ball>& ball, Vector3 targetPos, float time, bool stretch, bool fumble) {
    ClearPlanState(ePlan::PlannedCatch);
    m_stopOnGainBall = stretch;
    ThinkTime = time + THINK_AFTER_BALL;
    m_targetPos = targetPos;
    const Vector3 offset = targetPos - CurrentPos;
    // The z part takes its sign from the attack direction whichever way the offset points. With
    // AttackDirection().z at -1, an offset z of 3 or of -3 gives -3 before normalising.
    m_targetDir = Normalized(Vector3(offset.x, offset.y, AttackDirection().z * std::abs(offset.z)));
    const Vector3 toBall = Flat(ball->GetTransform()->Position() - targetPos);
    m_onOpenForCatch.Raise(SignedAngle(m_targetDir, toBall, Axis::Up), fumble, stretch);
}

// Leaves the plan and targets alone. Clearing the flag matters, as one left over from an earlier
// catch would make GiveBall zero his velocity.
void Player::StartSnapCatch() {
    m_stopOnGainBall = false;
    m_onOpenForCatch.Raise(0, false, false);
}

void Player::StartSwat(const Handle<Ball>& ball, Vector3 targetPos, Vector3 swatDirection, bool jump, float time) {
    ClearPlanState(ePlan::PlannedCatch);
    ThinkTime = time + THINK_AFTER_BALL;
    if (jump) {
        // Jump wants a velocity here, not a unit direction, hence the division of the offset by
        // the time to the peak.
        Jump((targetPos - CurrentPos) / JUMP_PEAK_TIME, swatDirection, true);
        return;
    }

    m_targetPos = targetPos;
    m_targetDir = -Normalized(Flat(ball->Velocity));
    const Vector3 toTarget = Normalized(targetPos - CurrentPos);
    const float angle = SignedAngle(m_targetDir, swatDirection, Axis::Up);
    // An angle of -90 gives 0 and he dives left; an angle of 20 gives 70, so he stays on his feet
    // and swats in stride.
    if (std::abs(90 - std::abs(angle)) < DIVE_SWAT_ANGLE) {
        Dive(glm::cross(toTarget, glm::cross(m_targetDir, toTarget)), 0,
             angle < 0 ? eDive::SwatDiveLeft : eDive::SwatDiveRight, eSpecialPlayerType::None);
        return;
    }
    // The lunge adds to his present speed but can't take him past full running speed. At a run
    // speed of 8, a speed of 5 becomes 6.6, and 7 is capped at 8.
    Velocity = toTarget * std::min(Length(Velocity) + SWAT_LUNGE * Stats->RunSpeed(), Stats->RunSpeed());
    m_onSwat.Raise(time, angle);
}

void Player::Jump(Vector3 targetDir, Vector3 faceDir, bool swat) {
    m_stopOnGainBall = true;
    FaceAtOnce(faceDir);
    m_targetDir = Flat(targetDir);
    CatchHeightOffset = 0;
    m_jumpTime = 0;
    Plan = ePlan::Jump;
    m_onJump.Raise(swat);
}

void Player::UpdateJump() {
    m_jumpTime += Time::DeltaTime();
    CatchHeightOffset = GetMaxCatchHeightAtTime(m_jumpTime);
    // The factor is 1 at JUMP_PEAK_TIME and 0 at JUMP_TIME, so the drift has died away by the time
    // he lands.
    MoveDelta += m_targetDir * InverseLerp(JUMP_TIME, JUMP_PEAK_TIME, m_jumpTime) * Time::DeltaTime();
    if (m_jumpTime < JUMP_TIME) return;
    Plan = ePlan::None;
    ImmediateThink = true;
}

float Player::GetMaxCatchHeightAtTime(float time) const {
    return m_jumpTimeToHeight.Evaluate(time) * (*Stats)[eStat::Jump];
}

void Player::DiveCatch(Vector3 targetPos, bool fumble) {
    m_stopOnGainBall = true;
    Dive(Normalized(targetPos - CurrentPos), 0, fumble ? eDive::DiveCatchFumble : eDive::DiveCatch,
         eSpecialPlayerType::None);
}

void Player::HeadForBall(const Handle<Ball>& ball, bool watchBall, bool forceCatch) {
    // A defender is no quicker to the ball than he was allowed to be in covering.
    const bool wasCovering = Plan == ePlan::Cover;
    // The multipliers have to be read before ClearPlanState and written back after it, or the
    // limits from covering would be lost.
    const float speed = wasCovering ? m_planSpeedMultiplier : 1;
    const float acceleration = wasCovering ? m_planAccelerationMultiplier : 1;
    ClearPlanState(ePlan::Catch);
    m_planSpeedMultiplier = speed;
    m_planAccelerationMultiplier = acceleration;
    m_forceCatch = forceCatch;
    m_targetPos = ball->CatchPos;
    if (watchBall) m_watchTarget = ball->GetTransform();
}

// Reads CatchPos anew at each step, so the run follows the ball's catch point even if it has moved
// since HeadForBall.
void Player::StepCatch() {
    if (m_forceCatch) HurryToCatch();
    RunWatching(m_ball->CatchPos);
}

void Player::HurryToCatch() {
    const Ball& ball = *m_ball;
    const float speed = Length(Velocity);
    const float ballSpeed = Length(Flat(ball.Velocity));
    // Both speeds are divisors below. A player at rest also has no direction to scale.
    if (IsZero(Velocity) || ballSpeed == 0) return;

    const float distance = Distance(CurrentPos, ball.CatchPos) - Config().m_catchSettings.m_catchRange / 2;
    const float flightTime = Length(Flat(ball.CatchPos - BallPosition())) / ballSpeed;
    const float runTime = flightTime - FORCED_CATCH_MARGIN;
    // Acts only when he would be late. With distance 12, speed 6 and 1.5 seconds of flight he
    // needs 2 seconds; runTime is 1, so the needed speed is 12 and his velocity doubles.
    if (distance / speed <= flightTime || runTime < FORCED_CATCH_LEAST_TIME) return;

    const float neededSpeed = distance / runTime;
    Velocity *= neededSpeed / speed;
    m_planSpeedMultiplier = std::max(neededSpeed / Stats->RunSpeed(), 1.0f) / m_speedScale;
}

int Player::GetMinCatchIndex() const {
    return OffensivePlay && Config().m_enableMinRouteCatchIndex ? OffensivePlay->m_minCatchIndex : 0;
}

bool Player::CanReceiverCatch() const {
    if (HasBall || !HasRole(eRole::Receivers, Role)) return false;
    // The next point must lie beyond the minimum index: with a minimum of 2, he can catch from
    // next point 3 on. Looping routes skip this test.
    if (Route.EndBehaviour() != eRouteEndBehaviour::Loop && Route.NextPointIndex() <= GetMinCatchIndex()) return false;
    return Role == eRole::rb || Time::LevelNow() - m_snapTime >= InGameModeSetup::Current().MinCatchTime;
}

bool Player::WaveForBall() const {
    if ((Plan != ePlan::FollowRoute && Plan != ePlan::FaceTarget) || !IsLookingToCatch || DepthOf(CurrentPos) < 0)
        return false;
    const Game& game = *Game::Instance();
    if (game.PlayState() != ePlayState::Snap) return false;
    if (Config().m_playSettings.m_playTurnStopAnimOnRoute && Route.EndBehaviour() == eRouteEndBehaviour::Stop)
        return false;
    const float space = ClientTweakParams::Instance()->m_waveForBallDistance;
    return std::ranges::none_of(game.OpponentPlayers(), [&](const PlayerHandle& defender) {
        return SqrLength(defender->CurrentPos - CurrentPos) < space * space;
    });
}

float Player::LookingForCatchAngle() const {
    if (!IsLookingToCatch) return 0;
    // Swapping the two directions and negating the axis cancel out, so this is the angle from his
    // facing to the ball about the up axis. The 0 returned above can't be told from a ball dead
    // ahead.
    return SignedAngle(Flat(BallPosition()) - Position(), Forward(), -Axis::Up);
}

void Player::GiveBall(const Handle<Ball>& ball) {
    HasBall = true;
    BallHoldTime = Time::LevelNow();
    ImmediateThink = true;
    DistanceRanWithBall = 0;
    ball->GiveTo(m_ballParent);
    if (m_stopOnGainBall) Velocity = Vector3(0);
    // Raised last, so that listeners find ownership and velocity already settled.
    m_onBallOwnershipChange.Raise(true);
}

void Player::DropBall() {
    if (!HasBall) return;
    RemoveBall();
    m_ball->Drop(DROP_VELOCITY);
}

// Changes the player's side only. The ball itself must be moved on by the caller, as DropBall
// does.
void Player::RemoveBall() {
    HasBall = false;
    m_onBallOwnershipChange.Raise(false);
}

bool Player::ShouldReceiveHandoff(const PlayerHandle& ballCarrier) const {
    if (OffensivePlay->m_tossIndex >= 0) return OffensivePlay->m_tossIndex + 1 < Route.NextPointIndex();
    // The dot product is positive when the two are drawing apart. With the carrier still and the
    // runner moving at 5 along x, it is -5 one unit before him and 5 one unit after, so the
    // handoff waits until he has passed.
    return Config().m_immediateRunningHandoff ||
           glm::dot(Velocity - ballCarrier->Velocity, CurrentPos - ballCarrier->CurrentPos) > 0;
}

void Player::PlaceBallForKicker() {
    ClearPlanState(ePlan::PlaceBallForKicker);
    m_planShouldRun = false;
    m_targetDir = glm::cross(m_playDirection, Axis::Up);
    // Stands him back from the ball along the way he will face, so that it lies in front of him.
    m_targetPos = m_ball->CatchPos - m_targetDir;
}

void Player::KickBall(Vector3 targetPos, float speed) {
    ClearPlanState(ePlan::KickBall);
    m_targetPos = targetPos;
    // Matches the velocity set below: a speed of 4 with a run speed of 8 gives 0.5.
    m_planSpeedMultiplier = speed / Stats->RunSpeed();
    Velocity = Normalized(targetPos - CurrentPos) * speed;
}

void Player::GroundKick() {
    KickStarted = true;
    m_onGroundKick.Raise();
}

void Player::DropKick() {
    KickStarted = true;
    m_onDropKick.Raise();
}

}  // namespace Brim
