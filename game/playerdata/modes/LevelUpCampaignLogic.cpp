/*
 * Sends the campaign's difficulty and score delta, both read once at construction, with a
 * levelUpCampaign request. The rewards are filled in only when the response is handled.
 */
#include "game/playerdata/modes/LevelUpCampaignLogic.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"

namespace Brim {

LevelUpCampaignLogic::LevelUpCampaignLogic() : TransactionLogic(ORDER_DEPENDENT) {
    const auto campaign = PlayerData::GetCampaignData();
    m_data.Serialise("difficulty", campaign->Difficulty());
    m_data.Serialise("score_delta", campaign->ScoreDelta());
}

bool LevelUpCampaignLogic::HandleResponse(const std::string& json) {
    KW::DictReader(json).Serialise("rewards", m_rewards);
    return true;
}

}  // namespace Brim
