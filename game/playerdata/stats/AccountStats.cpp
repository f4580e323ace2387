/*
 * Keeps the account's statistics, achievement ladders and two task lists in step with the server,
 * and applies collections locally. The constructor registers the server's commands and builds the
 * achievements. A full push runs through SetPlayerStats, which reads the statistics, then the
 * levels, then the task lists. Collecting goes the other way: the collect requests call
 * SetLastCollectedAchievement before CompleteAchievement, or OnTaskCompleted for a task.
 */
#include "game/playerdata/stats/AccountStats.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/stats/AchievementKinds.h"

namespace Brim {

using Engine::Ref;
using KW::Server::ServerTransactionController;

AccountStats::AccountStats() {
    ServerTransactionController::RegisterClientCommand("setPlayerStats", {this, &AccountStats::SetPlayerStats});
    RegisterTaskUpdate("updateProgramTask", m_programTasks);
    RegisterTaskUpdate("updateFtueTask", m_ftueTasks);

    using enum eAchievementType;
    // The achievements exist from here on at level 0, so GetAchievement finds them before the
    // first push, which then changes their levels and not the list.
    AddAchievements<DistanceAchievement>({total_distance_ran, total_distance_passed});
    AddAchievements<TouchdownAchievement>({total_touchdowns_scored, total_qb_touchdowns_scored,
                                           number_of_one_point_conversions, number_of_two_point_conversions});
    AddAchievements<JoinedGuildAchievement>({join_a_guild});
    // The switch is read once, here. A later change neither adds nor removes the achievement.
    if (ClientTweakParams::Instance()->m_showOrvaneAccountLinkedAchievement)
        AddAchievements<AccountLinkedAchievement>({orvane_account_linked});
}

template <class Kind>
void AccountStats::AddAchievements(std::initializer_list<eAchievementType> types) {
    for (const eAchievementType type : types) m_achievements.push_back(Engine::Make<Kind>(type));
}

void AccountStats::RegisterTaskUpdate(std::string_view command, const Ref<PeriodicTasks::TaskList>& list) {
    // The callback outlives this call, so it captures the list by value and not through the
    // reference parameter.
    const auto update = [list](const std::string& json, const Ref<KW::Server::TransactionLogic>&) {
        KW::DictReader reader(json);
        list->UpdateTask(reader);
    };
    ServerTransactionController::RegisterClientCommand(command, {this, update});
}

Ref<SimpleTargetAchievement> AccountStats::GetAchievement(eAchievementType id) const {
    return KW::ListExtensions::FirstOrDefault(m_achievements, &SimpleTargetAchievement::GetAchievementType, id);
}

// IsComplete reads each kind's progress afresh, so the count follows the current statistics
// without any refresh.
int AccountStats::GetNumCompletedAchievements() const {
    return static_cast<int>(std::ranges::count_if(m_achievements, &SimpleTargetAchievement::IsComplete));
}

// While tutorial achievements are on, IsActive is false for whatever is not a tutorial goal. This
// then turns true once the tutorial goals stand at level 1, even if their ladders go on.
bool AccountStats::AllAchievementsComplete() const {
    return std::ranges::none_of(m_achievements, &SimpleTargetAchievement::IsActive);
}

// The achievement must be in the list, as the lookup is dereferenced. Call this before
// CompleteAchievement: a collection made at level 2 is recorded as 2, and the ladder then moves to
// 3.
void AccountStats::SetLastCollectedAchievement(eAchievementType type) {
    LastRecordedAchievementCollected = type;
    LastRecordedAchievementLevel = GetAchievement(type)->Level();
    LastRecordedAchievementCollectedTS = KW::SyncedTime::GetCurrentTimeInSeconds();
}

void AccountStats::CompleteAchievement(eAchievementType id) {
    const Ref<SimpleTargetAchievement> achievement = GetAchievement(id);
    // Init also picks the next target, or none past the end of the ladder. Progress is not reset,
    // so with targets 10 and 50 a total of 60 leaves the second ready to collect at once.
    achievement->Init(achievement->Level() + 1);
    m_onAchievementUpdated.Raise();
}

void AccountStats::OnTaskCompleted(const Ref<PeriodicTasks::TaskList>& list, const Ref<PeriodicTasks::Task>& task) {
    // Marked before the event is raised, so that listeners already see the task as collected.
    task->SetCollected();
    m_periodicTaskCompleted.Raise(list, task);
}

void AccountStats::SetPlayerStats(const std::string& json) {
    KW::DictReader reader(json);
    Serialise(reader);
    reader.Serialise("achievements", AchievementLevels);
    // Levels already held are applied again even when this push carries none, which picks each
    // target anew.
    if (reader.HasKey("achievements") || !AchievementLevels.empty()) UpdateLevels();
    for (const auto& list : {m_programTasks, m_ftueTasks}) {
        // A list that the push leaves out keeps its tasks and its timer.
        if (!reader.HasKey(list->Id())) continue;
        KW::DictReader tasks(reader.GetHashtable(list->Id()));
        list->Serialise(tasks);
    }
}

void AccountStats::UpdateLevels() {
    for (const Ref<SimpleTargetAchievement>& achievement : m_achievements) {
        const auto served = AchievementLevels.find(Engine::EnumName(achievement->GetAchievementType()));
        // An achievement without a served level keeps its own, but still goes through Init to take
        // its target from the current game data.
        achievement->Init(served == AchievementLevels.end() ? achievement->Level() : served->second);
    }
}

}  // namespace Brim
