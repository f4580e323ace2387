#include "game/playerdata/requests/LevelUpLogic.h"

#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

LevelUpXPRoadLogic::LevelUpXPRoadLogic(int amount, int rewardIndex, int rewardsToCollect, int dataVersion)
    : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("amount", amount);
    m_data.Serialise("reward_index", rewardIndex);
    m_data.Serialise("rewards_to_collect", rewardsToCollect);
    m_data.Serialise("data_version", dataVersion);
}

bool LevelUpXPRoadLogic::HandleResponse(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("rewards", Rewards);
    ClientLink::Get().playerLevelReached.Raise(reader.Read<int>("level") + 1);
    return true;
}

}  // namespace Brim
