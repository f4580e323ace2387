// A player's statistics, achievement levels and tasks.
#include "localserver/features/programs/Stats.h"

#include "game/config/client/TutorialParams.h"
#include "game/config/programs/PeriodicTaskParams.h"
#include "localserver/Feature.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {

namespace {

using TaskDefinition = PeriodicTaskParams::TaskDefinition;

constexpr const char* kStats = "stats";  ///< The figures and "achievements", as "setPlayerStats" has them.
constexpr const char* kTasks = "tasks";  ///< By task id: "progress" and "collected".

Dictionary ServedTask(Request& request, const std::string& id, const std::string& type, int target,
                      RewardsDefinition reward, double expireTs) {
    KW::DictReader state(request.Player().Document(kTasks).Get(id));
    return {{"id", id},
            {"type", type},
            {"target", target},
            {"reward", ToDictionary(reward)},
            {"expire_ts", expireTs},
            {"progress", state.Read<int>("progress")},
            {"collected", state.Read<bool>("collected")}};
}

/// The list expires at the next midnight, when daily tasks start over and scheduled ones may begin.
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
        if (request.Now() < begins || request.Now() >= ends) return;
        // Each run of a task has an id of its own, and so starts unseen and without progress.
        const std::string id = task.m_id + ":" + std::to_string(static_cast<int>(begins / kSecondsPerDay));
        tasks.Add(ServedTask(request, id, task.m_type, task.m_target, task.m_reward, ends));
    };
    for (const TaskDefinition& task : program.m_dailyTasks) add(task, today, 1);
    for (const TaskDefinition& task : program.m_scheduledTasks) add(task, task.m_activateDay, task.m_durationDays);
    return {{"expire_ts", start + (today + 1) * kSecondsPerDay}, {"day_index", today}, {"tasks", tasks}};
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

// TODO: count task progress as matches end and packs open; handle collectTask.
const Feature kPlayerStats = Feature("stats").OnLogin(SendStats).Handle("refreshDailyTasks", RefreshDailyTasks);

/// A figure of one match, as the client reports it, in whole units and within what a match of four short quarters
/// can hold.
int MatchFigure(const Dictionary& figures, const char* key) {
    constexpr double kMostInAMatch = 5000;
    const Value& value = figures.Get(key);
    return value.IsNumber() ? static_cast<int>(std::clamp(value.ToDouble(), 0.0, kMostInAMatch)) : 0;
}

}  // namespace

void CountMatchStats(Request& request, bool isForfeit, const char* winStatistic) {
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
}

}  // namespace Brim::LocalServer
