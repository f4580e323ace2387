/*
 * Builds the requests that collect an achievement or a task, and applies their effects to
 * AccountStats. The constructors write what the server is told from the state before the
 * collection, and Apply then changes that state. Building the achievement request already records
 * the collection and credits a reward, so build one just for a collection that is to be sent.
 */
#include "game/playerdata/stats/CollectRequests.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

namespace {

void WriteLastCollection(KW::DictWriter& writer, const AccountStats& stats) {
    // The time is 0 until a first collection, and "N/A" then goes out under a key of its own in
    // place of the three below.
    if (stats.LastRecordedAchievementCollectedTS <= 0) return writer.Serialise("last_collected_achievement", "N/A");
    writer.Serialise("last_collected_achievement_type", stats.LastRecordedAchievementCollected);
    writer.Serialise("last_collected_achievement_level", stats.LastRecordedAchievementLevel);
    writer.Serialise("last_collected_achievement_ts", stats.LastRecordedAchievementCollectedTS);
}

void CreditFirstReward(const SimpleTargetAchievement& achievement) {
    const auto& target = achievement.CurrentTarget();
    // Nothing is credited without a current target or when its rewards are empty. Items after the
    // first are not credited here.
    if (!target || target->m_rewards.m_items.empty()) return;
    const RewardsDefinition::Item& item = target->m_rewards.m_items.front();
    if (item.m_resourceType != eResourceType::NUM)
        PlayerData::GetResources()->RewardResource(item.m_resourceType, item.m_num, true);
}

}  // namespace

CollectAchievementLogic::CollectAchievementLogic(eAchievementType achievementType, bool isTutorial)
    : m_id(achievementType), m_isTutorial(isTutorial) {
    const auto stats = PlayerData::GetAccountStats();
    const auto achievement = stats->GetAchievement(m_id);
    m_data.Serialise("id", m_id);
    // The achievement must exist, as it is used without a check.
    achievement->AddLogicData(m_data);
    // This sends the previous collection, so it has to come before the next line overwrites that
    // record with this one.
    WriteLastCollection(m_data, *stats);
    stats->SetLastCollectedAchievement(m_id);
    // Has to happen before Apply, which moves the achievement on to its next target and so to
    // other rewards.
    CreditFirstReward(*achievement);
}

void CollectAchievementLogic::Apply() { PlayerData::GetAccountStats()->CompleteAchievement(m_id); }

CollectTaskLogic::CollectTaskLogic(Engine::Ref<PeriodicTasks::TaskList> list, Engine::Ref<PeriodicTasks::Task> task)
    : m_list(std::move(list)), m_task(std::move(task)) {
    m_data.Serialise("list_id", m_list->Id());
    m_data.Serialise("task_id", m_task->Id());
    m_data.Serialise("task_type", m_task->Type());
}

void CollectTaskLogic::Apply() { PlayerData::GetAccountStats()->OnTaskCompleted(m_list, m_task); }

bool CollectTaskLogic::HandleResponse(const std::string& json) {
    // Kept for WasRefused, which takes an empty status as no refusal.
    KW::DictReader(json).Serialise("status", m_status);
    return true;
}

}  // namespace Brim
