#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/cards/league/Role.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class PlayerStats;

/// One side of a match.
class TeamData : public Engine::Object {
public:
    /// The owner and the powers; the match setup reads the players.
    void Serialise(KW::DictSerialiser& serialiser);

    void ClearPlayers();
    /// He is offered to plays last.
    void AddPlayer(const Engine::Ref<PlayerStats>& player);
    /// Also gives him the next position id of his role.
    void AddPlayerAtNextPosition(const Engine::Ref<PlayerStats>& player);
    void RemovePlayers(const std::vector<eRole>& roles);

    int NormalisedOffensivePower = 0;
    int NormalisedDefensivePower = 0;
    int OffensivePower = 0;
    int DefensivePower = 0;
    int TotalPower = 0;
    std::vector<Engine::Ref<PlayerStats>> m_players;
    std::vector<int> m_allocationOrder;  ///< Indices of m_players, in the order in which plays take them.
    std::string PlayerId;
};

}  // namespace Brim
