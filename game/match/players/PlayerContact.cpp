/*
 * Settles physical contact between players: stat rolls decide the duels, blocking plans bring a
 * blocker to his man, and a grab ties the two together. The Block, BlockRoute and HoldPosition
 * plans store their targets once, and their step methods then steer and name a GrabTarget.
 * StartGrab links both players and sets timer and speed from a roll, using the m_grabPlan that the
 * blocking plan left behind. While the grab lasts StepPushAwayFrom moves the blocker, and
 * BreakGrab can release both sides.
 */
#include "game/match/players/Player.h"

#include "engine/core/Time.h"
#include "framework/core/utils/MathUtils.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;
using KW::MathUtils::GetClosestPointOnLineSegment;

namespace {

constexpr float MAX_RUNNING_PLAY_PUSH_DISTANCE = 4;
constexpr float RUNNER_LOOKAHEAD = 0.2f;  // Seconds.
constexpr float IN_POSITION_TIME = 0.1f;  // A blocker is on his spot when he is this many seconds from it.
constexpr float TRIP_DISTANCE = 1.5f;     // A blocker this near his own passer falls over him.
constexpr float FAKE_SACK_STANDOFF = 0.5f;

}  // namespace

// Unlike BreakGrab this raises no event and doesn't touch the partner, so each player of a pair
// needs his own reset.
void Player::ResetContact() {
    Grab = GrabTarget = KnockedDownSource = nullptr;
    m_grabPlan = eGrabPlan::Retreat;
    m_diveMomentum = 0;
    m_diveTested = false;
    DiveDirection = Vector3(0);
}

float Player::DoStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat,
                                   float randomValue) const {
    const PlayerStats& mine = *Stats;
    const float gap = mine[stat] - (*other->Stats)[otherPlayerStat];
    // The test for 0 keeps equal stats from dividing 0 by 0 should the range be 0.
    const float edge = gap == 0 ? 0 : Clamp(gap / mine.StatComparisonRange, -1, 1);
    // Above 0 means a win. Squaring the edge but keeping its sign makes small gaps count for
    // little: a gap of 5 in a range of 10 gives 0.5, then 0.625 before the offset, and a random
    // value of 0.5 leaves 0.125.
    return mine.GetOffset(stat) + 0.5f + 0.5f * edge * std::abs(edge) - randomValue;
}

float Player::DoStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat) const {
    return DoStatComparisonRoll(other, stat, otherPlayerStat, GameRandom::Value());
}

float Player::DoStatComparisonRoll(const PlayerHandle& other, eStat stat, float randomValue) const {
    return DoStatComparisonRoll(other, stat, stat, randomValue);
}

float Player::DoStatComparisonRoll(const PlayerHandle& other, eStat stat) const {
    return DoStatComparisonRoll(other, stat, stat);
}

float Player::DoBiasedStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat) const {
    // A lower value is better, as it is subtracted in the roll. A difficulty of 0.5 gives a bias
    // of 0.75, so the player's team rolls against 0.25 and the others against 0.75.
    const float bias = (InGameModeSetup::Current().RandomBiasedDifficulty() + 1) / 2;
    return DoStatComparisonRoll(other, stat, otherPlayerStat, IsPlayerTeam() ? 1 - bias : bias);
}

float Player::DoCatchTestRoll(const PlayerHandle& opponent, eStat stat) const {
    // A defender without a defensive play counts as man coverage.
    const bool isZone = opponent->DefensivePlay && opponent->DefensivePlay->m_strategy == ePlayStrategy::ZoneCoverage;
    return DoStatComparisonRoll(opponent, stat, isZone ? eStat::ZoneCatchInterference : eStat::ManCatchInterference);
}

void Player::StartGrab(const PlayerHandle& target, bool triggerPlayer) { StartGrab(target, triggerPlayer, m_grabPlan); }

void Player::StartGrab(const PlayerHandle& target, bool triggerPlayer, eGrabPlan grabPlan) {
    // Must come before anything is linked: if the target rushes past, the grabber is knocked down
    // and no grab may be left behind.
    if (triggerPlayer && target->TestForPassRush(this)) return;
    Grab = target;
    m_onGrabChange.Raise(true);
    ImmediateThink = true;

    // Maps a roll from -1 to 1 onto 0 to 1 for the curves; an even 0 becomes 0.5. The offset can
    // push it outside, hence the clamp.
    float roll = Clamp01((DoStatComparisonRoll(Grab, eStat::Grapple) + 1) / 2);
    if (grabPlan == eGrabPlan::Retreat) {
        const float bias = InGameModeSetup::Current().RetreatRollBias();
        // In a retreat the bias helps the player who began the grab and hurts the one he holds.
        roll = Clamp01(triggerPlayer ? roll + bias : roll - bias);
    }

    const GrappleSettings& grapple = Config().m_grappleSettings;
    if (triggerPlayer) {
        // Passing false ends the recursion after one call. The held player makes his own roll but
        // under the grabber's plan.
        Grab->StartGrab(this, false, m_grabPlan);
        const bool pushes = m_grabPlan == eGrabPlan::Push;
        m_grabTimer = (pushes ? grapple.m_statRollToRunningPlayDuration : grapple.m_statRollToDuration).Evaluate(roll);
        m_grabRunSpeed = pushes ? grapple.m_statRollToPushSpeed.Evaluate(roll) : 1;
    } else {
        // The length of the grab is left to the timer of the player who triggered it.
        m_grabTimer = NO_LIMIT;
        m_grabRunSpeed = grabPlan == eGrabPlan::Retreat ? grapple.m_statRollToRetreatSpeed.Evaluate(roll) : 0;
    }
}

bool Player::TestForPassRush(const PlayerHandle& grabber) {
    // The exchange uses up the chance whatever the outcome, so a failed rush isn't tried again
    // until the flag is set anew.
    if (!std::exchange(m_passRushAvailable, false) || !Config().m_passRushEnabled) return false;
    const bool overpowers = DoStatComparisonRoll(grabber, eStat::PowerRushAtt, eStat::PowerRushDef) > 0;
    // Skill is rolled only after power has failed. The fall direction below shows which one won.
    if (!overpowers && DoStatComparisonRoll(grabber, eStat::SkillRushAtt, eStat::SkillRushDef) <= 0) return false;
    grabber->KnockedDown(overpowers ? Forward() : -Forward(), eDive::PassRush, this);
    return true;
}

void Player::BreakGrab(bool triggerPlayer) {
    // The partner has to be told while Grab still points to him. The false keeps him from calling
    // back.
    if (triggerPlayer && Grab) Grab->BreakGrab(false);
    Grab = nullptr;
    ImmediateThink = true;
    m_onGrabChange.Raise(false);
}

void Player::UpdateGrab() { m_grabTimer -= Time::DeltaTime(); }

bool Player::CanRepelPlayers() const {
    return !IsDiving() && Role != eRole::h && Plan != ePlan::TouchdownCelebrationSupport;
}

void Player::Block(const PlayerHandle& target, Vector3 protectPos, bool chaseTarget, eGrabPlan grabPlan) {
    ClearPlanState(ePlan::Block);
    PlanTargetPlayer = target;
    m_targetPos = Flat(protectPos);
    m_chaseTarget = chaseTarget;
    m_grabPlan = grabPlan;
}

void Player::StepBlock() {
    // Someone already holds the rusher, so this blocker looks for something else to do.
    if (PlanTargetPlayer->Grab) {
        ImmediateThink = true;
        return;
    }
    GrabTarget = PlanTargetPlayer;
    const Vector3 rusher = PlanTargetPlayer->CurrentPos;
    // Under the new kickoff rules the line begins one unit in front of the rusher, which keeps the
    // spot off his body.
    const Vector3 lineStart = Config().m_newKickoffRules ? MoveTowards(rusher, m_targetPos, 1) : rusher;
    // The nearest point between the rusher and the protected position puts the blocker in the way
    // with the least running.
    const Vector3 spot = GetClosestPointOnLineSegment(lineStart, m_targetPos, CurrentPos);
    if (Distance(CurrentPos, spot) >= Stats->RunSpeed() * IN_POSITION_TIME) {
        RunTowardsTarget(spot);
    } else {
        RunTowardsTarget(m_chaseTarget ? rusher : spot, rusher - CurrentPos);
    }
    m_interceptPositions.assign(1, spot);
}

// The target here is the runner to be protected. The defender to be blocked is PrimaryTarget,
// which StepBlockRoute reads.
void Player::BlockRoute(const PlayerHandle& target) {
    ClearPlanState(ePlan::BlockRoute);
    PlanTargetPlayer = target;
    m_grabPlan = eGrabPlan::Push;
}

void Player::StepBlockRoute() {
    if (!PrimaryTarget || PrimaryTarget->IsDiving()) {
        PrimaryTarget = nullptr;
        ImmediateThink = true;
        return;
    }
    GrabTarget = PrimaryTarget;
    const Player& defender = *PrimaryTarget;
    const Vector3 spot = RouteBlockPoint(PlanTargetPlayer->PredictPos(RUNNER_LOOKAHEAD, true), defender);
    // Runs from 0 at a tenth of a second away to 1 on the spot, shifting his aim from the spot to
    // the defender. With a run speed of 8 and 0.4 to go it is 0.5, so he aims halfway between
    // them.
    const float closeness = InverseLerp(Stats->RunSpeed() * IN_POSITION_TIME, 0, Distance(CurrentPos, spot));
    RunTowardsTarget(Lerp(spot, defender.CurrentPos, closeness));
    m_interceptPositions.assign(1, spot);
}

Vector3 Player::RouteBlockPoint(Vector3 runner, const Player& defender) const {
    const float gap = Game::Instance()->PlayerOverlapResolver().m_overlapDist;
    // Any closer and the lane below, shortened by one gap at each end, would have no length left.
    if (Distance(runner, defender.CurrentPos) <= 2 * gap) return (runner + defender.CurrentPos) / 2.0f;

    const Vector3 laneEnd = MoveTowards(runner, defender.CurrentPos, gap);
    // With a gap of 1 and the two men 10 apart, the lane is 8 long and stops one gap short of
    // each.
    const Vector3 laneStart = MoveTowards(defender.CurrentPos, laneEnd, gap);
    const float distanceToLane = Distance(CurrentPos, GetClosestPointOnLineSegment(laneStart, laneEnd, CurrentPos));
    const float timeToLane = Stats->GetTimeAfterDistance(Length(Velocity), distanceToLane, m_isRunnerPhase);
    // By the time the blocker gets there the defender has covered part of the lane, so only the
    // rest is worth aiming for. If he would be through already, the lane's end is the last place
    // to meet him.
    const Vector3 defenderByThen = MoveTowards(laneStart, laneEnd, defender.DistanceAfter(timeToLane));
    return defenderByThen == laneEnd ? laneEnd : GetClosestPointOnLineSegment(defenderByThen, laneEnd, CurrentPos);
}

void Player::HoldPosition(const PlayerHandle& grabTarget) {
    ClearPlanState(ePlan::HoldPosition);
    m_targetPos = StartPos();
    PlanTargetPlayer = grabTarget;
}

void Player::StepHoldPosition() {
    GrabTarget = PlanTargetPlayer;
    RunTowardsTarget(StartPos(), m_playDirection);
    if (IsZero(MoveDelta)) TurnToFace(m_playDirection);
    // Can shorten the wait before his next decision but not lengthen it.
    ThinkTime = std::min(ThinkTime, SETTLED_THINK_TIME);
}

void Player::HeadAwayFrom(Vector3 target, const PlayerHandle& protectee) {
    ClearPlanState(ePlan::PushAwayFrom);
    PlanTargetPlayer = protectee;
    m_targetPos = Flat(target);
}

void Player::StepPushAwayFrom() {
    if (!Grab) {
        ImmediateThink = true;
        return;
    }
    const Player* protectee = PlanTargetPlayer.Get();
    // Checked before any movement, since a fall ends the step.
    if (protectee && TripsOver(*protectee)) {
        KnockedDown(-Forward(), eDive::GrappleFail, nullptr);
        return;
    }

    const Vector3 held = Grab->CurrentPos;
    if (m_grabPlan == eGrabPlan::Push || m_grabPlan == eGrabPlan::HoldAndCover) {
        // Follows the protected player as he moves; without one, the position given to
        // HeadAwayFrom stays in force.
        if (protectee) m_targetPos = protectee->PredictPos(RUNNER_LOOKAHEAD, true);
        MoveToPosition(GetClosestPointOnLineSegment(held, m_targetPos, CurrentPos), Stats->RunSpeed() / 2);
    }
    if (m_grabPlan == eGrabPlan::Push) {
        const bool hasRoute = protectee && PlayManager::HasRoute(protectee->Role);
        const Vector3 path = hasRoute ? protectee->GetClosestPointOnRoute(held) : m_targetPos;
        // The aim lies 4 units from the path on the held player's own side. If he is 1 unit off
        // it, he is driven towards a point 3 units further out; from 4 units on the push stops.
        if (Distance(path, held) < MAX_RUNNING_PLAY_PUSH_DISTANCE)
            RunTowardsTarget(path + Normalized(held - path) * MAX_RUNNING_PLAY_PUSH_DISTANCE);
    }
    TurnToFace(Flat(held - CurrentPos));
}

bool Player::TripsOver(const Player& protectee) const {
    const bool runsPast = protectee.Role == eRole::rb || (protectee.Role == eRole::kr && Config().m_newKickoffRules);
    return protectee.HasBall && !runsPast && Distance(protectee.CurrentPos, CurrentPos) < TRIP_DISTANCE;
}

void Player::FakeSack(const PlayerHandle& target) {
    ClearPlanState(ePlan::FakeSack);
    // Uses the target's starting position, so the spot doesn't shift when the target moves.
    m_targetPos = target->StartPos() + m_playDirection * FAKE_SACK_STANDOFF;
}

void Player::AbortBlocking() {
    IsPlayRouteBlocking = false;
    Route.GoToNextPoint();
}

}  // namespace Brim
