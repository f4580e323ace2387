#include "game/playerdata/requests/LevelUpLogic.h"

#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

LevelUpPlayerLogic::LevelUpPlayerLogic(int level, int amount) : TransactionLogic(ORDER_DEPENDENT), m_level(level) {
    m_data.Serialise("amount", amount);
    m_data.Serialise("data_version", XPRewardRoadParams::Instance()->GetGameDataVersion());
}

void LevelUpPlayerLogic::Apply() {
    if (const auto player = PlayerData::Instance()) player->_SetLevel(m_level);
}

bool LevelUpPlayerLogic::HandleResponse(const std::string& json) {
    Status = KW::DictReader(json).Read<std::string>("status");
    // A level-up that the server declines reaches no level.
    if (Status == "SUCCESS") ClientLink::Get().playerLevelReached.Raise(m_level + 1);
    return true;
}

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
    // Only a collection names the level it reached; a refusal, such as a road with nothing left, reaches none.
    if (reader.HasKey("level")) ClientLink::Get().playerLevelReached.Raise(reader.Read<int>("level") + 1);
    return true;
}

}  // namespace Brim
