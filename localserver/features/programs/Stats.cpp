// A player's statistics, achievement levels and tasks.
#include "localserver/features/programs/Stats.h"

#include <array>

#include "game/config/client/TutorialParams.h"
#include "game/config/programs/PeriodicTaskParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {

namespace {

using TaskDefinition = PeriodicTaskParams::TaskDefinition;

constexpr const char* kStats = "stats";  ///< The figures and "achievements", as "setPlayerStats" has them.
constexpr const char* kTasks = "tasks";  ///< By task id: "progress" and "collected".

Dictionary ServedTask(Request& request, const std::string& id, const std::string& type, int target,
                      RewardsDefinition reward, double expireTs, int days = 0) {
    KW::DictReader state(request.Player().Document(kTasks).Get(id));
    return {{"id", id},
            {"type", type},
            {"target", target},
            {"reward", ToDictionary(reward)},
            {"expire_ts", expireTs},
            {"days_duration", days},
            {"progress", state.Read<int>("progress")},
            {"collected", state.Read<bool>("collected")}};
}

/// The list expires at the next midnight, when daily tasks start over and scheduled ones may begin. A run of a task
/// that has ended, finished but not collected, stays in the list until it is collected: its reward was earned.
Dictionary ProgramTasks(Request& request) {
    const Dictionary season = CurrentSeason(request);
    const double start = season.Get("start_ts").ToDouble();
    const double finish = season.Get("finish_ts").ToDouble();
    const int today = static_cast<int>((request.Now() - start) / kSecondsPerDay);
    const auto program = KW::DictReader(request.Params("periodic_tasks").At("programs"))
                             .Read<PeriodicTaskParams::SeasonalProgramTasks>(season.Get("program_id").ToString());

    const List tasks;
    const auto add = [&](const TaskDefinition& task, int firstDay, int days) {
        const double begins = start + firstDay * kSecondsPerDay;
        const double ends = std::min(begins + days * kSecondsPerDay, finish);
        if (request.Now() < begins) return;
        // Each run of a task has an id of its own, and so starts unseen and without progress.
        const std::string id = task.m_id + ":" + std::to_string(static_cast<int>(begins / kSecondsPerDay));
        const int runsFor = static_cast<int>(std::ceil((ends - begins) / kSecondsPerDay));
        const Dictionary served = ServedTask(request, id, task.m_type, task.m_target, task.m_reward, ends, runsFor);
        const bool isOwed = !served.Get("collected").ToBool() && served.Get("progress").ToInt() >= task.m_target;
        if (request.Now() < ends || isOwed) tasks.Add(served);
    };
    for (const TaskDefinition& task : program.m_dailyTasks) add(task, today, 1);
    for (const TaskDefinition& task : program.m_scheduledTasks) add(task, task.m_activateDay, task.m_durationDays);
    // The runs of the days before, of which only those still owed are served.
    for (int day = 0; day < today; ++day)
        for (const TaskDefinition& task : program.m_dailyTasks) add(task, day, 1);
    const Dictionary served{
        {"expire_ts", start + (today + 1) * kSecondsPerDay}, {"day_index", today}, {"tasks", tasks}};

    // What begins next, so that the lists can say when.
    const auto preview = [&](TaskDefinition task, int firstDay, int days) {
        const double begins = start + firstDay * kSecondsPerDay;
        const double ends = std::min(begins + days * kSecondsPerDay, finish);
        return Dictionary{{"id", task.m_id},
                          {"type", task.m_type},
                          {"target", task.m_target},
                          {"reward", ToDictionary(task.m_reward)},
                          {"expire_ts", ends},
                          {"days_duration", static_cast<int>(std::ceil((ends - begins) / kSecondsPerDay))}};
    };
    if (!program.m_dailyTasks.empty() && start + (today + 1) * kSecondsPerDay < finish)
        served.Set("next_daily_task", preview(program.m_dailyTasks.front(), today + 1, 1));
    for (const TaskDefinition& task : program.m_scheduledTasks) {
        if (task.m_activateDay <= today || start + task.m_activateDay * kSecondsPerDay >= finish) continue;
        served.Set("next_program_task", preview(task, task.m_activateDay, task.m_durationDays));
        break;
    }
    return served;
}

Dictionary FtueTasks(Request& request) {
    const List tasks;
    for (const TutorialParams::FtueTaskData& task : TutorialParams::Instance()->m_ftueTaskData) {
        const Dictionary served =
            ServedTask(request, task.m_id, task.m_taskType, task.m_target, task.m_reward, task.m_expireTs);
        served.Set("mode", task.m_mode);
        tasks.Add(served);
    }
    return {{"tasks", tasks}};
}

void SendStats(Request& request) {
    const Dictionary stats = request.Player().Document(kStats).Copy();
    if (!stats.Has("achievements")) stats.Set("achievements", Dictionary());
    stats.Set("program_tasks", ProgramTasks(request));
    stats.Set("ftue_tasks", FtueTasks(request));
    // The client looks up the tasks that it has seen, so it must know who has logged in.
    request.CommandAfterReply("setPlayerStats", stats);
}

void RefreshDailyTasks(Request& request) {
    SendSeason(request);
    SendStats(request);
}

/// The served list of that id: the program's tasks running now, or the new players' tasks.
List ServedTasks(Request& request, const std::string& listId) {
    if (listId == "program_tasks") return ProgramTasks(request).At("tasks").AsList();
    if (listId == "ftue_tasks") return FtueTasks(request).At("tasks").AsList();
    return {};
}

/// A task that has expired can still be collected once done, but counts nothing more.
bool IsRunning(Request& request, const Dictionary& task) {
    const double expires = task.Get("expire_ts").ToDouble();
    return expires < 0 || request.Now() < expires;
}

void GiveFtuePassPoints(Request& request, const std::string& taskId) {
    for (const TutorialParams::FtueTaskData& task : TutorialParams::Instance()->m_ftueTaskData) {
        if (task.m_id != taskId || task.m_pointsValue <= 0) continue;
        const Dictionary pass = request.Player().Document("ftue_pass");
        pass.Set("points", pass.Get("points").ToInt() + task.m_pointsValue);
        request.Command("setFtueTaskData", pass);
    }
}

/// Pays a finished task once. A task of the new players' pass also moves that pass on by its points.
void CollectTask(Request& request) {
    const std::string listId = request.Text("list_id");
    const std::string taskId = request.Text("task_id");
    const List served = ServedTasks(request, listId);
    const auto& items = served.Items();
    const auto found = std::ranges::find_if(
        items, [&](const Value& task) { return task.AsDictionary().Get("id").ToString() == taskId; });
    if (found == items.end()) Decline("INVALID");
    const Dictionary& task = found->AsDictionary();
    if (task.Get("collected").ToBool()) Decline("ALREADY_COLLECTED");
    if (task.Get("progress").ToInt() < task.Get("target").ToInt()) Decline("NOT_COMPLETE");

    DictionaryIn(request.Player().Document(kTasks), taskId).Set("collected", true);
    RewardsDefinition reward;
    ReadInto(reward, task.At("reward").AsDictionary());
    RewardsDefinition granted = Grant(request, reward);
    if (listId == "ftue_tasks") GiveFtuePassPoints(request, taskId);
    SendStats(request);
    request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(granted)}});
}

/// Progress that the client counted itself, as amounts to add by task id. The whole request is checked before any of
/// it counts, so that one bad entry loses nothing and counts nothing. A task that has ended or been collected counts
/// nothing more, and none goes past its target.
/// The kinds of task whose progress the server counts from the requests that make it: a client may not add to them,
/// save a developer's under test controls.
bool IsCountedByTheServer(const std::string& type) {
    static constexpr std::array kCounted{"play_matches", "win_matches", "score_touchdowns", "open_packs"};
    return std::ranges::find(kCounted, type) != kCounted.end();
}

void BulkUpdateTaskProgress(Request& request) {
    const std::string listId = request.Text("list_id");
    if (listId != "program_tasks" && listId != "ftue_tasks") Reject("There is no task list \"" + listId + "\"");
    const Value& sent = request.Fields().Get("progress");
    if (!sent.IsDictionary()) Reject("The field \"progress\" must map task ids to amounts");
    const List served = ServedTasks(request, listId);
    std::vector<std::pair<Dictionary, int>> counted;
    for (const auto& [taskId, amount] : sent.AsDictionary()) {
        if (!amount.IsInteger() || amount.ToLong() <= 0 || amount.ToLong() > std::numeric_limits<int>::max())
            Reject("The progress of \"" + taskId + "\" must be a whole number above 0");
        const auto found = std::ranges::find_if(
            served.Items(), [&](const Value& task) { return task.AsDictionary().Get("id").ToString() == taskId; });
        if (found == served.Items().end()) Reject("There is no task \"" + taskId + "\" in " + listId);
        const std::string type = found->AsDictionary().Get("type").ToString();
        if (IsCountedByTheServer(type) && !request.Server().settings.testControls)
            Reject("The server counts the progress of \"" + type + "\" tasks itself");
        counted.emplace_back(found->AsDictionary(), amount.ToInt());
    }
    const Dictionary progress = request.Player().Document(kTasks);
    for (const auto& [task, amount] : counted) {
        if (task.Get("collected").ToBool() || !IsRunning(request, task)) continue;
        const Dictionary state = DictionaryIn(progress, task.Get("id").ToString());
        const int target = task.Get("target").ToInt();
        state.Set("progress", static_cast<int>(std::min<std::int64_t>(
                                  std::int64_t{state.Get("progress").ToInt()} + amount, target)));
    }
    SendStats(request);
    request.Reply({{"status", "SUCCESS"}});
}

const Feature kPlayerStats = Feature("stats")
                                 .OnLogin(SendStats)
                                 .Handle("refreshDailyTasks", RefreshDailyTasks)
                                 .Handle("collectTask", CollectTask)
                                 .Handle("bulkUpdateTaskProgress", BulkUpdateTaskProgress);

/// A figure of one match, as the client reports it, in whole units and within what a match of four short quarters
/// can hold.
int MatchFigure(const Dictionary& figures, const char* key) {
    constexpr double kMostInAMatch = 5000;
    const Value& value = figures.Get(key);
    return value.IsNumber() ? static_cast<int>(std::clamp(value.ToDouble(), 0.0, kMostInAMatch)) : 0;
}

}  // namespace

void CountTaskProgress(Request& request, const std::string& type, int amount) {
    if (amount <= 0) return;
    const Dictionary progress = request.Player().Document(kTasks);
    bool counted = false;
    for (const char* listId : {"program_tasks", "ftue_tasks"}) {
        for (const Value& entry : ServedTasks(request, listId)) {
            const Dictionary& task = entry.AsDictionary();
            if (task.Get("type").ToString() != type || task.Get("collected").ToBool() || !IsRunning(request, task))
                continue;
            const int target = task.Get("target").ToInt();
            const Dictionary state = DictionaryIn(progress, task.Get("id").ToString());
            state.Set("progress", std::min(state.Get("progress").ToInt() + amount, target));
            counted = true;
        }
    }
    if (counted) SendStats(request);
}

void SetTaskProgress(Request& request, const std::string& listId, const std::string& taskId, int progress) {
    const List served = ServedTasks(request, listId);
    const auto found = std::ranges::find_if(
        served.Items(), [&](const Value& task) { return task.AsDictionary().Get("id").ToString() == taskId; });
    if (found == served.Items().end()) Reject("There is no task \"" + taskId + "\" in " + listId);
    const int target = found->AsDictionary().Get("target").ToInt();
    const Dictionary state = DictionaryIn(request.Player().Document(kTasks), taskId);
    state.Set("progress", std::clamp(progress, 0, target));
    if (progress < target) state.Set("collected", false);
    SendStats(request);
}

void CountMatchStats(Request& request, bool isForfeit, bool isWon, const char* winStatistic) {
    const Dictionary stats = request.Player().Document(kStats);
    const auto add = [&](const char* key, int amount) { stats.Set(key, stats.Get(key).ToInt() + amount); };
    add("matches_played", 1);
    if (winStatistic) add(winStatistic, 1);
    const Value& sent = request.Fields().Get("stats");
    if (!isForfeit && sent.IsDictionary()) {
        const Dictionary& figures = sent.AsDictionary();
        // The statistic on the left sums the match's figure on the right.
        for (const auto& [total, figure] : {std::pair{"total_distance_ran", "total_distance_ran"},
                                            {"total_distance_passed", "total_distance_passed"},
                                            {"total_touchdowns_scored", "touchdowns"},
                                            {"total_qb_touchdowns_scored", "qb_touchdowns"},
                                            {"number_of_one_point_conversions", "one_point_conversions"},
                                            {"number_of_two_point_conversions", "two_point_conversions"},
                                            {"total_touchdowns_scored_by_diving", "touchdowns_scored_by_diving"}})
            add(total, MatchFigure(figures, figure));
        for (const auto& [longest, figure] : {std::pair{"longest_running_play", "longest_distance_ran"},
                                              {"longest_throwing_play", "longest_distance_passed"}})
            stats.Set(longest, std::max(stats.Get(longest).ToInt(), MatchFigure(figures, figure)));
    }
    SendStats(request);
    CountTaskProgress(request, "play_matches", 1);
    if (isWon) CountTaskProgress(request, "win_matches", 1);
    if (!isForfeit && sent.IsDictionary())
        CountTaskProgress(request, "score_touchdowns", MatchFigure(sent.AsDictionary(), "touchdowns"));
}

void SendPlayerStats(Request& request) { SendStats(request); }

}  // namespace Brim::LocalServer
