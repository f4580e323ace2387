/*
 * Carries out a player's current plan one step at a time and decides when he may choose another.
 * ContinuePlan wraps StepPlan, which picks the step to run by the value of Plan. A step that has
 * reached its goal sets ImmediateThink, and ShouldThink then grants a new choice without waiting
 * for the timers. Code that hands out a plan calls ClearPlanState first and fills in the targets
 * afterwards, since the reset wipes the stored meeting points and the watch target.
 */
#include "game/match/players/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float MIN_ANGLE_FOR_FAKEOUT = 10;
// The share of his velocity that a receiver seems to keep.
constexpr float STOP_FAKEOUT_SPEED = 0.6f;
constexpr float BEND_FAKEOUT_SPEED = 0.5f;
constexpr float WAVE_LOOK_BACK = 20;

constexpr float CELEBRATION_DEPTH_YARDS = 5;
constexpr float CELEBRATION_ENTRY_SPEED = 0.9f;
constexpr float CELEBRATION_FINAL_SPEED = 0.3f;

}  // namespace

// Cover, InterceptGrab and PushAwayFrom keep whatever covering is under way; any other plan ends
// it. PlanTargetPlayer and m_targetPos are not reset, so a plan that reads them must set them
// itself.
void Player::ClearPlanState(ePlan newState) {
    Plan = newState;
    if (Plan != ePlan::Cover && Plan != ePlan::InterceptGrab && Plan != ePlan::PushAwayFrom) StopCovering();
    m_interceptPositions.clear();
    m_planShouldRun = true;
    m_endzoneWalk = false;
    m_planSpeedMultiplier = m_planAccelerationMultiplier = 1;
    m_watchTarget = nullptr;
}

void Player::NoPlan() {
    Plan = ePlan::None;
    Velocity = Vector3(0);
}

void Player::ReceiveSnap() { ClearPlanState(ePlan::ReceiveSnap); }

void Player::ContinuePlan() {
    float lookSide = 0;
    // A step may throw, as StepInterceptPlayer does from at(0) when no meeting point is stored.
    // The error is logged, and the figure still hears that the step has ended, with a look side of
    // 0.
    try {
        WasJumping = IsJumping();
        IsLookingToCatch = IsReadyToCatch();
        lookSide = StepPlan();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("{} {}", GetName(), error.what()), this);
    }
    TellFigure([lookSide](IPlayerFigure& figure) { figure.StepEnded(lookSide); });
}

bool Player::IsReadyToCatch() const {
    switch (Plan) {
        case ePlan::Jump:
        case ePlan::ReceiveSnap:
        case ePlan::Catch:
        case ePlan::Cover:
        // FaceTarget and FaceTargetNoCatch turn him alike in StepPlan and differ only here.
        case ePlan::FaceTarget: return true;
        case ePlan::FollowRoute: return CanReceiverCatch();
        default: return false;
    }
}

float Player::StepPlan() {
    switch (Plan) {
        case ePlan::None:
        case ePlan::ReceiveSnap:
        case ePlan::PlaceBallForKicker:
        case ePlan::TouchdownCelebrationSupport: break;
        case ePlan::Dive:
        case ePlan::StandUp: UpdateDive(); break;
        case ePlan::Jump: UpdateJump(); break;
        case ePlan::FollowRoute: StepFollowRoute(); break;
        case ePlan::Block: StepBlock(); break;
        case ePlan::Catch: StepCatch(); break;
        case ePlan::SackQuarterback: StepSackQuarterback(); break;
        case ePlan::Cover: StepCover(); break;
        case ePlan::HeadForDir: return StepHeadForDir();
        case ePlan::InterceptPlayer: StepInterceptPlayer(); break;
        case ePlan::InterceptGrab: StepInterceptGrab(); break;
        case ePlan::PushAwayFrom: StepPushAwayFrom(); break;
        case ePlan::HoldPosition: StepHoldPosition(); break;
        case ePlan::FaceTarget:
        case ePlan::FaceTargetNoCatch: TurnToFace(Flat(PlanTargetPlayer->CurrentPos - CurrentPos)); break;
        case ePlan::SupportKickReturner: StepSupportKickReturner(); break;
        case ePlan::KickBall: RunTowardsTarget(m_targetPos, m_playDirection); break;
        case ePlan::FakeSack: RunTowardsTarget(m_targetPos); break;
        case ePlan::PlannedCatch: RunTowardsTarget(m_targetPos, m_targetDir); break;
        case ePlan::TouchdownCelebration: StepTouchdownCelebration(); break;
        case ePlan::FaceDir: TurnToFace(m_targetPos - CurrentPos); break;
        case ePlan::GuardZone: StepGuardZone(); break;
        case ePlan::BlockRoute: StepBlockRoute(); break;
        case ePlan::HeadForPos:
            RunWatching(m_targetPos);
            ThinkOnReaching(m_targetPos);
            break;
    }
    return 0;
}

void Player::StepFollowRoute() {
    if (m_movementDisabledCount > 0) return;
    m_jukeDirection = Vector3(0);
    if (Route.HasCompleted()) {
        if (m_lookAtTargetPos) TurnToFace(Flat(m_targetPos - CurrentPos));
        return;
    }
    // Point 0 is the line-up spot, so on the way to point 1 he follows the sprint setting of node
    // 0.
    if (OffensivePlay) m_planShouldRun = OffensivePlay->ShouldSprintForNode(Route.NextPointIndex() - 1);
    const Vector3 arrivalVelocity = Velocity;
    RunTowardsTarget(Route.NextPoint(), RouteLookDirection());
    if (HasReachedRoutePosition()) PassRoutePoint(arrivalVelocity);
}

Vector3 Player::RouteLookDirection() const {
    if (m_lookAtTargetPos) return m_targetPos - CurrentPos;
    if (HasBall && Role == eRole::qb) return m_playDirection;
    const Field& field = *Field::Instance();
    // Mostly back against the attack and slightly infield: on the sideline at positive x,
    // attacking towards +z, this is (-1, 0, -20).
    if (WaveForBall()) return {-CurrentPos.x / field.m_halfWidth, 0, -WAVE_LOOK_BACK * m_playDirection.z};
    return field.CapToBounds(Route.NextPoint(), 0) - CurrentPos;
}

void Player::PassRoutePoint(Vector3 arrivalVelocity) {
    const int blockIndex = OffensivePlay && !HasBall ? OffensivePlay->m_blockIndex : -1;
    // Block node 2 is route point 3. He returns before GoToNextPoint, so the route stays at this
    // point while he blocks. With the ball the index is -1 and he runs on.
    if (blockIndex >= 0 && blockIndex + 1 == Route.NextPointIndex()) {
        IsPlayRouteBlocking = true;
        ImmediateThink = true;
        return;
    }
    if (Route.StopAtNextPoint()) {
        StartFakeOut(arrivalVelocity * STOP_FAKEOUT_SPEED, 0, false);
        ImmediateThink = true;
        m_onReachEndOfRoute.Raise();
    } else if (Route.EndBehaviour() != eRouteEndBehaviour::Stop) {
        const float angle = Route.GetAngleAtNextPos();
        // A 45-degree cut at 8 m/s passes on all 8, a 5-degree bend only 4.
        const bool isCut = std::abs(angle) >= MIN_ANGLE_FOR_FAKEOUT;
        StartFakeOut(isCut ? arrivalVelocity : arrivalVelocity * BEND_FAKEOUT_SPEED, angle, false);
    }
    Route.GoToNextPoint();
}

float Player::StepHeadForDir() {
    if (m_movementDisabledCount > 0) {
        AnnounceMove();
        return 0;
    }
    m_jukeDirection = Vector3(0);
    m_jukeTimer += Time::FixedDeltaTime();
    RunInDirection(m_targetDir, m_targetPos == Vector3(0) ? m_targetDir : m_targetPos - CurrentPos, NO_LIMIT);
    if (!m_watchTarget) return 0;
    // The sideways part of a unit vector in his own space: 0 is straight ahead or behind, 1 and -1
    // are fully to either side.
    return Normalized(GetTransform()->InverseTransformDirection(Flat(m_watchTarget->Position() - CurrentPos))).x;
}

void Player::StepTouchdownCelebration() {
    if (m_celebration == eCelebration::Due) {
        m_celebration = eCelebration::Playing;
        m_onTouchdownCelebration.Raise();
    } else if (m_celebration == eCelebration::RunningIn) {
        const Field& field = *Field::Instance();
        const float depth = std::abs(CurrentPos.z) - field.m_distanceToEndZone;
        // This is 1 on the goal line and 0 five yards in, so the speed multiplier falls from 0.9
        // to 0.3 and is 0.6 halfway. At 0 the state turns to Due, and the next step raises the
        // event.
        const float toGo = InverseLerp(CELEBRATION_DEPTH_YARDS * field.YardsToMetres(), 0, depth);
        m_planSpeedMultiplier = Lerp(CELEBRATION_FINAL_SPEED, CELEBRATION_ENTRY_SPEED, toGo);
        RunInDirection(AttackDirection(), AttackDirection(), NO_LIMIT);
        if (toGo == 0) m_celebration = eCelebration::Due;
    }
}

void Player::RunWatching(Vector3 target) {
    if (m_watchTarget) {
        RunTowardsTarget(target, m_watchTarget->Position() - CurrentPos);
    } else {
        RunTowardsTarget(target);
    }
}

void Player::ThinkOnReaching(Vector3 pos) {
    if (HasReachedPos(pos)) ImmediateThink = true;
}

bool Player::HasReachedPos(Vector3 pos) const {
    const Vector3 remaining = pos - TargetPos();
    // The second test catches a step that carries him past: with pos 0.1 m ahead of CurrentPos and
    // TargetPos 0.15 m ahead, the two products differ in sign. Without it he could overshoot a
    // point and turn back for it.
    return IsZero(remaining) || (glm::dot(pos - CurrentPos, Velocity) > 0 && glm::dot(remaining, Velocity) < 0);
}

bool Player::HasReachedRoutePosition() const {
    return Route.HasReachedNextPoint(CurrentPos, Velocity) || HasReachedPos(Route.NextPoint());
}

// Both timers run down even while he may not think. ImmediateThink overrides the timers but not a
// dive, a jump or holding the ball, and it stays set until a thought is granted, so a request made
// meanwhile is not lost.
bool Player::ShouldThink() {
    const float dt = Time::DeltaTime();
    ThinkTime = MoveTowards(ThinkTime, 0, dt);
    m_playStartThinkTime = MoveTowards(m_playStartThinkTime, 0, dt);
    if (IsDiving() || IsJumping() || HasBall) return false;
    if (!ImmediateThink && (ThinkTime > 0 || m_playStartThinkTime > 0)) return false;
    ImmediateThink = false;
    ThinkTime = 2 * GetReactionTime();
    return true;
}

float Player::GetReactionTime() const {
    const float difficulty = Game::Instance()->m_reactionDifficulty;
    const float slowness = IsPlayerTeam() ? difficulty : -difficulty;
    // With a random value from 0 to 1 and a difficulty of 0.5, the player's team takes 0.5 to 1 of
    // the stat and the other team 0 to 0.5. At 0 both take 0 to 1.
    return Stats->ReactionTime() * Lerp(Clamp01(slowness), Clamp01(1 + slowness), GameRandom::Value());
}

void Player::ReactToMajorGameEvent() { ThinkTime *= 0.25f; }

float Player::GetPlayTime() const {
    const Game& game = *Game::Instance();
    if (game.PlayState() == ePlayState::None || game.PlayState() == ePlayState::Prep) return 0;
    return Time::LevelNow() - game.StateTime();
}

}  // namespace Brim
