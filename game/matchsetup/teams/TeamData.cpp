/*
 * Keeps a side's players in step with the order in which plays take them: the order holds indices
 * into the list, so adding, clearing and removing each change both.
 */
#include "game/matchsetup/teams/TeamData.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "framework/core/DictSerialiser.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

void TeamData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("player_id", PlayerId);
    serialiser.Serialise("normalised_offense_power", NormalisedOffensivePower);
    serialiser.Serialise("normalised_defense_power", NormalisedDefensivePower);
    serialiser.Serialise("offense_power", OffensivePower);
    serialiser.Serialise("defense_power", DefensivePower);
    serialiser.Serialise("team_power", TotalPower);
}

void TeamData::ClearPlayers() {
    m_players.clear();
    m_allocationOrder.clear();
}

void TeamData::AddPlayer(const Engine::Ref<PlayerStats>& player) {
    m_allocationOrder.push_back(m_players.size());
    m_players.push_back(player);
}

void TeamData::AddPlayerAtNextPosition(const Engine::Ref<PlayerStats>& player) {
    // He is not in the list yet, so the first of a role gets 0, and one who joins three others
    // gets 3.
    const int index =
        std::ranges::count_if(m_players, [&](const auto& other) { return other->m_role == player->m_role; });
    player->m_position = Engine::Format("{0}_{1}", player->m_role, index);
    AddPlayer(player);
}

void TeamData::RemovePlayers(const std::vector<eRole>& roles) {
    std::erase_if(m_players, [&](const auto& player) { return std::ranges::count(roles, player->m_role) > 0; });
    // Keeps the remaining indices inside the shortened list: with four players in the order 0, 1,
    // 2, 3 and one removed, 3 goes.
    std::erase_if(m_allocationOrder, [this](int index) { return index >= std::ssize(m_players); });
}

}  // namespace Brim
