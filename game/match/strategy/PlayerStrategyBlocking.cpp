/*
 * Plans blocks, both for linemen who shield a protectee and for players who support a run.
 * HoldOffensiveLine takes its opponents from m_line, while SupportRunningPlay lets a player finish
 * his route first. Both aim at RunningBackLead, the spot where the back will be shortly, which
 * needs a player in m_rb.
 */
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

constexpr float kRunningBackLeadSeconds = 0.5f;

}  // namespace

void PlayerStrategy::HoldOffensiveLine(const PlayerHandle& player, const PlayerHandle& protectee) const {
    const bool isPasser = protectee == m_snapReceiver;
    const bool isBack = !isPasser && protectee == m_rb;
    const Engine::Vector3 protectPos = isBack ? RunningBackLead() : protectee->CurrentPos;

    if (player->Grab) {
        // The back's lead is already in protectPos. A protectee who is neither passer nor back
        // gets one here, as far down the field as he runs in a second.
        const float lead = isPasser || isBack ? 0 : protectee->Stats->RunSpeed();
        player->HeadAwayFrom(protectPos + m_playDirection * lead, protectee);
        return;
    }

    const PlayerHandle target = m_line.GetDefenderForLinesmen(player);
    if (!target) {
        // With nobody to block he stays put, and asks to think again at once.
        player->HoldPosition({});
        player->ImmediateThink = true;
    } else if (isPasser) {
        player->Block(target, protectPos, false, eGrabPlan::Retreat);
    } else if (isBack) {
        player->Block(target, protectPos, false, m_isRunningPlay ? eGrabPlan::Push : eGrabPlan::Hold);
    } else {
        const bool shields = Game::Instance()->IsKickOff() && m_gameplayConfig->m_newKickoffRules;
        player->Block(target, target->GetInterceptPoint(protectPos, m_playDirection), true,
                      shields ? eGrabPlan::HoldAndCover : eGrabPlan::Retreat);
    }
}

bool PlayerStrategy::LeadsRunningPlay(const Player& player) const {
    return m_isRunningPlay && HasRole(eRole::qb | eRole::wr | eRole::te | eRole::ol, player.Role);
}

void PlayerStrategy::SupportRunningPlay(Player& player) const {
    if (player.FollowRoute(false, 1)) return;

    if (!player.PrimaryTarget) {
        player.FaceTarget(m_qb, true);
    } else if (player.Grab) {
        player.HeadAwayFrom(RunningBackLead(), m_rb);
    } else {
        player.BlockRoute(m_rb);
    }
}

Engine::Vector3 PlayerStrategy::RunningBackLead() const { return m_rb->PredictPos(kRunningBackLeadSeconds, false); }

bool PlayerStrategy::IsGrabTarget(const Player& defender, Engine::Vector3 protectee, const Player& grabber) {
    using PlayerLists::SqrDistance;
    // Squared distances compare like the real ones: a grabber 3 away and a defender 5 away give 9
    // and 25, so he is in time. At equal distances he is not.
    return !defender.IsDiving() && !defender.Grab && SqrDistance(defender, protectee) > SqrDistance(grabber, protectee);
}

}  // namespace Brim
