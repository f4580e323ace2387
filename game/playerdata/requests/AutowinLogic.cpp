/*
 * Reports the campaign's current week count and arena with a fixed score of 1 to 0 for the player,
 * and keeps the rewards from the reply for the caller to read.
 */
#include "game/playerdata/requests/AutowinLogic.h"

#include "game/playerdata/modes/PlayerCampaignData.h"

namespace Brim {

AutowinCampaignMatchLogic::AutowinCampaignMatchLogic(const PlayerCampaignData& campaign)
    : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("weeks_played", campaign.WeeksPlayed());
    m_data.Serialise("player_score", 1);
    m_data.Serialise("opponent_score", 0);
    m_data.Serialise("arena_id", campaign.ArenaId());
}

bool AutowinCampaignMatchLogic::HandleResponse(const std::string& json) {
    KW::DictReader(json).Serialise("rewards", Rewards);
    return true;
}

}  // namespace Brim
