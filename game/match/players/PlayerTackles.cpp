/*
 * Decides when a defender dives at the ball carrier, and runs each dive and fall from the first
 * moment to standing again. ConsiderTackle checks that a dive is allowed, looks for a point to aim
 * at and launches it; knock-downs go through the same Dive method with no speed. Dive sets up the
 * shared state, UpdateDive then spends the momentum and the recovery time step by step, and
 * TestForDiveSuccess judges contact against that same momentum. The plan goes from Dive to StandUp
 * to None.
 */
#include "game/match/players/Player.h"

#include "engine/core/Time.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float DIVE_WITH_BALL_RECOVERY_TIME = 1.5f;
constexpr float TACKLE_DIFFICULTY_TO_SPEED = 0.4f;
constexpr int PREDICTION_STEPS = 4;
constexpr float CHASING_REACH_SCALE = 0.9f;

bool IsCarriersDive(eDive dive) { return dive == eDive::DiveWithBall || dive == eDive::CelebrationDive; }

/// The share of a dive's speed that it keeps on average over its first seconds.
float MeanMomentum(float seconds) { return 1 - Clamp01(seconds) / 2; }

}  // namespace

float Player::TackleSpeedMultiplier() {
    return Game::Instance()->m_tackleDifficulty * TACKLE_DIFFICULTY_TO_SPEED +
           Config().m_tackleSettings.m_tackleSpeedMultiplier;
}

bool Player::ConsiderTackle(const PlayerHandle& target) {
    Player& carrier = *target;
    if (!MayDiveAt(carrier)) return false;
    Vector3 seenVelocity;
    const Vector3 seenPos = carrier.GetExpectedPos(this, seenVelocity, 0, MAX_PURSUIT_FAKEOUT_TIME);
    if (DefensivePlay && DefensivePlay->m_stayBehindScrimmage && DepthOf(seenPos) < 0) return false;

    const TackleSettings& tackle = Config().m_tackleSettings;
    std::optional<Vector3> aim = tackle.m_newPredictionCalculation ? PredictTacklePoint(carrier, seenPos, seenVelocity)
                                                                   : LeadTacklePoint(seenPos, seenVelocity);
    if (!aim) return false;

    // Kept on the carrier, so one dive makes MayDiveAt refuse every other chaser until the
    // cooldown has passed.
    carrier.MinIncomingDiveTime = Time::LevelNow() + tackle.m_diveCooldown;
    // An aim on his own spot gives no direction to dive in, so he goes the way he is moving or, if
    // he stands still, the way his team attacks.
    if (IsZero(*aim - CurrentPos)) *aim += IsZero(Velocity) ? AttackDirection() : Velocity;
    DiveTackle(*aim);
    if (tackle.m_immediateUpdate) UpdateDive();
    return true;
}

bool Player::MayDiveAt(const Player& target) const {
    const float now = Time::LevelNow();
    return Game::Instance()->TacklesEnabled && target.HasBall && target.IsPlayerTeam() != IsPlayerTeam() &&
           !target.IsJumping() && !Grab && now - target.BallHoldTime >= Config().m_tackleSettings.m_diveWaitTime &&
           now >= target.MinIncomingDiveTime;
}

std::optional<Vector3> Player::PredictTacklePoint(const Player& target, Vector3 seenPos, Vector3 seenVelocity) {
    const TackleSettings& tackle = Config().m_tackleSettings;
    const float halfWidth = Field::Instance()->m_halfWidth;
    const float diveSpeed = TackleSpeedMultiplier() * Stats->RunSpeed();
    // Momentum falls by 1 a second and TestForDiveSuccess refuses it below the threshold, so a
    // threshold of 0.3 leaves 0.7 s in which a dive can succeed.
    const float liveShare = 1 - tackle.m_diveMomentumSuccessThreshold;
    const float topSpeed = Lerp(target.Stats->ExhaustedSpeed(), target.Stats->RunningPhaseSpeed(), target.Stamina);
    // The mean of the present and the top speed caps how far a carrier who is still accelerating
    // is expected to get.
    const float meanSpeedLimit = (Length(target.Velocity) + topSpeed) / 2;
    float horizon = m_maxTacklePrediction;
    if (target.IsJuking()) horizon = std::max(horizon, target.GetFakeOutStrengthLerp(this, MAX_PURSUIT_FAKEOUT_TIME));

    // Tries five moments from now to the horizon and takes the first at which flight and arms
    // together cover the distance, so he dives for the earliest meeting found.
    for (int step = 0; step <= PREDICTION_STEPS; ++step) {
        const float lookAhead = horizon * static_cast<float>(step) / PREDICTION_STEPS;
        const float time = liveShare * lookAhead;
        Vector3 point =
            seenPos + Normalized(seenVelocity) * std::min(target.DistanceAfter(time), meanSpeedLimit * time);
        point.x = Clamp(point.x, -halfWidth, halfWidth);
        const float flight = time * diveSpeed * MeanMomentum(liveShare * Clamp01(lookAhead));
        const float arms = tackle.m_overlapDist *
                           Lerp(tackle.m_maxPredictionRadiusScale, tackle.m_minPredictionRadiusScale, lookAhead);
        if (Distance(CurrentPos, point) < flight + arms) return point;
    }
    return std::nullopt;
}

std::optional<Vector3> Player::LeadTacklePoint(Vector3 seenPos, Vector3 seenVelocity) const {
    const TackleSettings& tackle = Config().m_tackleSettings;
    const float escapeSpeed = glm::dot(seenVelocity, Normalized(seenPos - CurrentPos));
    float reach = TackleSpeedMultiplier() * tackle.m_diveDistance;
    if (escapeSpeed > 0) {
        const float diveSpeed = TackleSpeedMultiplier() * Stats->RunSpeed();
        if (escapeSpeed > diveSpeed) return std::nullopt;
        // The dive gains on the carrier until it has slowed to his speed. At a dive speed of 10
        // and an escape speed of 6 that takes 0.4 s, if the threshold allows it; the mean momentum
        // is 0.8, so he gains 0.4 * (8 - 6) = 0.8 m.
        const float time = std::min(1 - escapeSpeed / diveSpeed, tackle.m_diveMomentumSuccessThreshold);
        reach = (tackle.m_overlapDist + time * (diveSpeed * MeanMomentum(time) - escapeSpeed)) * CHASING_REACH_SCALE;
    }
    if (Distance(CurrentPos, seenPos) > reach) return std::nullopt;
    return seenPos + seenVelocity * tackle.m_diveLeadTime;
}

void Player::DiveTackle(Vector3 targetPos) {
    Dive(Normalized(targetPos - CurrentPos), TackleSpeedMultiplier() * Stats->RunSpeed(), eDive::Tackle,
         eSpecialPlayerType::None);
}

bool Player::TestForDiveSuccess(const PlayerHandle& target, float range) {
    const PlayerSwitches& switches = PlayerSwitches::Get();
    const bool disabled =
        target->IsPlayerTeam() ? switches.g_disableFriendlyTackles : switches.g_disableOpponentTackles;
    // m_diveTested closes a dive to further tests. Dive sets it at once for kinds other than
    // Tackle, and here lost momentum or a hit sets it; a miss leaves it open for the next call.
    if (disabled || m_diveTested) return false;
    if (m_diveMomentum < Config().m_tackleSettings.m_diveMomentumSuccessThreshold) {
        m_diveTested = true;
        return false;
    }

    Vector3 point;
    float radius = 0;
    target->GetTackleTarget(range / 2, point, radius);
    m_diveTested = Distance(TargetPos(), point) <= range / 2 + radius && target->CanBeTackledFrom(CurrentPos);
    return m_diveTested;
}

bool Player::CanBeTackledFrom(Vector3 pos) const {
    if (Plan == ePlan::StandUp) return DiveType != eDive::Tackled;
    if (Plan != ePlan::Dive || DiveType == eDive::BlockedDive) return true;
    if (!IsCarriersDive(DiveType)) return false;
    // A carrier's own dive can be stopped from the front or the side at any time, but from behind
    // only when half its momentum is gone, half a second in.
    return m_diveMomentum <= 0.5f || glm::dot(CurrentPos - pos, DiveDirection) <= 0;
}

void Player::GetTackleTarget(float tackleRadius, Vector3& position, float& adjustedRadius) const {
    const float exposure =
        Clamp01(Config().m_tackleSettings.m_jukeTackleOffset.Evaluate(Time::LevelNow() - m_jukeStartTime));
    // With an exposure of 0.25 and a tackle radius of 1, the target lies 0.75 along the juke with
    // a radius of 0.25. At 1 the juke no longer protects him.
    position = TargetPos() + m_jukeDirection * (1 - exposure) * tackleRadius;
    adjustedRadius = exposure * tackleRadius;
}

void Player::KnockedDown(Vector3 dir, eDive diveType, const PlayerHandle& sourcePlayer) {
    // Set before Dive raises its event, so that listeners find the source in place. The speed of 0
    // makes him fall where he stands.
    KnockedDownSource = sourcePlayer;
    Dive(dir, 0, diveType, KnockedDownSource ? KnockedDownSource->SpecialPlayerType() : eSpecialPlayerType::None);
    const bool pushed = diveType == eDive::Shockwave || diveType == eDive::PassRush || diveType == eDive::PowerMove;
    if (pushed && KnockedDownSource) KnockedDownSource->m_onPushOtherPlayer.Raise();
}

bool Player::IsKnockedDown() const {
    return IsDiving() && !IsCarriersDive(DiveType) && DiveType != eDive::Tackle && DiveType != eDive::DiveCatch &&
           DiveType != eDive::DiveCatchFumble;
}

void Player::Dive(Vector3 dir, float speed, eDive diveType, eSpecialPlayerType sourcePlayerSpecialType) {
    if (Grab) BreakGrab(true);
    Velocity = Vector3(0);
    DiveStartPos = CurrentPos;
    if (HasBall) BallDiveStartPos = BallPosition();

    // FallsBackwards reads this, so it must be set before he is turned.
    DiveType = diveType;
    DiveTime = Time::LevelNow();
    DiveDirection = Normalized(dir);
    // Momentum averages one half over its full second, so at 10 m/s he comes to rest 5 m away.
    DiveGroundPos = CurrentPos + DiveDirection * speed * MeanMomentum(1);
    m_diveMomentum = 1;
    m_diveSpeed = speed;
    m_diveTested = diveType != eDive::Tackle;
    RecoveryTime = Stats->RecoveryTime();
    if (diveType == eDive::DiveWithBall) RecoveryTime = DIVE_WITH_BALL_RECOVERY_TIME;
    if (diveType == eDive::CelebrationDive) RecoveryTime = 0;

    FaceAtOnce(FallsBackwards(dir) ? -dir : dir);
    Plan = ePlan::Dive;
    m_onDive.Raise(speed, dir, diveType, sourcePlayerSpecialType);
}

bool Player::FallsBackwards(Vector3 dir) const {
    switch (DiveType) {
        case eDive::Tackled:
        case eDive::PassRush:
        case eDive::BlockedDive: return glm::dot(dir, Forward()) < 0;
        case eDive::GrappleFail:
        case eDive::Shockwave:
        case eDive::PowerMove: return true;
        default: return false;
    }
}

void Player::UpdateDive() {
    const float dt = Time::DeltaTime();
    if (!IsDiveComplete()) {
        MoveDelta += DiveDirection * m_diveMomentum * m_diveSpeed * dt;
        m_diveMomentum = MoveTowards(m_diveMomentum, 0, dt);
        // Recovery starts to count on the next step, when he is already in StandUp.
        if (IsDiveComplete()) Plan = ePlan::StandUp;
        return;
    }
    RecoveryTime = MoveTowards(RecoveryTime, 0, dt);
    if (RecoveryTime > 0) return;
    Plan = ePlan::None;
    DiveDirection = Vector3(0);
    // He is left without a plan, so he must not wait for his think timers to get one.
    ImmediateThink = true;
}

}  // namespace Brim
