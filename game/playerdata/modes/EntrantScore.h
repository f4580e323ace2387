#pragma once

#include "engine/core/Value.h"
#include "game/cards/league/BrimStructure.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// A player's row in a league table.
struct EntrantScore : Engine::Object {
    /// The club of a row or a rival that has not been read yet.
    static constexpr auto kUnreadTeam = static_cast<BrimStructure::eTeam>(26);

    /// Reads only.
    void Serialise(KW::DictSerialiser& serialiser);

    Engine::Dictionary Data;  ///< The row as served, with "name" and "avatar" added, for the screens to bind.
    std::string m_name;
    std::string m_avatar;
    BrimStructure::eTeam m_team = kUnreadTeam;
    std::string m_entrantId;
    int m_score = 0;
    int m_rank = 0;
    int m_teamPower = 0;
    double m_scoreTs = -1;
};

/// League data gives a club by its number, under "t". Without the key it is the first club.
BrimStructure::eTeam ReadEntrantTeam(KW::DictSerialiser& serialiser);

}  // namespace Brim
