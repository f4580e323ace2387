#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace KW {
class DictReader;
}

/// The goals of the seasonal program and of the new players' pass. The server sets them and counts the progress.
namespace Brim::PeriodicTasks {

class TaskList;

class Task : public Engine::Object {
public:
    explicit Task(Engine::Handle<TaskList> list) : List(std::move(list)) {}

    void Serialise(KW::DictSerialiser& s);

    const std::string& Id() const { return m_id; }
    const std::string& Type() const { return m_type; }
    /// The type with its mode, as the text keys end.
    std::string Description() const;
    double ExpireTs() const { return m_expireTs; }
    int DaysDuration() const { return m_daysDuration; }
    const RewardsDefinition& Rewards() const { return m_reward; }
    int GetTarget() const { return m_target; }
    int GetProgress() const { return m_progress; }
    bool IsComplete() const { return m_progress >= m_target; }
    bool IsCollected() const { return m_isCollected; }
    bool CanCollect() const { return IsComplete() && !m_isCollected; }
    void SetCollected() { m_isCollected = true; }
    /// Progress that the client counted itself: it shows at once, up to the target, and waits in the list to be sent
    /// (`TaskList::UpdateProgress`). A collected task, or an amount below 1, counts nothing.
    void AddProgress(int amount);
    /// Adds the progress waiting to be sent to `updates` under the task's id, and forgets it. False when none waited.
    bool AddAndClearUpdates(Engine::Dictionary& updates);
    /// What a row shows. `percentage` is 1 at the target, and goes on past it.
    void GetItemData(std::string& description, std::string& progressionString, float& percentage) const;

    Engine::Handle<TaskList> List;
    bool IsNew = false;  ///< The screens' own mark.

private:
    std::string m_id;
    std::string m_type;
    double m_expireTs = 0;
    int m_daysDuration = 0;
    bool m_isCollected = false;
    int m_target = 0;
    int m_progress = 0;
    RewardsDefinition m_reward;
    std::string m_mode;
    int m_pendingProgress = 0;
};

/// Asks for new tasks when it expires, and remembers on the device which ones the player has seen.
class TaskList : public Engine::Object {
public:
    static constexpr int kNoExpiry = -1;

    explicit TaskList(std::string id) : m_id(std::move(id)) {}

    /// A task that comes again stays the same object.
    void Serialise(KW::DictReader& reader);
    /// Ignores a task that the list lacks.
    void UpdateTask(KW::DictReader& reader);

    const std::string& Id() const { return m_id; }
    int ExpireTS() const { return m_expireTime; }
    const std::vector<Engine::Ref<Task>>& Tasks() const { return m_tasks; }
    /// 0 for a list without an expiry, unless that is ignored.
    int GetNumTasksReadyToCollect(bool ignoreExpireTime) const;
    /// Whether all are collected.
    bool AllTasksComplete() const;

    bool HasNewTasks() const { return !m_newTasks.empty(); }
    bool IsNewTask(const std::string& id) const { return m_newTasks.contains(id); }
    void RecordTasksSeen();
    /// Sends the progress that the tasks counted since the last time, in one request, when there is any.
    void UpdateProgress();

    bool IsDirty = false;  ///< Some task has progress waiting to be sent.

    // Previews of what comes next. They have no id when nothing does.
    Engine::Ref<Task> m_nextSpecialTask;
    Engine::Ref<Task> m_nextDailyTask;
    Engine::Ref<Task> m_nextProgramTask;

    Engine::Event<> m_onSerialised;

private:
    Engine::Ref<Task> FindTask(std::string_view id) const;
    Engine::Ref<Task> ReadPreview(KW::DictReader& reader, std::string_view key);
    void ReadTasks(KW::DictReader& reader);
    void ScheduleRefresh();
    Engine::Routine RefreshAfter(double seconds);
    void FindNewTasks();
    std::string SeenKey() const { return m_id + ":seen_tasks"; }

    std::string m_id;
    int m_expireTime = kNoExpiry;
    int m_currentDay = 0;      ///< The server's day of the list.
    int m_debugDayOffset = 0;  ///< The days that the server's test controls moved its calendar by.
    std::vector<Engine::Ref<Task>> m_tasks;
    std::set<std::string> m_newTasks;
    Engine::RoutineHandle m_refreshRoutine;
};

}  // namespace Brim::PeriodicTasks
