/*
 * Fills in the message about changed powers, always with the lineups and the data versions, but
 * with the cards only while they are few enough.
 */
#include "game/playerdata/team/SynergyUpdatedLogic.h"

#include "framework/server/ServerGameParams.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {

SynergyUpdatedLogic::SynergyUpdatedLogic(Powers playerPowers, Powers teamPowers)
    : TransactionLogic(ORDER_DEPENDENT), m_playerPowers(std::move(playerPowers)), m_teamPowers(std::move(teamPowers)) {}

void SynergyUpdatedLogic::GetData(KW::DictWriter& writer) {
    // Too long a list is left out whole, not cut short: with a limit of 50, 51 cards send no
    // "items".
    if (std::ssize(m_playerPowers) <= ClientTweakParams::Instance()->m_synergyClientTweaks.m_maxPlayersToSend)
        writer.Serialise("items", m_playerPowers);
    writer.Serialise("teams", m_teamPowers);
    KW::ServerGameParams::Instance()->SerialiseDataVersions("data_versions", writer);
}

}  // namespace Brim
