/*
 * Plans the players of both sides while a kick at goal is snapped and taken, and while a kick-off
 * is in the air and then run back. Each Update method refreshes the lists it needs, then goes
 * through m_thinkingOffense and m_thinkingDefence and hands out plans by role. Where the line
 * takes part, its alignment is calculated before any plan is made, because the plans read its
 * pairings. In a kick-off the returning side is the offence here, and the left-to-right order
 * given to m_kickReturners in UpdateKickOffKicked is what spaces the runner's supporters.
 */
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using namespace PlayerLists;
using Engine::Vector3;

constexpr float kKickSpotSetback = 0.5f;  ///< Metres behind the ball.
constexpr float kLeadBlockSeconds = 3;    ///< A defender who is this far from the returner is worth blocking.
// A coverer leaves his lane once the gap could close in this time at both run speeds added
// together: with speeds of 8 and 8, a gap under 12.
constexpr float kLeaveLaneSeconds = 0.75f;

}  // namespace

void PlayerStrategy::UpdateGoalSnap() {
    m_line.m_linesmen = m_offensiveLinesmen;
    Select(m_defensivePlayers, m_line.m_sackingThreats,
           [](const Player& player) { return player.DefensivePlay->m_strategy == ePlayStrategy::Blitz; });
    m_line.CalculateLinesmenAlignment();

    for (const PlayerHandle& player : m_thinkingOffense) {
        if (player->Role == eRole::k) {
            const Vector3 kickSpot = m_ball->CatchPos - m_playDirection * kKickSpotSetback;
            // Distance over time gives the speed that brings him to the spot as the kick is due: 3
            // metres in 1.5 seconds asks for 2 metres a second. Measuring from StartPos keeps the
            // distance from shrinking as he runs.
            player->KickBall(kickSpot, Engine::Distance(player->StartPos(), kickSpot) / m_timeForGoalKick);
        } else if (player->Role == eRole::h) {
            player->ReceiveSnap();
        } else {
            player->HoldPosition(m_line.GetDefenderForLinesmen(player));
        }
    }

    for (const PlayerHandle& player : m_thinkingDefence) {
        // Reads the linemen's plans as they stand after the loop above, so the offence has to be
        // planned first.
        const auto facesHim = [&](const PlayerHandle& lineman) { return lineman->PlanTargetPlayer == player; };
        if (const PlayerHandle opponent = KW::ListExtensions::FirstOrDefault(m_line.m_linesmen, facesHim)) {
            player->FakeSack(opponent);
        } else {
            player->NoPlan();
        }
    }
}

void PlayerStrategy::UpdateGoalKicked() {
    for (const PlayerHandle& player : m_thinkingOffense) player->NoPlan();
    for (const PlayerHandle& player : m_thinkingDefence) player->NoPlan();
}

void PlayerStrategy::UpdateKickOffKicked() {
    SortLeftToRight(m_kickReturners);
    const PlayerHandle returner = Nearest(m_kickReturners, m_ball->CatchPos);
    const bool linesWait = m_gameplayConfig->m_newKickoffRules;

    for (const PlayerHandle& player : m_thinkingOffense) {
        // Tested before the role, or a returner who is himself a kr would be told to support
        // himself.
        if (player == returner) {
            player->HeadForBall(m_ball, true, true);
        } else if (player->Role == eRole::kr) {
            SupportReturner(player, returner);
        } else if (HasRole(kLinemen, player->Role)) {
            linesWait ? player->NoPlan() : player->HeadForBall(m_ball, false, false);
        }
    }
    for (const PlayerHandle& player : m_thinkingDefence)
        linesWait ? player->NoPlan() : player->HeadforDirection(-m_playDirection, m_ball->GetTransform());
}

void PlayerStrategy::UpdateKickOffRunner() {
    // The carrier and anyone already in a grab are left out, so the alignment pairs only players
    // who are free to block or be blocked.
    Select(m_offensiveLinesmen, m_line.m_linesmen,
           [](const Player& player) { return !player.HasBall && !player.Grab; });
    Select(m_defensivePlayers, m_line.m_sackingThreats,
           [](const Player& player) { return !player.IsDiving() && !player.Grab; });
    m_line.CalculateLinesmenAlignment(m_ballHolder);

    for (const PlayerHandle& player : m_thinkingOffense) {
        if (HasRole(kLinemen, player->Role)) {
            HoldOffensiveLine(player, m_ballHolder);
        } else if (player->Role == eRole::kr) {
            LeadKickReturn(player);
        }
    }
    for (const PlayerHandle& player : m_thinkingDefence) CoverKickReturn(*player);
}

void PlayerStrategy::LeadKickReturn(const PlayerHandle& player) const {
    const Vector3 carrier = m_ballHolder->CurrentPos;
    if (player->Grab) {
        player->HeadAwayFrom(carrier, m_ballHolder);
        return;
    }

    const PlayerHandle target = Nearest(m_defensivePlayers, carrier, [&](const Player& defender) {
        // At a run speed of 8 the reach is 24, so the squared distance is compared with 576.
        // Faster defenders are picked up from farther away.
        const float reach = kLeadBlockSeconds * defender.Stats->RunSpeed();
        return IsGrabTarget(defender, carrier, *player) && SqrDistance(defender, carrier) < reach * reach;
    });
    if (target) {
        player->Block(target, target->GetInterceptPoint(carrier, m_playDirection), true, eGrabPlan::Retreat);
    } else {
        SupportReturner(player, m_ballHolder);
    }
}

void PlayerStrategy::CoverKickReturn(Player& player) const {
    const Player& carrier = *m_ballHolder;
    const float closingSpeed = player.Stats->RunSpeed() + carrier.Stats->RunSpeed();
    // Only the gap along z counts, so a carrier far off to the side can still be close.
    const bool isClose = std::abs(player.CurrentPos.z - carrier.CurrentPos.z) < kLeaveLaneSeconds * closingSpeed;
    if (isClose || (player.Role == eRole::k && m_gameplayConfig->m_newKickoffRules)) {
        player.HeadForPlayer(m_ballHolder);
    } else {
        player.HeadforDirection(-m_playDirection, m_ball->GetTransform());
    }
}

void PlayerStrategy::SupportReturner(const PlayerHandle& player, const PlayerHandle& returner) const {
    // This also guards the division below: with two returners size() - 2 is zero, and with fewer
    // the unsigned subtraction would wrap.
    if (m_kickReturners.size() <= 2) {
        player->SupportKickReturner(m_ball->CatchPos, 0.5f);
        return;
    }

    // Places are counted without the returner and spread from 0 to 1. With four returners and the
    // runner at index 1, those at 0, 2 and 3 get places 0, 1 and 2, and so 0, 0.5 and 1.
    int place = IndexOf(m_kickReturners, player);
    if (const int returnerPlace = IndexOf(m_kickReturners, returner); returnerPlace >= 0 && place > returnerPlace)
        --place;
    player->SupportKickReturner(returner->CurrentPos, static_cast<float>(place) / (m_kickReturners.size() - 2));
}

}  // namespace Brim
