/*
 * Plans both sides once the ball has been snapped. UpdateSnap gathers the defenders who plan a
 * sack into m_rushers, which feeds both the line's alignment and, through PickUpRusher, the
 * receivers told to block. Attackers are then planned by role. Defenders are judged first by their
 * distance to the snap receiver and only then by the strategy of their play, and all their zones
 * are updated before the first of them is planned.
 */
#include "game/match/ball/Field.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/match/strategy/PlayerStrategy.h"

namespace Brim {
namespace {

using namespace PlayerLists;

constexpr float kPressYards = 10;

/// The squared distance within which a defender has got past all of the passer's team-mates.
float SqrPocketRadius(const Player& passer, const PlayerList& offence) {
    // The passer is skipped because he is in the list himself and would give a distance of zero.
    const PlayerHandle nearest =
        Nearest(offence, passer.CurrentPos, [&](const Player& other) { return &other != &passer; });
    // With no team-mate to measure, the largest float makes practically any defender count as past
    // them.
    return nearest ? SqrDistance(*nearest, passer.CurrentPos) : std::numeric_limits<float>::max();
}

}  // namespace

void PlayerStrategy::UpdateSnap() {
    // These plans date from before this pass, as defenders are planned at its end. One who turns
    // to rush now is picked up the next time round.
    Select(m_defensivePlayers, m_rushers, [](const Player& player) { return player.Plan == ePlan::SackQuarterback; });
    m_line.m_linesmen = m_offensiveLinesmen;
    m_line.m_sackingThreats = m_rushers;
    m_line.CalculateLinesmenAlignment();

    for (const PlayerHandle& player : m_thinkingOffense) {
        if (LeadsRunningPlay(*player)) {
            SupportRunningPlay(*player);
        } else if (player->Role == eRole::qb) {
            player->ReceiveSnap();
        } else if (HasRole(kLinemen, player->Role)) {
            HoldOffensiveLine(player, Protectee());
        } else if (HasRole(eRole::Receivers, player->Role)) {
            PlanReceiverInSnap(player);
        }
    }

    for (const PlayerHandle& player : m_thinkingDefence) UpdateZone(player);
    const Player& passer = *m_snapReceiver;
    const float pocket = SqrPocketRadius(passer, m_offensivePlayers);
    for (const PlayerHandle& player : m_thinkingDefence) {
        // With the nearest team-mate 3 metres from the passer the limit is 9, so a defender at 2.5
        // metres, 6.25 squared, goes for the passer whatever his strategy.
        if (SqrDistance(*player, passer.CurrentPos) < pocket) {
            player->InterceptQB(m_snapReceiver);
        } else {
            PlanDefenderInSnap(*player);
        }
    }
}

void PlayerStrategy::PlanReceiverInSnap(const PlayerHandle& player) {
    if (player->IsPlayRouteBlocking) {
        if (PickUpRusher(*player)) return;
        // With no rusher to take, he drops the block and starts on his route in the same pass.
        player->AbortBlocking();
    }
    if (player->FollowRoute(true, 1, m_qb)) return;

    if (player->OffensivePlay->m_routeEnd == eRouteEndBehaviour::Continue) {
        // Reached only when the route gives him nothing more to follow. The area must already hold
        // an entry for him, as at() does not add one.
        player->HeadforPos(m_endzoneTargetArea.at(player).TargetFrom(player->CurrentPos), m_qb->GetTransform());
    } else {
        player->FaceTarget(m_qb, true);
    }
}

bool PlayerStrategy::PickUpRusher(Player& player) const {
    const Engine::Vector3 passer = m_snapReceiver->CurrentPos;
    if (player.Grab) {
        player.HeadAwayFrom(passer, m_snapReceiver);
        return true;
    }

    const PlayerHandle target = Nearest(m_rushers, player.CurrentPos, [&](const Player& rusher) {
        // A rusher already closer to the passer than the blocker is let go. With the blocker at 4
        // metres, a rusher at 5 can be taken and one at 3 cannot.
        return !rusher.Grab && SqrDistance(rusher, passer) >= SqrDistance(player, passer);
    });
    if (target) player.Block(target, passer, false, eGrabPlan::Retreat);
    return static_cast<bool>(target);
}

void PlayerStrategy::PlanDefenderInSnap(Player& player) const {
    switch (player.DefensivePlay->m_strategy) {
        case ePlayStrategy::Blitz: return player.InterceptQB(m_isRunningPlay ? m_rb : m_qb);
        case ePlayStrategy::ManCoverage: return player.CoverPlayer();
        case ePlayStrategy::ZoneCoverage: return player.CoverPlayers(m_coverAssignment);
        case ePlayStrategy::Press: return PlanPress(player);
    }
}

void PlayerStrategy::PlanPress(Player& player) const {
    if (player.Covering && player.Grab) {
        // Heading away from a point ten yards along the direction of play makes him push the
        // opposite way, against the attack.
        player.HeadAwayFrom(player.CurrentPos + m_playDirection * kPressYards * Field::Instance()->YardsToMetres(), {});
    } else if (player.Covering) {
        player.PressPlayer(player.Covering);
    } else if (HasRole(eRole::lb | eRole::cb, player.Role)) {
        // This may fill Covering, and the next think then takes one of the two branches above.
        player.EvaluateCoverTarget(m_downFieldReceivers);
        player.CoverPlayer();
        // That plan gives a presser no spot of his own to run to, so he must not stay in it.
        if (player.Covering) player.ImmediateThink = true;
    } else if (HasRole(eRole::fs | eRole::ss, player.Role)) {
        player.CoverDownField(m_downFieldReceivers);
    }
}

}  // namespace Brim
