/*
 * Tracks the player's points and collected tiers on the new players' pass, both of which come from
 * the server in one command. The road itself is read from the tutorial parameters, and most
 * answers come from handing it the collected tiers and, where needed, the points. Task questions
 * go to the account statistics instead.
 */
#include "game/playerdata/programs/PlayerFtueTaskData.h"

#include "framework/server/ServerTransactionController.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/passes/FtuePassTier.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

namespace {

// Looked up on each call and not stored, so callers read the road of the current parameters.
const RewardRoad& Road() { return TutorialParams::Instance()->m_ftueRewardRoad; }

}  // namespace

PlayerFtueTaskData::PlayerFtueTaskData() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setFtueTaskData",
                                                                   {this, &PlayerFtueTaskData::SetFtueTaskData});
}

int PlayerFtueTaskData::GetMaxPoints() const { return Road().GetMaxPoints(); }

bool PlayerFtueTaskData::ShowFtuePass() const {
    const bool isNewPlayer = PlayerData::Instance()->Level() < TutorialParams::Instance()->m_newPlayerLevel;
    // The count is tested before the last tier, because an empty road would ask for tier -1. With
    // 5 tiers, the pass goes once tier 4 is collected, even if earlier ones are not.
    return isNewPlayer && Road().Count() > 0 && !IsCollectedReward(Road().Count() - 1);
}

int PlayerFtueTaskData::GetUncollectedRewardCount() const {
    return Road().CountUncollected(m_collectedFreeRewardTiers, m_points);
}

const RewardRoad::RewardRoadTier* PlayerFtueTaskData::GetHighestCollectedRewardTier() const {
    return Road().GetHighestCollected(m_collectedFreeRewardTiers);
}

const RewardRoad::RewardRoadTier* PlayerFtueTaskData::GetNextRewardTier() const {
    return Road().GetNextToCollect(m_collectedFreeRewardTiers);
}

bool PlayerFtueTaskData::HasUncollectedTask() const {
    return PlayerData::GetAccountStats()->m_ftueTasks->GetNumTasksReadyToCollect(true) > 0;
}

bool PlayerFtueTaskData::HasNewTasks() const { return PlayerData::GetAccountStats()->m_ftueTasks->HasNewTasks(); }

Engine::Ref<RewardRoadPass> PlayerFtueTaskData::GetRewardRoadPass() const {
    RewardRoadPass::Tiers tiers;
    for (int index = 0; index < Road().Count(); ++index) tiers.push_back(Engine::Make<FtuePassTier>(Road(), index));
    // Each call builds a new pass from the points held at that moment, so a view should ask again
    // after m_onDataUpdated.
    return Engine::Make<RewardRoadPass>(std::move(tiers), Road(), m_points);
}

int PlayerFtueTaskData::GetOffscreenTierIndex(const RewardRoadPass::Tiers& tiers) const {
    return RewardRoadPass::GetOffscreenTierIndex(tiers, HasUncollectedReward());
}

void PlayerFtueTaskData::SetFtueTaskData(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("points", m_points);
    reader.Serialise("collected_reward_tiers", m_collectedFreeRewardTiers);
    // Raised last, so that listeners see the points and the tiers from the same message.
    m_onDataUpdated.Raise();
}

}  // namespace Brim
