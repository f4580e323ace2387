/*
 * Answers for the player's experience and its thresholds from one of two sources, chosen on each
 * call by whether the XP road is enabled. With the road on, the figures last sent by the server
 * are set against the road's nodes; with it off, the xp resource and the player's level are set
 * against the level thresholds.
 */
#include "game/playerdata/progress/PlayerXPRoadData.h"

#include "framework/server/ServerTransactionController.h"
#include "game/config/cards/LevelingParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {
namespace {

template <class T>
T Nearest(const std::vector<T>& table, std::int64_t index) {
    // The empty test must come first, as std::clamp needs a lower bound no greater than the upper.
    // In a table of 5, index -1 gives entry 0 and index 7 gives entry 4.
    return table.empty() ? T() : table[std::clamp<std::int64_t>(index, 0, std::ssize(table) - 1)];
}

}  // namespace

PlayerXPRoadData::PlayerXPRoadData() {
    using KW::Server::ServerTransactionController;
    ServerTransactionController::RegisterClientCommand("setPlayerXPRoadData",
                                                       {this, &PlayerXPRoadData::SetPlayerXPRoadData});
    // The experience itself arrives with the balances.
    ServerTransactionController::RegisterClientCommand("rewardPlayerXP", {this, [] {}});
}

int PlayerXPRoadData::XP() const {
    return XPRewardRoadParams::Instance()->m_enabled ? m_xp
                                                     : PlayerData::GetResources()->GetResource(eResourceType::xp);
}

int PlayerXPRoadData::ThresholdAt(int offset) const {
    const auto road = XPRewardRoadParams::Instance();
    // With 3 rewards collected, offset 0 reads entry 3 and offset -1 entry 2; with none collected,
    // both read entry 0.
    if (road->m_enabled) return Nearest(road->m_road, std::int64_t{m_rewardsCollected} + offset).m_xp;
    return Nearest(LevelingParams::Instance()->m_xpThresholds, std::int64_t{PlayerData::Instance()->Level()} + offset);
}

void PlayerXPRoadData::SetPlayerXPRoadData(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("xp", m_xp);
    reader.Serialise("rewards_collected", m_rewardsCollected);
    // The server counts the nodes that the experience reaches; a road that is switched off has none.
    RewardsToCollect = 0;
    reader.Serialise("rewards_to_collect", RewardsToCollect);
    ClearUncollectedXP();
    // Raised last, so that listeners find all the new figures in place.
    m_updatedEvents.Raise();
}

}  // namespace Brim
