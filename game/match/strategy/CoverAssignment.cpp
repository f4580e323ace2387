/*
 * Records each pairing under both the defender and the receiver, so that CanRelease can step from
 * a receiver to his other defenders and on to all that they cover.
 */
#include "game/match/strategy/CoverAssignment.h"

#include <unordered_set>

namespace Brim {

void CoverAssignment::AddPair(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver) {
    m_receiversForDefender[defender].push_back(receiver);
    m_defendersForReceiver[receiver].push_back(defender);
}

void CoverAssignment::RemovePair(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver) {
    // An emptied list stays in its map, where the at() calls in CanRelease still find it.
    std::erase(m_receiversForDefender[defender], receiver);
    std::erase(m_defendersForReceiver[receiver], defender);
}

bool CoverAssignment::CanRelease(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver) const {
    if (m_receiversForDefender.at(defender).size() == 1) return false;

    size_t otherDefenders = 0;
    std::unordered_set<Engine::Handle<Player>> theirReceivers;
    for (const Engine::Handle<Player>& other : m_defendersForReceiver.at(receiver)) {
        if (other == defender) continue;
        ++otherDefenders;
        const Players& covered = m_receiversForDefender.at(other);
        // The set counts a shared receiver once: two others who both cover the same two receivers
        // pass, as 2 >= 2.
        theirReceivers.insert(covered.begin(), covered.end());
    }
    return otherDefenders >= theirReceivers.size();
}

}  // namespace Brim
