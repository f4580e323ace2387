/*
 * Reads one league row into typed fields and keeps a copy of the whole row for the screens.
 */
#include "game/playerdata/modes/EntrantScore.h"

#include "framework/core/DictSerialiser.h"

namespace Brim {

void EntrantScore::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("n", m_name);
    serialiser.Serialise("a", m_avatar);
    serialiser.Serialise("entrant_id", m_entrantId);
    serialiser.Serialise("score", m_score);
    serialiser.Serialise("rank", m_rank);
    serialiser.Serialise("team_power", m_teamPower);
    serialiser.Serialise("score_ts", m_scoreTs);
    m_team = ReadEntrantTeam(serialiser);
    // Needs entrant_id from above and must come before the name goes into Data: id "42" without a
    // name gives "Player 42".
    if (m_name.empty()) m_name = "Player " + m_entrantId;

    Data = serialiser.GetHashtable().Copy();
    Data.Set("name", m_name);
    Data.Set("avatar", m_avatar);
}

BrimStructure::eTeam ReadEntrantTeam(KW::DictSerialiser& serialiser) {
    int team = 0;
    serialiser.Serialise("t", team);
    return static_cast<BrimStructure::eTeam>(team);
}

}  // namespace Brim
