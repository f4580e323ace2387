/*
 * Turns task lists from the account stats into UI variables and lets a row collect its task. The
 * two screen components read their TaskList, flag new tasks, publish the lists and then record the
 * tasks as seen. Each row receives one Task through OnInitItem, and PassTaskItem::Refresh writes
 * its variables, with a hook for what the two row types add. Collecting changes the local player
 * data first and asks the server afterwards, so OnRefused has to undo the credit. The new marks
 * outlive a redraw because their ids sit in a set that all the rows share.
 */
#include "game/ui/shop/programs/PassTasks.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/CollectRequests.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shop/programs/PassPanelOwner.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using PeriodicTasks::Task;
using PeriodicTasks::TaskList;

namespace {

constexpr double kSecondsPerDay = 86400;

// Takes the vector by value, so sorting leaves the caller's order alone. The sort is stable: tasks
// in the same state keep the order they had in the task list.
List InDisplayOrder(std::vector<Ref<Task>> tasks) {
    std::ranges::stable_sort(
        tasks, {}, [](const Ref<Task>& task) { return PassTaskItem::DisplayOrder(PassTaskItem::StateOf(*task)); });
    List list;
    for (const Ref<Task>& task : tasks) list.Add(task);
    return list;
}

// This test divides special tasks from the others, so a task that pays points along with something
// else still counts as a daily or program task.
bool PaysProgramPoints(const Task& task) {
    return task.Rewards().ContainsItemType(RewardsDefinition::Item::eType::program_points);
}

/// Whether a preview of the next task names one, and when it begins.
std::pair<bool, double> Upcoming(const Ref<Task>& next) {
    // A preview with an empty id counts as no task; the zero time that goes with it has no meaning
    // while the flag is false.
    if (!next || next->Id().empty()) return {false, 0};
    // The start is worked back from the end: a one-day task that expires at 864000 begins at
    // 864000 - 86400 = 777600.
    return {true, next->ExpireTs() - next->DaysDuration() * kSecondsPerDay};
}

/// The tasks that were new when they came into view. They keep their mark while their tab stays chosen, though they
/// count as seen at once, and a collected task's answer or a scroll draws their rows again.
Engine::Global<std::unordered_set<std::string>> g_shownAsNew;

// Must run before RecordTasksSeen on the same list, as the flags are meant to hold what was new
// until now.
void MarkNewTasks(const TaskList& list) {
    for (const Ref<Task>& task : list.Tasks()) task->IsNew = list.IsNewTask(task->Id());
}

}  // namespace

ENGINE_REGISTER(ProgramScreenTasks);
ENGINE_REGISTER(FtueScreenTasks);
ENGINE_REGISTER(PassTaskItem);
ENGINE_REGISTER(ProgramTaskItem);
ENGINE_REGISTER(FtueTaskItem);

void ProgramScreenTasks::Describe(Type<ProgramScreenTasks>&) {}

// With no tasks it only clears tasks_available and stops, so the other variables keep their last
// values.
void ProgramScreenTasks::Refresh() {
    m_dd = GetComponent<UIDataDictionary>();
    m_owner = GetComponentInParent<IPassPanelOwner>(true);
    TaskList& list = *PlayerData::GetAccountStats()->m_programTasks;
    if (list.Tasks().empty()) return m_dd->SetVariable("tasks_available", false);
    m_dd->SetVariable("tasks_available", true);

    // The lists are sorted and sent again only when the tab has changed or there is no owner to
    // ask. A refresh on the same tab, such as the one after a collect, does not move the rows
    // here.
    if (!m_owner || m_owner->HasTabChanged()) {
        MarkNewTasks(list);
        std::vector<Ref<Task>> special, daily, program;
        for (const Ref<Task>& task : list.Tasks()) {
            // The points test comes first, so a one-day task without program points lands among
            // the special ones and not the daily ones.
            if (!PaysProgramPoints(*task))
                special.push_back(task);
            else if (task->DaysDuration() == 1)
                daily.push_back(task);
            else
                program.push_back(task);
        }
        m_dd->SetVariables({{"special_tasks", InDisplayOrder(special)},
                            {"daily_tasks", InDisplayOrder(daily)},
                            {"program_tasks", InDisplayOrder(program)}});
        // Comes after the marking above, and only when the lists were really sent.
        list.RecordTasksSeen();
    }

    // The previews are sent on every refresh that finds tasks, even when the lists stay as they
    // are.
    const auto [hasSpecial, specialTs] = Upcoming(list.m_nextSpecialTask);
    const auto [hasDaily, dailyTs] = Upcoming(list.m_nextDailyTask);
    const auto [hasProgram, programTs] = Upcoming(list.m_nextProgramTask);
    m_dd->SetVariables({{"has_upcoming_specialtask", hasSpecial},
                        {"upcoming_specialtask_ts", specialTs},
                        {"has_upcoming_dailytask", hasDaily},
                        {"upcoming_dailytask_ts", dailyTs},
                        {"has_upcoming_programtask", hasProgram},
                        {"upcoming_programtask_ts", programTs}});
}

void FtueScreenTasks::Describe(Type<FtueScreenTasks>&) {}

// Unlike the program's screen it neither sorts nor asks whether the tab has changed, so each call
// marks and sends the whole list again.
void FtueScreenTasks::Refresh() {
    m_dd = GetComponent<UIDataDictionary>();
    TaskList& list = *PlayerData::GetAccountStats()->m_ftueTasks;
    if (list.Tasks().empty()) return m_dd->SetVariable("tasks_available", false);
    MarkNewTasks(list);
    List tasks;
    for (const Ref<Task>& task : list.Tasks()) tasks.Add(task);
    m_dd->SetVariables({{"tasks_available", true}, {"ftue_tasks", tasks}});
    list.RecordTasksSeen();
}

void PassTaskItem::Describe(Type<PassTaskItem>& type) { type.Handler("Collect", &PassTaskItem::Collect); }

// Lower numbers come first in the list; 4 catches a value outside the enum.
int PassTaskItem::DisplayOrder(eState state) {
    switch (state) {
        case eState::Finished: return 0;
        case eState::Active: return 1;
        case eState::Collected: return 2;
        case eState::Expired: return 3;
    }
    return 4;
}

// The set is shared by all the rows, so this drops the marks of both kinds of task at once.
void PassTaskItem::ForgetNewBadges() { g_shownAsNew->clear(); }

// The order of the tests decides. A collected task stays Collected whatever its clock says, and
// one that can be collected shows as Finished even past its end. A negative expiry means that the
// task never expires; a task whose expiry equals the current time has already expired.
PassTaskItem::eState PassTaskItem::StateOf(const Task& task) {
    if (task.IsCollected()) return eState::Collected;
    if (task.CanCollect()) return eState::Finished;
    if (task.ExpireTs() >= 0 && task.ExpireTs() <= KW::SyncedTime::GetCurrentTimeInSeconds()) return eState::Expired;
    return eState::Active;
}

// A row without a task or a dictionary is left undrawn. The task's id also names the row for the
// tutorial mask, so a lesson can point at a given task.
void PassTaskItem::OnInitItem(int, const Value& data) {
    m_task = data.To<Ref<Task>>();
    m_dd = GetComponent<UIDataDictionary>();
    if (m_task) TutorialMaskTarget::NameUnder(*this, m_task->Id());
    if (m_task && m_dd) Refresh();
}

void PassTaskItem::Refresh() {
    Task& task = *m_task;
    // The id goes into the shared set before the flag is cleared further down; a later draw finds
    // the mark there and not in the flag.
    if (task.IsNew) g_shownAsNew->insert(task.Id());
    m_dd->SetVariable(COLLECTABLE_KEY, task.CanCollect());
    // A task that pays nothing shows no reward, rather than the one that its row showed for another task.
    const auto& items = task.Rewards().m_items;
    // The row has room for one reward, so only the first item is shown, while a collect pays the
    // task's whole reward.
    const RewardsDefinition::Item* first = items.empty() ? nullptr : &items.front();
    m_dd->SetVariables({{"player_reward", first ? Value::From(RewardsDefinition{.m_items = {*first}}) : Value()},
                        {"player_reward_type", first ? Value(first->m_type) : Value()},
                        {"player_reward_count", first ? first->m_num : 0}});
    std::string name, progress;
    float fraction = 0;
    task.GetItemData(name, progress, fraction);
    // The bar is capped at full: a fraction of 1.4 is sent as 1, while the progress text is passed
    // on as it came.
    m_dd->SetVariables({{"can_expire", task.ExpireTs() >= 0},
                        {"time", task.ExpireTs()},
                        {"name", name},
                        {"progress_string", progress},
                        {"progress_float", std::min(fraction, 1.0f)},
                        {"is_new", g_shownAsNew->contains(task.Id())},
                        {"id", task.Id()}});
    AddAdditionalDataOnRefresh();
    task.IsNew = false;
    // The time is displayed for Active tasks alone; the other three states hide it.
    const eState state = StateOf(task);
    m_dd->SetVariables({{IS_DISPLAY_TIME_KEY, state == eState::Active}, {STATE_KEY, EnumName(state)}});
}

// Needs a task that can be collected and whose list is still alive, since the request is made for
// both.
void PassTaskItem::Collect() {
    if (!m_task || !m_task->CanCollect() || !m_task->List) return;
    // The button goes off and the row shows Collected before any answer arrives.
    m_dd->SetVariables({{COLLECTABLE_KEY, false}, {STATE_KEY, EnumName(eState::Collected)}});
    const Ref<TaskList> list = m_task->List.Lock();
    const auto request = Make<CollectTaskLogic>(list, m_task);
    // A false result means that the reward cannot be finished locally, so the busy dialog stays up
    // until the reply closes it.
    const bool needsReply = !PlayerData::Instance()->TryReward(m_task->Rewards());
    m_task->SetCollected();
    // The callback holds the request itself, as it has to ask it whether the server refused.
    request->Submit({this, [this, request](auto&&) {
                         BusyDialog::Close();
                         if (request->WasRefused()) return OnRefused();
                         if (const auto owner = GetComponentInParent<IPassPanelOwner>(true)) owner->Refresh();
                     }});
    if (needsReply) BusyDialog::Show("TEXT_Busy");
}

/// The reward credited ahead of the server is taken back, and the tasks and the season are asked for again; the pass
/// shows them as they arrive.
void PassTaskItem::OnRefused() {
    using eType = RewardsDefinition::Item::eType;
    // Reverses resources and program points, the two kinds handled here: 50 points are undone with
    // AwardPoints(-50).
    for (const RewardsDefinition::Item& item : m_task->Rewards().m_items) {
        if (item.m_type == eType::resource)
            PlayerData::GetResources()->SpendResource(item.m_resourceType, item.m_num, true);
        if (item.m_type == eType::program_points) PlayerData::GetSeasonalProgramData()->AwardPoints(-item.m_num);
    }
    MessageDialog::Show("TEXT_LiveHub_TaskRefused", "TEXT_OK");
    Make<KW::Server::GenericServerTransactionLogic>("refreshDailyTasks", KW::Server::TransactionLogic::ORDER_DEPENDENT)
        ->Submit({this, [this](auto&&) {
                      if (const auto owner = GetComponentInParent<IPassPanelOwner>(true)) owner->Refresh();
                  }});
}

void ProgramTaskItem::AddAdditionalDataOnRefresh() {
    Variables()->SetVariable("program_id", PlayerData::GetSeasonalProgramData()->ProgramId());
}

// The value comes from the tutorial settings, from the first entry whose id matches the task.
void FtueTaskItem::AddAdditionalDataOnRefresh() {
    for (const TutorialParams::FtueTaskData& task : TutorialParams::Instance()->m_ftueTaskData)
        if (task.m_id == m_task->Id()) return Variables()->SetVariable("points_value", task.m_pointsValue);
}

}  // namespace Brim
