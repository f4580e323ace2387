/*
 * Turns the positions and velocities of one moment into the bot's decisions, and keeps nothing
 * between calls. For a pass, it predicts where ball and receiver meet, drops the throws that are
 * too short, too long or need a turn, and weighs the room there against the ground gained. For a
 * run, it tries straight lines in steps of time until a defender or the sideline stops them.
 * Defenders are taken to keep their present velocity, at least at first. Choosing a pass or a
 * heading needs a ball holder, who is not checked for.
 */
#include "game/harness/FieldSense.h"

#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim::FieldSense {

using namespace Engine;

namespace {

// Metres.
constexpr float kWideOpen = 5;
// Measured along the attack, so a long throw straight to the side is still too short.
constexpr float kShortestPass = 3;
constexpr float kTackleReach = 1.2f;
constexpr float kSidelineMargin = 1;

/// The separation that is worth giving up for a metre gained.
constexpr float kWorthOfDepth = 0.08f;

/// A receiver can wait for a ball, but not catch up with one.
constexpr float kLeadShare = 0.85f;
/// Degrees. One who has still to make his break would not look for the ball.
constexpr float kSharpestTurn = 45;

// Seconds.
constexpr float kLookAhead = 2.5f;
constexpr float kLookAheadStep = 0.125f;
// For this long a defender keeps his present velocity before he can turn towards the runner.
constexpr float kDefenderDelay = 0.3f;

// One who is in a grab or a dive can neither cover nor chase. BestPass puts receivers to the same
// test.
bool IsFree(const Player& defender) { return !defender.Grab && !defender.IsDiving(); }

float FlightTime(const Player& passer, Vector3 target) {
    return Ball::GetThrowStats(Flat(target - passer.CurrentPos), passer).time;
}

// Room beyond 5 metres counts for nothing more: with the nearest defender 8 metres off the result
// is still 5. Defenders who are not free are left out.
float SeparationAt(const Game& game, Vector3 point, float seconds) {
    float nearest = kWideOpen;
    for (const auto& handle : game.OpponentPlayers()) {
        const Player& defender = *handle;
        if (IsFree(defender))
            nearest = std::min(nearest, Distance(defender.CurrentPos + defender.Velocity * seconds, point));
    }
    return nearest;
}

// For a free defender with a speed of 6, one second gives 0.7 seconds of running, or 4.2 metres.
// With the reach he covers 5.4 metres around the place where his first 0.3 seconds take him. One
// who is not free has just the reach.
bool CanReach(const Player& defender, Vector3 point, float seconds) {
    const Vector3 committed = defender.CurrentPos + defender.Velocity * std::min(seconds, kDefenderDelay);
    const float run =
        IsFree(defender) ? defender.Stats->RunningPhaseSpeed() * std::max(seconds - kDefenderDelay, 0.0f) : 0;
    return Distance(committed, point) < run + kTackleReach;
}

/// How far the holder gets along a straight line.
float ClearRun(const Game& game, const Player& holder, Vector3 direction) {
    const float speed = holder.Stats->RunningPhaseSpeed();
    // The first step is counted even when it is blocked, so the result is never below 0.125
    // seconds of running; a clear line gives 2.5 seconds.
    float seconds = kLookAheadStep;
    for (; seconds < kLookAhead; seconds += kLookAheadStep) {
        const Vector3 point = holder.CurrentPos + direction * speed * seconds;
        const auto stopsHim = [&](const auto& defender) { return CanReach(*defender, point, seconds); };
        // The sideline stops him only when he is moving towards it, so a holder already at the
        // edge can still turn infield.
        const bool isGoingOut =
            point.x * direction.x > 0 && std::abs(point.x) > game.m_field->m_halfWidth - kSidelineMargin;
        if (isGoingOut || std::ranges::any_of(game.OpponentPlayers(), stopsHim)) break;
    }
    return speed * seconds;
}

}  // namespace

Vector3 LeadPoint(const Player& passer, const Player& receiver) {
    // The flight time depends on the point and the point on the flight time, so the guess starts
    // at the receiver's feet and is refined three times. A flight of 2 seconds leads him by 1.7.
    Vector3 point = receiver.CurrentPos;
    for (int refinement = 0; refinement < 3; ++refinement)
        point = receiver.PredictPos(FlightTime(passer, point) * kLeadShare, false);
    return Field::Instance()->CapToBounds(point, kSidelineMargin);
}

float SeparationAt(const Game& game, const Player& passer, Vector3 point) {
    return SeparationAt(game, point, FlightTime(passer, point));
}

bool IsHeadingFor(const Player& receiver, Vector3 point) {
    // One who stands has no angle to turn through.
    return Angle(receiver.Velocity, point - receiver.CurrentPos) <= kSharpestTurn;
}

std::optional<Pass> BestPass(const Game& game) {
    const Player& passer = *game.BallHolder();
    std::optional<Pass> best;
    for (const auto& receiver : game.EligibleReceivers) {
        if (!IsFree(*receiver) || !receiver->CanReceiverCatch()) continue;
        const Vector3 point = LeadPoint(passer, *receiver);
        const Vector3 throwVector = point - passer.CurrentPos;
        if (glm::dot(throwVector, game.PlayDirection) < kShortestPass ||
            Length(throwVector) > passer.Stats->ThrowDist())
            continue;

        if (!IsHeadingFor(*receiver, point)) continue;

        const float separation = SeparationAt(game, passer, point);
        const float gain = glm::dot(point, game.PlayDirection) - game.ScrimmageMetres();
        // Four metres of room at a gain of 10 are worth 4.8, and beat three metres at a gain of
        // 20, worth 4.6. The gain counts from the line of scrimmage, not from the passer.
        const float worth = separation + kWorthOfDepth * gain;
        if (!best || worth > best->worth) best = Pass{receiver, separation, worth};
    }
    return best;
}

Vector3 BestHeading(const Game& game) {
    const Player& holder = *game.BallHolder();
    Vector3 best = game.PlayDirection;
    float bestWorth = std::numeric_limits<float>::lowest();
    // Nine headings, up to 60 degrees to either side. A clear run counts by its forward part, so
    // 20 metres at 60 degrees are worth 10. The holder's present direction adds at most 1, which
    // settles near ties.
    for (float angle = -60; angle <= 60; angle += 15) {
        const Vector3 direction = AngleAxis(angle, Axis::Up) * game.PlayDirection;
        // Turning costs speed.
        const float worth = ClearRun(game, holder, direction) * glm::dot(direction, game.PlayDirection) +
                            glm::dot(direction, Normalized(holder.Velocity));
        if (worth > bestWorth) {
            best = direction;
            bestWorth = worth;
        }
    }
    return best;
}

// Empty when no opponent is free. The offset points from the holder to the defender, so its length
// is the distance.
std::optional<Vector3> NearestThreat(const Game& game) {
    std::optional<Vector3> nearest;
    for (const auto& defender : game.OpponentPlayers()) {
        const Vector3 offset = defender->CurrentPos - game.BallHolder()->CurrentPos;
        if (IsFree(*defender) && (!nearest || SqrLength(offset) < SqrLength(*nearest))) nearest = offset;
    }
    return nearest;
}

}  // namespace Brim::FieldSense
