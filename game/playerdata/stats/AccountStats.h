#pragma once

#include "game/playerdata/stats/AccountStatistics.h"
#include "game/playerdata/stats/Achievement.h"
#include "game/playerdata/stats/PeriodicTasks.h"

namespace Brim {

/// The player's statistics, with the achievements that measure them and the two lists of tasks.
class AccountStats : public Engine::Object, public AccountStatistics {
public:
    AccountStats();

    const std::vector<Engine::Ref<SimpleTargetAchievement>>& Achievements() const { return m_achievements; }
    /// Empty for one that is switched off.
    Engine::Ref<SimpleTargetAchievement> GetAchievement(eAchievementType id) const;
    /// Those that are ready to collect.
    int GetNumCompletedAchievements() const;
    bool HasAchievementToCollect() const { return GetNumCompletedAchievements() > 0; }
    /// Whether none has a target left.
    bool AllAchievementsComplete() const;

    // The local effects of collecting.
    void SetLastCollectedAchievement(eAchievementType type);
    void CompleteAchievement(eAchievementType id);
    void OnTaskCompleted(const Engine::Ref<PeriodicTasks::TaskList>& list,
                         const Engine::Ref<PeriodicTasks::Task>& task);

    std::map<std::string, int> AchievementLevels;  ///< As last served, by the name of the type.
    eAchievementType LastRecordedAchievementCollected{};
    int LastRecordedAchievementLevel = 0;
    double LastRecordedAchievementCollectedTS = 0;  ///< 0 until the first collection.

    const Engine::Ref<PeriodicTasks::TaskList> m_programTasks = Engine::Make<PeriodicTasks::TaskList>("program_tasks");
    const Engine::Ref<PeriodicTasks::TaskList> m_ftueTasks = Engine::Make<PeriodicTasks::TaskList>("ftue_tasks");

    Engine::Event<> m_onAchievementUpdated;  ///< Only for a local collection.
    Engine::Event<Engine::Ref<PeriodicTasks::TaskList>, Engine::Ref<PeriodicTasks::Task>> m_periodicTaskCompleted;

private:
    void SetPlayerStats(const std::string& json);
    void UpdateLevels();
    void RegisterTaskUpdate(std::string_view command, const Engine::Ref<PeriodicTasks::TaskList>& list);
    template <class Kind>
    void AddAchievements(std::initializer_list<eAchievementType> types);

    std::vector<Engine::Ref<SimpleTargetAchievement>> m_achievements;
};

}  // namespace Brim
