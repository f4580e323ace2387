/*
 * Works out where a defender runs when he covers a receiver, plays deep or guards a zone.
 * CoverPlayers, CoverDownField and GuardZone set up a plan, and StepCover and StepGuardZone carry
 * it out by handing a spot to RunTowardsTarget. In man and zone coverage the receiver supplies
 * that spot through GetPassCoverPosition, based on where this defender believes him to be, so
 * fake-outs lead the defender astray. Covering and CoveredBy are two ends of one link and change
 * together. Zone coverage needs the assignment given to CoverPlayers before StepCover runs.
 */
#include "game/match/players/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/CoverAssignment.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float COVER_LOOKAHEAD = 0.25f;
constexpr float COVER_DISTANCE = 2;
constexpr float COVER_SWING = 60;  // Degrees either side of the line from the passer.
constexpr float COVER_BOUNDS_MARGIN = 1;
constexpr float CLOSE_COVER = 3;
constexpr float ON_THE_SPOT = 0.01f;
constexpr float TIME_TO_COVER_OFFSET = 3;
// Metres beyond the line between which a marker goes from keeping his depth to following his man.
constexpr float KEEP_DEPTH_AT = -10;
constexpr float FOLLOW_DEPTH_AT = 1;
constexpr float SWITCH_DISTANCE_RATIO = 1.5f;
constexpr float GUARD_ZONE_INSET = 2;
constexpr float MIN_ZONE_RADIUS = 0.1f;

/// Positive when `b` lies to the left of `a`.
float Side(Vector3 a, Vector3 b) { return a.x * b.z - a.z * b.x; }

/// Of those that pass the test; the first wins a tie.
template <class Test>
PlayerHandle Nearest(const PlayerList& players, Vector3 pos, Test passes) {
    const PlayerHandle* nearest = nullptr;
    float least = Player::NO_LIMIT;
    for (const PlayerHandle& player : players) {
        const float distance = SqrLength((*player).CurrentPos - pos);
        if (distance >= least || !passes(player)) continue;
        least = distance;
        nearest = &player;
    }
    return nearest ? *nearest : nullptr;
}

PlayerHandle Nearest(const PlayerList& players, Vector3 pos) {
    return Nearest(players, pos, [](const PlayerHandle&) { return true; });
}

}  // namespace

void Player::SetPlayStrategy(ePlayStrategy strategy, const PlayerHandle& target) {
    PlayStrategy = strategy;
    PrimaryTarget = target;
}

void Player::ClearPlayStrategy() { SetPlayStrategy(DefensivePlay->m_strategy, nullptr); }

void Player::SetCoverTarget(const PlayerHandle& target) {
    if (Covering == target) return;
    // The old link must go while Covering still names the old man, because StopCovering finds the
    // CoveredBy list through it.
    StopCovering();
    Covering = target;
    if (Covering) Covering->CoveredBy.emplace_back(this);
}

void Player::StopCovering() {
    if (Covering) std::erase(Covering->CoveredBy, PlayerHandle(this));
    Covering = nullptr;
}

// Gives a defender without a man the nearest receiver, and later moves him just when his man is
// shared. He takes the first uncovered receiver in list order, not the nearest: with his man 4 m
// away the range is 6 m, so one at 5.9 m will do.
void Player::EvaluateCoverTarget(const PlayerList& receivers) {
    if (!Covering) {
        SetCoverTarget(Nearest(receivers, CurrentPos));
    } else if (Covering->CoveredBy.size() > 1) {
        const float range = Distance(Covering->CurrentPos, CurrentPos) * SWITCH_DISTANCE_RATIO;
        const auto open = std::ranges::find_if(receivers, [&](const PlayerHandle& receiver) {
            return receiver->CoveredBy.empty() && Distance(receiver->CurrentPos, CurrentPos) < range;
        });
        if (open != receivers.end()) SetCoverTarget(*open);
    }
}

void Player::CoverPlayer() { CoverPlayers(nullptr); }

void Player::CoverPlayers(const Ref<CoverAssignment>& zoneAssignment) {
    ClearPlanState(ePlan::Cover);
    m_zoneAssignment = zoneAssignment;
}

void Player::CoverDownField(const PlayerList& receivers) {
    ClearPlanState(ePlan::Cover);
    float depth = DepthOf(StartPos());
    for (const PlayerHandle& receiver : receivers) {
        const Vector3 seen = receiver->GetExpectedPos(this);
        if (seen.x * CurrentPos.x < 0) continue;
        m_interceptPositions.push_back(GetInterceptPoint(seen, m_playDirection));
        // Adding the run speed, the ground covered in one second, puts the depth beyond each
        // point, which keeps the divisor in the weights above zero.
        depth = std::max(depth, DepthOf(m_interceptPositions.back()) + receiver->Stats->RunSpeed());
    }

    // The deepest threats pull hardest.
    Vector3 sum(0);
    float weights = 0;
    for (const Vector3& point : m_interceptPositions) {
        // With a final depth of 24, points at depths 16 and 10 weigh 1/8 and 1/14, so the deeper
        // one counts 1.75 times as much.
        const float weight = 1 / (depth - DepthOf(point));
        sum += point * weight;
        weights += weight;
    }
    m_targetPos = weights > 0 ? sum / weights : CurrentPos;
    m_targetPos.z = m_scrimmage.z + depth * m_playDirection.z;
}

void Player::StepCover() {
    PlayerHandle receiver = PrimaryTarget;
    if (PlayStrategy == ePlayStrategy::ZoneCoverage) {
        receiver = AimAtZoneReceiver();
        if (!receiver) {
            Log::Error(GetName() + " is on zone coverage and has no one to cover", this);
            return;
        }
    } else if (PlayStrategy == ePlayStrategy::ManCoverage) {
        AimAtMan();
    }
    if (receiver) UpdateCoverSpeed(receiver);

    const float distance = Distance(CurrentPos, m_targetPos);
    if (distance > CLOSE_COVER) {
        RunTowardsTarget(m_targetPos);
        return;
    }
    RunTowardsTarget(m_targetPos, BallPosition() - CurrentPos);
    if (distance < ON_THE_SPOT) ThinkTime = std::min(ThinkTime, SETTLED_THINK_TIME);
}

PlayerHandle Player::AimAtZoneReceiver() {
    const CoverSettings& cover = Config().m_coverSettings;
    const float time = Time::LevelNow() - m_snapTime;
    m_targetPos = Vector3(0);
    PlayerHandle receiver = ChooseZoneReceiver(Lerp(ZonePos(), CurrentPos, cover.m_timeToSourcePosLerp.Evaluate(time)));
    if (!receiver) return nullptr;

    PlayerHandle& focus = m_zoneAssignment->m_focusReceiverForDefender[this];
    if (focus != receiver) {
        focus = receiver;
        // A new focus starts unfooled; otherwise the defender could be misled by a fake-out begun
        // before he took the man.
        receiver->ClearFakeout(this);
    }
    AimAtReceiver(*receiver);
    m_targetPos =
        CapPointToZone(m_targetPos, 0, DefensivePlay->m_stayInZone ? 1 : cover.m_timeToZoneSize.Evaluate(time));
    return receiver;
}

// Tries three rules in turn, each by distance from the source: receivers assigned to him alone,
// then those whom no other defender has as his focus, then anyone. The lookups use at(), so he and
// his candidates need entries in the assignment.
PlayerHandle Player::ChooseZoneReceiver(Vector3 source) {
    const CoverAssignment& assignment = *m_zoneAssignment;
    const PlayerList& candidates = assignment.m_receiversForDefender.at(this);
    const auto isHisAlone = [&](const PlayerHandle& receiver) {
        return assignment.m_defendersForReceiver.at(receiver).size() == 1;
    };
    const auto isFree = [&](const PlayerHandle& receiver) {
        bool free = true;
        for (const auto& [defender, focus] : assignment.m_focusReceiverForDefender) {
            if (focus != receiver) continue;
            // His own focus counts as free even if another defender shares it, so sharing alone
            // does not make him drop the man.
            if (defender == this) return true;
            free = false;
        }
        return free;
    };
    if (PlayerHandle receiver = Nearest(candidates, source, isHisAlone)) return receiver;
    if (PlayerHandle receiver = Nearest(candidates, source, isFree)) return receiver;
    return Nearest(candidates, source);
}

void Player::AimAtMan() {
    AimAtReceiver(*PrimaryTarget);
    // Depth alone is blended; sideways he follows in full. At play time 1.5 the time term is 0.5,
    // and for a spot on the line the depth term is 10/11. The larger wins, so either an early
    // moment or a deep spot is enough to make him follow.
    const float following = std::max(InverseLerp(KEEP_DEPTH_AT, FOLLOW_DEPTH_AT, DepthOf(m_targetPos)),
                                     InverseLerp(TIME_TO_COVER_OFFSET, 0, GetPlayTime()));
    m_targetPos.z = Lerp(StartPos().z, m_targetPos.z, following);
}

void Player::AimAtReceiver(Player& receiver) {
    m_targetPos = receiver.GetPassCoverPosition(this, COVER_LOOKAHEAD);
    if (!receiver.CoverDifficulty) return;
    m_planSpeedMultiplier = receiver.CoverDifficulty->m_speedMultiplier;
    m_planAccelerationMultiplier = receiver.CoverDifficulty->m_accelerationMultiplier;
}

void Player::UpdateCoverSpeed(const PlayerHandle& receiver) {
    const bool isClose = Distance(receiver->CurrentPos, CurrentPos) < CLOSE_COVER;
    if (m_coverSpeedTime < 0 && isClose && receiver->CanReceiverCatch()) {
        // Once a play. A defender who wins the duel is slowed until now, which is to say not at all; the time is
        // never negative, which would mean that he has yet to roll.
        const InGameModeSetup& setup = InGameModeSetup::Current();
        const float roll = DoBiasedStatComparisonRoll(receiver, eStat::ManCoverage, eStat::BcSkillMoveAtt);
        // With no forced effect, a roll of -0.4 slows him for 40% of MaxCoverSpeedTime, and a roll
        // of zero or more gives no time at all.
        m_coverSpeedTime = Time::LevelNow() + Clamp01(m_forcedFakeOutEffect - roll) * setup.MaxCoverSpeedTime();
        m_coverSpeedScale = setup.RandomCoverSpeedScale();
    }
    if (m_coverSpeedTime >= 0 && Time::LevelNow() >= m_coverSpeedTime) m_coverSpeedScale = 1;
}

// Called on the receiver, with his marker as the viewer. The spot lies short of him on the line
// from the passer, swung to one side: with the passer at z 0, the receiver at z 20, distance 2 and
// no swing, it is z 18.
Vector3 Player::GetPassCoverPosition(const PlayerHandle& viewer, float lookAheadTime) {
    const Vector3 expected = GetExpectedPos(viewer, CoverDifficulty ? CoverDifficulty->m_lookahead : lookAheadTime);
    const Vector3 seen = Field::Instance()->CapToBounds(expected, COVER_BOUNDS_MARGIN);
    const Player* holder = Game::Instance()->BallHolder().Get();
    const Vector3 passer = holder ? holder->CurrentPos : BallPosition();
    const Vector3 passLine = Normalized(Flat(seen - passer));

    // A bias of 0.5 means no swing. PlayRandom 0.5 with a heat exponent of 1 gives that, while an
    // exponent of 2 gives 0.25 and so a swing of 30 degrees, whose side RouteSide then settles.
    const float bias =
        CoverDifficulty ? CoverDifficulty->m_direction
                        : std::pow(viewer->PlayRandom, Config().m_heatSettings.m_heatToCoverBias.Evaluate(Stats->Heat));
    const float angle = Lerp(-COVER_SWING, COVER_SWING, bias) * Sign(RouteSide(passer, passLine));
    const float distance = CoverDifficulty ? CoverDifficulty->m_distance : COVER_DISTANCE;
    return KeptBeyondLine(seen - AngleAxis(angle, Axis::Up) * passLine * distance, 0);
}

// The sign tells to which side of the pass line the receiver breaks. If he runs almost along the
// line the play direction decides, and a stop route uses the same two directions swapped, which
// flips the sign.
float Player::RouteSide(Vector3 passer, Vector3 passLine) const {
    if (OffensivePlay && OffensivePlay->ReceiverRouteType == eReceiverRoute::Stop)
        return Side(m_playDirection, passLine);
    const float side = Side(passLine, PredictPos(1, false) - passer);
    return std::abs(side) < 1e-5f ? Side(passLine, m_playDirection) : side;
}

void Player::GuardZone(const PlayerHandle& target) {
    ClearPlanState(ePlan::GuardZone);
    PlanTargetPlayer = target;
}

// The zone is shrunk for running but not for the tackle test, so he waits inside the edge yet can
// still tackle a man on its outer part.
void Player::StepGuardZone() {
    const Vector3 target = PlanTargetPlayer->CurrentPos;
    RunTowardsTarget(CapPointToZone(target, GUARD_ZONE_INSET, 1), target - CurrentPos);
    if (IsPointInZone(target)) ConsiderTackle(PlanTargetPlayer);
}

// Treats the zone as an ellipse with m_zoneWidth and m_zoneHeight as half-axes. Dividing by the
// radii makes it a unit circle, so a length below 1 is inside: with a width of 6, a point 12 to
// the side has offset 2 and comes back at 6. A scale of zero returns early because it would divide
// by zero.
Vector3 Player::CapPointToZone(Vector3 pos, float reduction, float scale) const {
    const Vector3 centre = GetZoneCentre();
    if (scale <= 0) return centre;
    const float width = std::max(DefensivePlay->m_zoneWidth - reduction, MIN_ZONE_RADIUS) * scale;
    const float length = std::max(DefensivePlay->m_zoneHeight - reduction, MIN_ZONE_RADIUS) * scale;
    const Vector3 radii(width, width, length);
    const Vector3 offset = (pos - centre) / radii;

    const bool deepBehindSafety =
        HasRole(eRole::fs | eRole::ss, Role) && std::abs(offset.x) < 1 && offset.z * m_playDirection.z >= 0;
    return SqrLength(offset) < 1 || deepBehindSafety ? pos : centre + Normalized(offset) * radii;
}

// Capping leaves a point inside the zone where it is, so an unmoved point is inside. The deep
// exception for safeties carries over.
bool Player::IsPointInZone(Vector3 pos) const { return IsZero(CapPointToZone(pos, 0, 1) - pos); }

}  // namespace Brim
