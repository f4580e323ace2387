/*
 * Sends the chosen team both as the enum and as its number, and Apply gives the same team to the
 * team data and the campaign. From the reply only the rewards are read, for GetRewards to return.
 */
#include "game/playerdata/requests/SetPlayerAffiliationLogic.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

SetPlayerAffiliationLogic::SetPlayerAffiliationLogic(BrimStructure::eTeam team, bool isAffiliated)
    : TransactionLogic(ORDER_DEPENDENT), m_team(team) {
    m_data.Serialise("team", team);
    m_data.Serialise("team_index", static_cast<int>(team));
    m_data.Serialise("is_affiliated", isAffiliated);
}

void SetPlayerAffiliationLogic::Apply() {
    PlayerData::GetTeamData()->SetTeam(m_team);
    // The campaign takes the team as a number, hence the cast.
    PlayerData::GetCampaignData()->SetTeam(static_cast<int>(m_team));
}

bool SetPlayerAffiliationLogic::HandleResponse(const std::string& json) {
    KW::DictReader(json).Serialise("rewards", m_rewards);
    return true;
}

}  // namespace Brim
