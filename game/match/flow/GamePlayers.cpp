/*
 * Advances the players by one step: it steers the ball holder, lets the strategy and each player's
 * plan act, resolves dives and grabs, and finally moves everyone. Decisions are taken first, and
 * this code writes the summed movement to CurrentPos only at the end. A contact can knock a player
 * down, and steering can turn a snap into a run by changing the play state.
 */
#include "engine/scene/Transform.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Vector3;

/// Of a quarterback's jog, as he drops back.
constexpr float kDropBackSpeedScale = 0.5f;

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

// The tests run in order, so the stat roll is made only for a holder of the player's team with
// stamina left. The last one needs him to be moving towards the diver: a velocity of 5 along z
// with the diver 1 ahead gives 5, and with the diver 1 behind gives -5, which fails.
bool PowersThrough(Player& holder, Player& diver) {
    return holder.IsPlayerTeam() && holder.Stamina > 0 &&
           holder.DoStatComparisonRoll(&diver, eStat::BcPowerMoveAtt, eStat::BcPowerMoveDef) > 0 &&
           glm::dot(holder.Velocity, diver.CurrentPos - holder.CurrentPos) > 0;
}

}  // namespace

void Game::UpdatePlayers() {
    // A player lives through his step, so he is not pinned for each call: `->` would count him owned for it.
    for (const auto& player : m_players) (*player).PreUpdate();
    if (IsPlayActive()) BreakLostGrabs();
    if (Player* holder = m_ballHolder.Get(); holder && !holder->IsDiving() && !holder->IsJumping())
        SteerBallHolder(*holder);
    // IsPlayActive is asked afresh at each stage, because steering and contacts can change the
    // play state within the step.
    if (IsPlayActive()) m_strategy->UpdateStrategy(m_playState, m_ballHolder, m_catchManager->Catcher());
    for (const auto& player : m_players) (*player).ContinuePlan();
    if (IsPlayActive()) UpdateContacts();
    m_overlapResolver->Tick(m_playState, m_players);

    for (const auto& handle : m_players) {
        Player& player = *handle;
        // The player's own movement and the push are added together and applied once, after the
        // contacts have been judged.
        const Vector3 step = player.MoveDelta + player.PushAmount;
        player.CurrentPos += step;
        // Nothing has moved him since the step read his place, so one who stands still is there already.
        if (step != Vector3(0)) player.OwnTransform().SetPosition(player.CurrentPos);
    }
}

void Game::BreakLostGrabs() {
    for (const auto& handle : m_offensivePlayers) {
        Player& player = *handle;
        if (player.Grab && !Brim::PlayerOverlapResolver::CanHold(handle, player.Grab)) player.BreakGrab(true);
    }
}

void Game::SteerBallHolder(Player& holder) {
    switch (m_playState) {
        case ePlayState::Snap: return SteerQuarterback(holder);
        case ePlayState::Runner:
        case ePlayState::KickOffRunner: return SteerRunner(holder);
        case ePlayState::Touchdown:
        case ePlayState::TwoPointConversionSuccess:
        case ePlayState::InterceptionTouchdown: return holder.TouchdownCelebration(false);
        case ePlayState::Intercept: return holder.HeadforEndzone();
        default: return;
    }
}

void Game::SteerQuarterback(Player& holder) {
    if (IsManualMoving) {
        holder.ManualControlStart();
        holder.HeadforDirection(MoveDir, m_isAiming ? AimPos : Vector3(0));
        // Multiplying by the direction makes forward positive both ways: z of -10 with direction
        // -1 counts as 10, which is past a line at 9.
        const bool hasCrossedLine = holder.CurrentPos.z * PlayDirection.z >= ScrimmageMetres();
        if (hasCrossedLine || std::abs(holder.CurrentPos.x) > Config().m_xDeltaStartScramble) {
            // Running too far to either side ends the drop back just as crossing the line does.
            // The aim is dropped before the state changes to Runner.
            CancelAim();
            ChangeState(ePlayState::Runner);
        }
    } else if (m_isAiming) {
        if (!holder.FollowRouteLookAt(true, kDropBackSpeedScale, AimPos)) holder.FaceDir(AimPos);
    } else if (!holder.FollowRoute(true, kDropBackSpeedScale)) {
        holder.NoPlan();
    }
}

void Game::SteerRunner(Player& holder) {
    if (IsManualMoving) {
        holder.ManualControlStart();
        holder.ManualHeadforDirection(MoveDir);
    } else if (!holder.FollowRoute(false, 1)) {
        // Reached when FollowRoute returns false, so a runner without manual control still heads
        // for a score.
        holder.HeadforEndzone();
    }
}

void Game::UpdateContacts() {
    if (Player* holder = m_ballHolder.Get()) {
        if (m_playState == ePlayState::Snap || m_playState == ePlayState::GoalSnap)
            for (const auto& player : m_players) UpdateDanger(*player, *holder);

        const float range = Config().m_tackleSettings.m_overlapDist;
        if (holder->Plan == Player::ePlan::Dive && holder->DiveType == Player::eDive::DiveWithBall)
            BlockDive(*holder, range);
        UpdateDiveTackles(*holder, range);
    }
    for (const auto& handle : m_players)
        if (Player& player = *handle; player.Grab) player.UpdateGrab();
    // During a goal snap and while the goal kick is in flight, worn-out grabs are left to hold.
    if (m_playState != ePlayState::GoalSnap && m_playState != ePlayState::GoalKicked) EndExhaustedGrabs();
}

void Game::UpdateDanger(const Player& defender, const Player& holder) {
    // Once raised, the warning stays until ChangeState clears it, so later defenders are not
    // examined.
    if (IsDanger || defender.Grab || defender.IsDiving() || defender.Plan != Player::ePlan::SackQuarterback) return;
    const float distance = Engine::Distance(defender.CurrentPos, holder.CurrentPos);
    // The run speed serves as a distance: a defender with a speed of 6 counts only when 6 or less
    // away.
    if (distance > defender.Stats->RunSpeed()) return;

    // A blocker helps only if he targets this defender and stands nearer the holder. With the
    // defender at 5, a blocker at 3 prevents the warning and one at 6 does not.
    IsDanger = std::ranges::none_of(m_offensivePlayers, [&](const auto& blocker) {
        return blocker->GrabTarget.Get() == &defender &&
               Engine::Distance(blocker->CurrentPos, holder.CurrentPos) < distance;
    });
}

void Game::BlockDive(Player& holder, float range) {
    for (const auto& player : m_players) {
        const Vector3 offset = player->CurrentPos - holder.CurrentPos;
        // Only players in front of the dive and within range can stop it. The holder himself is in
        // the list, but his zero offset fails the dot product test, so it is not normalized below.
        if (player->IsDiving() || glm::dot(offset, holder.DiveDirection) <= 0 || Engine::Length(offset) >= range)
            continue;
        // Points back between the obstacle and the dive. Head-on it has length 1; for an obstacle
        // 60 degrees off the dive it is about 0.87, so glancing blocks push less.
        const Vector3 rebound = -(Engine::Normalized(offset) + Engine::Normalized(holder.DiveDirection)) / 2.0f;
        return holder.KnockedDown(rebound, Player::eDive::BlockedDive, nullptr);
    }
}

void Game::UpdateDiveTackles(Player& holder, float range) {
    for (const auto& handle : m_players) {
        Player& diver = *handle;
        if (!diver.IsDiving()) continue;

        // Kept from before the test, so that the holder is credited with avoiding a dive only in
        // the step where it is first tested and fails.
        const bool wasTested = diver.DiveTested();
        if (!diver.TestForDiveSuccess(m_ballHolder, range)) {
            if (!wasTested && diver.DiveTested()) holder.AvoidedTackle();
        } else if (EnablePowerMove && PowersThrough(holder, diver)) {
            // The diver falls back the way he came, and the loop goes on, so another diver can
            // still make the tackle in the same step.
            diver.KnockedDown(-diver.DiveDirection, Player::eDive::PowerMove, &holder);
        } else {
            // Both are set before the holder is knocked down and the event is raised, so handlers
            // can read who was involved. Returning then keeps a second diver from tackling him in
            // the same step.
            TackleSource = &diver;
            TackledCarrier = &holder;
            holder.KnockedDown(diver.DiveDirection, Player::eDive::Tackled, &diver);
            EligibleReceivers.clear();
            return m_onBallCarrierTackled.Raise();
        }
    }
}

void Game::EndExhaustedGrabs() {
    for (const auto& handle : m_players) {
        Player& player = *handle;
        if (!player.Grab || !player.IsGrabExhausted()) continue;

        Player& partner = *player.Grab;
        const Vector3 away = Engine::Normalized(player.CurrentPos - partner.CurrentPos);
        // If only this player is exhausted, he falls. If both are, an even draw decides which one
        // does, and either is pushed away from the other.
        if (partner.IsGrabExhausted() && GameRandom::Value() > 0.5f) {
            partner.KnockedDown(-away, Player::eDive::GrappleFail, nullptr);
        } else {
            player.KnockedDown(away, Player::eDive::GrappleFail, nullptr);
        }
    }
}

}  // namespace Brim
