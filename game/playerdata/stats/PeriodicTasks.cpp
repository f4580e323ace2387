/*
 * Keeps lists of timed tasks as the server sends them, and reports back the progress that the
 * client counts itself. A push enters through TaskList::Serialise, which reads the tasks, restarts
 * the refresh timer, works out which tasks are new and then tells the listeners. Local progress
 * goes out in two steps: Task::AddProgress keeps an amount pending and marks its list dirty, and
 * TaskList::UpdateProgress gathers those amounts into one request. The ids that the player has
 * seen are stored in the preferences, and m_newTasks is worked out from them.
 */
#include "game/playerdata/stats/PeriodicTasks.h"

#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/PlayerData.h"

namespace Brim::PeriodicTasks {

using Engine::Ref;

void Task::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("type", m_type);
    s.Serialise("expire_ts", m_expireTs);
    s.Serialise("days_duration", m_daysDuration);
    // Task objects are reused from push to push, so the mark is cleared first: data without
    // "collected" means not collected. Pending progress is not part of the data and survives the
    // read.
    if (s.IsReading()) m_isCollected = false;
    s.Serialise("collected", m_isCollected);
    s.Serialise("target", m_target);
    s.Serialise("progress", m_progress);
    s.Serialise("reward", m_reward);
    s.Serialise("mode", m_mode);
}

std::string Task::Description() const {
    // Type "score" with mode "blitz" gives "score_blitz"; a blank mode or "all" leaves "score".
    return Engine::IsBlank(m_mode) || m_mode == "all" ? m_type : m_type + "_" + m_mode;
}

void Task::GetItemData(std::string& description, std::string& progressionString, float& percentage) const {
    namespace Localization = KW::Frontend::Localization;
    using KW::StringUtils::GetNiceNumber;
    const std::string singular = "TEXT_TaskDescription_Singular_" + Description();
    // The singular text takes no number, and is used just where one exists for this task.
    description = m_target <= 1 && Localization::Exists(singular)
                      ? Localization::Format(singular)
                      : Localization::Format("TEXT_TaskDescription_" + Description(), GetNiceNumber(m_target));
    // The text stops at the target while the percentage does not: 12 of 10 shows "10/10" and gives
    // 1.2. A target of 0 counts as full.
    progressionString = GetNiceNumber(std::min(m_progress, m_target)) + "/" + GetNiceNumber(m_target);
    percentage = m_target == 0 ? 1 : static_cast<float>(m_progress) / static_cast<float>(m_target);
}

void Task::AddProgress(int amount) {
    if (amount <= 0 || m_isCollected) return;
    // Comparing with the target less the amount avoids a sum that could overflow. With target 10,
    // progress 8 and amount 5, the progress shows 10 while all 5 wait to be sent. Progress already
    // past the target stays as it is.
    m_progress = m_progress >= m_target - amount ? std::max(m_progress, m_target) : m_progress + amount;
    // Stops at the largest int instead of overflowing.
    m_pendingProgress = m_pendingProgress > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max()
                                                                                     : m_pendingProgress + amount;
    if (const auto list = List.Get()) list->IsDirty = true;
}

bool Task::AddAndClearUpdates(Engine::Dictionary& updates) {
    if (m_pendingProgress == 0) return false;
    // Adds to what `updates` already holds for this id, so 3 there and 4 pending make 7. The sum
    // is taken in 64 bits because two ints can exceed one.
    const std::int64_t total = std::int64_t{updates.Get(m_id).ToInt()} + m_pendingProgress;
    updates.Set(m_id, static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max())));
    // Forgotten as soon as it is handed over, so that it is not sent twice. The caller must see
    // that `updates` is sent.
    m_pendingProgress = 0;
    return true;
}

void TaskList::Serialise(KW::DictReader& reader) {
    // Data without an expiry makes the list one that does not expire, while the two day values
    // below keep what they had.
    m_expireTime = reader.Read("expire_ts", kNoExpiry);
    m_currentDay = reader.Read("day_index", m_currentDay);
    m_debugDayOffset = reader.Read("debug_day_offset", m_debugDayOffset);
    m_nextSpecialTask = ReadPreview(reader, "next_special_task");
    m_nextDailyTask = ReadPreview(reader, "next_daily_task");
    m_nextProgramTask = ReadPreview(reader, "next_program_task");
    // The tasks must be read before FindNewTasks looks at them, and the expiry before
    // ScheduleRefresh. The event comes last, so that listeners find the list complete.
    ReadTasks(reader);
    ScheduleRefresh();
    FindNewTasks();
    m_onSerialised.Raise();
}

void TaskList::UpdateTask(KW::DictReader& reader) {
    if (const Ref<Task> task = FindTask(reader.Read<std::string>("id"))) task->Serialise(reader);
}

int TaskList::GetNumTasksReadyToCollect(bool ignoreExpireTime) const {
    if (m_expireTime < 0 && !ignoreExpireTime) return 0;
    return static_cast<int>(std::ranges::count_if(m_tasks, &Task::CanCollect));
}

// True for an empty list as well.
bool TaskList::AllTasksComplete() const { return std::ranges::all_of(m_tasks, &Task::IsCollected); }

void TaskList::RecordTasksSeen() {
    if (!HasNewTasks()) return;
    // Replaces the stored ids with those of the current tasks, so a task that has left the list
    // would count as new if it came back later.
    KW::PerPlayerPrefs::SetStringList(SeenKey(), KW::ListExtensions::ConvertList(m_tasks, &Task::Id));
    m_newTasks.clear();
}

void TaskList::UpdateProgress() {
    if (!IsDirty) return;
    IsDirty = false;
    Engine::Dictionary progress;
    for (const Ref<Task>& task : m_tasks) task->AddAndClearUpdates(progress);
    // The flag can be set with nothing to gather, as when the task that counted has since left the
    // list.
    if (progress.IsEmpty()) return;
    using namespace KW::Server;
    const auto request =
        Engine::Make<GenericServerTransactionLogic>("bulkUpdateTaskProgress", TransactionLogic::ORDER_DEPENDENT);
    request->AddData("list_id", m_id);
    request->AddData("progress", progress);
    request->Submit();
}

Ref<Task> TaskList::FindTask(std::string_view id) const {
    return KW::ListExtensions::FirstOrDefault(m_tasks, &Task::Id, id);
}

Ref<Task> TaskList::ReadPreview(KW::DictReader& reader, std::string_view key) {
    // A new object for each push and not null, so test the id to learn whether there is a preview.
    const auto task = Engine::Make<Task>(this);
    reader.Serialise(key, *task);
    return task;
}

void TaskList::ReadTasks(KW::DictReader& reader) {
    std::vector<Ref<Task>> tasks;
    reader.IterateArray("tasks", [&](int, KW::DictReader* element) {
        if (!element) return;
        // Looks among the tasks of the previous push, which is why the new ones gather in a
        // separate vector until the end. A task found again keeps its pending progress, and
        // references to it stay good.
        Ref<Task> task = FindTask(element->Read<std::string>("id"));
        if (!task) task = Engine::Make<Task>(this);
        task->Serialise(*element);
        tasks.push_back(task);
    });
    m_tasks = std::move(tasks);
}

void TaskList::ScheduleRefresh() {
    // Without this, each push would leave another timer running and several refreshes would be
    // asked for.
    m_refreshRoutine.Stop();
    const double secondsLeft = m_expireTime - KW::SyncedTime::GetCurrentTimeInSeconds();
    // With expiry 1000 and time 940 the wait is 60 seconds. An expiry already past, or kNoExpiry,
    // starts no timer.
    if (secondsLeft > 0) m_refreshRoutine = PlayerData::Instance()->StartRoutine(RefreshAfter(secondsLeft));
}

Engine::Routine TaskList::RefreshAfter(double seconds) {
    using namespace KW::Server;
    co_await Engine::WaitRealSeconds(seconds);
    Engine::Make<GenericServerTransactionLogic>("refreshDailyTasks", TransactionLogic::ORDER_DEPENDENT)->Submit();
}

void TaskList::FindNewTasks() {
    std::vector<std::string> seen;
    KW::PerPlayerPrefs::GetStringList(SeenKey(), seen);
    m_newTasks.clear();
    // With nothing stored yet, every task counts as new.
    for (const Ref<Task>& task : m_tasks)
        if (std::ranges::count(seen, task->Id()) == 0) m_newTasks.insert(task->Id());
}

}  // namespace Brim::PeriodicTasks
