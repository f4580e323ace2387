/*
 * Plans both sides while a pass is in the air, while a runner has the ball and after an
 * interception. UpdateThrown plans the offence first, because RaceToBall then looks for the
 * attacker whose plan is to catch, and each defensive back weighs that attacker's time against his
 * own. UpdateRunner turns receivers and linemen into blockers for m_ballHolder and sends defenders
 * after him. In both, an attacker who leads a running play is dealt with before his role is looked
 * at. After an interception the sides swap: the offence chases and the defence gets no plan.
 */
#include "game/config/client/ClientTweakParams.h"
#include "game/match/ball/Ball.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using namespace PlayerLists;
using Engine::Vector3;

// Kept squared, 25 for a reach of 5, so that it can be compared with SqrDistance directly.
constexpr float kSqrBlockRange = 5 * 5;
constexpr float kBallApproachDegrees = 45;
// Added to an attacker's running time but not to a defender's, so a back who is up to half a
// second slower still plays the ball: 2 seconds against 2.4 is compared as 2.5 against 2.4.
constexpr float kCatchSeconds = 0.5f;

}  // namespace

void PlayerStrategy::UpdateThrown() {
    for (const PlayerHandle& player : m_thinkingOffense) PlanAttackerInThrow(*player);

    const BallRace offence = RaceToBall();
    // Defenders who neither blitz nor belong to the defensive backs get no new plan here.
    for (const PlayerHandle& player : m_thinkingDefence) {
        if (player->DefensivePlay->m_strategy == ePlayStrategy::Blitz) {
            player->InterceptQB(m_qb);
        } else if (HasRole(kDefensiveBacks, player->Role)) {
            CoverBallCatchPos(*player, offence);
        }
    }
}

void PlayerStrategy::PlanAttackerInThrow(Player& player) const {
    if (LeadsRunningPlay(player)) {
        SupportRunningPlay(player);
    } else if (player.Role == eRole::qb) {
        player.NoPlan();
    } else if (HasRole(eRole::Receivers, player.Role)) {
        PlanReceiverInThrow(player);
    } else if (HasRole(kLinemen, player.Role)) {
        PlanLinemanInThrow(player);
    }
}

void PlayerStrategy::PlanReceiverInThrow(Player& player) const {
    const Ball& ball = *m_ball;
    const bool isBack = player.Role == eRole::rb;
    // A back must be ahead of the ball: the angle between its velocity and the line from it to him
    // has to be under 45 degrees. At 30 he may play it, at 60 he stays on his route.
    const bool canPlayBall =
        isBack ? Engine::Angle(ball.Velocity, player.CurrentPos - ball.Position()) < kBallApproachDegrees
               : player.CanReceiverCatch();

    if (!canPlayBall || !player.IsCatchInCone) {
        player.FollowRoute(true, 1);
    } else if (isBack || !m_catcher || m_catcher == &player) {
        // A back goes for the ball whoever m_catcher is, and while no catcher is chosen so does
        // each receiver able to play it. Only a receiver who is not the chosen catcher goes on to
        // the offset spot below.
        player.HeadForBall(m_ball, true, false);
    } else {
        const float clearance = ClientTweakParams::Instance()->m_clearerMovementWrTeOffset;
        player.HeadforPos(ball.CatchPos + m_playDirection * clearance, ball.GetTransform());
    }
}

void PlayerStrategy::PlanLinemanInThrow(Player& player) const {
    const PlayerHandle& protectee = Protectee();
    if (player.Grab) {
        player.HeadAwayFrom(protectee->CurrentPos, protectee);
        return;
    }

    const Vector3 catchPos = m_ball->CatchPos;
    const auto isInReach = [&](const Player& defender) {
        return IsGrabTarget(defender, catchPos, player) && SqrDistance(defender, player.CurrentPos) < kSqrBlockRange;
    };
    // The cost is the way to the defender and on to the catch point, which favours defenders near
    // the straight line. With the catch 10 metres off, one 4 metres along that line costs 4 + 6 =
    // 10, and one 3 metres behind the lineman 3 + 13 = 16.
    const auto detour = [&](const Player& defender) {
        return Engine::Distance(defender.CurrentPos, catchPos) +
               Engine::Distance(defender.CurrentPos, player.CurrentPos);
    };
    if (const PlayerHandle target = Cheapest(m_defensivePlayers, isInReach, detour)) {
        player.Block(target, protectee->CurrentPos, false, eGrabPlan::Retreat);
    } else {
        player.HoldPosition({});
    }
}

PlayerStrategy::BallRace PlayerStrategy::RaceToBall() const {
    const auto timeToCatch = [catchPos = m_ball->CatchPos](const Player& player) {
        const float distance = Engine::Distance(player.CurrentPos, catchPos);
        return player.Stats->GetTimeAfterDistance(Engine::Length(player.Velocity), distance, false) + kCatchSeconds;
    };
    const auto isGoingForBall = [](const Player& player) { return player.Plan == ePlan::Catch; };

    // Searches the whole offence rather than the thinking players, so a catcher who is not
    // replanned this time still counts. When nobody is going for the ball, the race that comes
    // back has no catcher, which CoverBallCatchPos checks before it uses the time.
    const PlayerHandle catcher = Cheapest(m_offensivePlayers, isGoingForBall, timeToCatch);
    return catcher ? BallRace{catcher, timeToCatch(*catcher), Engine::Length(catcher->Velocity)} : BallRace{};
}

void PlayerStrategy::CoverBallCatchPos(Player& player, const BallRace& offence) const {
    const Vector3 catchPos = m_ball->CatchPos;
    const Vector3 toBall = catchPos - player.CurrentPos;
    const float ownTime =
        player.Stats->GetTimeAfterDistance(Engine::Length(player.Velocity), Engine::Length(toBall), false);
    if (offence.catcher && offence.time < ownTime) {
        // The point lies beyond the catch, on the line from the defender through it, by as far as
        // the catcher runs in the race time: a speed of 6 for 1.5 seconds puts it 9 metres past.
        const Vector3 projectedPos = catchPos + Engine::Normalized(toBall) * offence.speed * offence.time;
        player.HeadForPlayerBallPos(offence.catcher, projectedPos, catchPos);
    } else {
        player.HeadForBall(m_ball, true, false);
    }
}

void PlayerStrategy::UpdateRunner() {
    for (const PlayerHandle& player : m_thinkingOffense) {
        if (LeadsRunningPlay(*player)) {
            SupportRunningPlay(*player);
        } else if (player->Role == eRole::qb) {
            player->NoPlan();
        } else if (HasRole(eRole::Receivers | kLinemen, player->Role)) {
            BlockForRunner(*player);
        }
    }

    // The front only gives chase to a back.
    const eRole pursuers = m_ballHolder->Role == eRole::rb ? eRole::Defence : kDefensiveBacks;
    for (const PlayerHandle& player : m_thinkingDefence)
        if (HasRole(pursuers, player->Role)) player->HeadForPlayer(m_ballHolder);
}

void PlayerStrategy::BlockForRunner(Player& player) const {
    const Player& carrier = *m_ballHolder;
    const Vector3 ballPos = m_ball->Position();
    if (player.Grab) {
        if (carrier.Role == eRole::rb) {
            player.HeadAwayFrom(RunningBackLead(), m_ballHolder);
        } else {
            player.HeadAwayFrom(ballPos, {});
        }
        return;
    }

    const auto isTarget = [&](const Player& defender) { return IsGrabTarget(defender, carrier.CurrentPos, player); };
    const bool isWithCarrier = SqrDistance(player, carrier.CurrentPos) < kSqrBlockRange;
    // Among the targets within reach of the blocker, the one nearest the ball comes first, not the
    // one nearest the blocker.
    PlayerHandle target = Nearest(m_defensivePlayers, ballPos, [&](const Player& defender) {
        return isTarget(defender) && SqrDistance(defender, player.CurrentPos) < kSqrBlockRange;
    });
    // A blocker already beside the carrier looks again without the 5-metre limit, now for the
    // target nearest himself. One farther away skips this and closes on the carrier instead.
    if (!target && isWithCarrier) target = Nearest(m_defensivePlayers, player.CurrentPos, isTarget);

    if (target) {
        player.Block(target, ballPos, false, eGrabPlan::Retreat);
    } else if (isWithCarrier) {
        player.NoPlan();
    } else {
        player.HeadForPlayer(m_ballHolder);
    }
}

void PlayerStrategy::UpdateIntercept() {
    for (const PlayerHandle& player : m_thinkingOffense) player->HeadForPlayer(m_ballHolder);
    for (const PlayerHandle& player : m_thinkingDefence) player->NoPlan();
}

}  // namespace Brim
