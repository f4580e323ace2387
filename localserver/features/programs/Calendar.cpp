// The calendar of daily rewards: a day's reward can be collected once the wait after the last collection is over, and
// a calendar that has ended, missed a day that it may not miss, or been collected to its last day gives way to the
// next.
#include "game/config/programs/RewardCalenderParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Greetings.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {

namespace {

using Calendar = RewardCalenderParams::Calendar;

constexpr const char* kCalendar = "calendar";  ///< As "setRewardCalender" has it.
constexpr const char* kFirstCalendar = "new_user";

/// The calendar that follows `previous`: the first one that is not for new players, or the first of all.
int NextCalendarIndex(int previous) {
    const auto& calendars = RewardCalenderParams::Instance()->m_calenders;
    for (int index = 0; index < std::ssize(calendars); ++index) {
        if (calendars[index]->m_id != kFirstCalendar) return index;
    }
    return previous < 0 && !calendars.empty() ? 0 : std::max(previous, 0);
}

int FirstCalendarIndex() {
    const auto& calendars = RewardCalenderParams::Instance()->m_calenders;
    for (int index = 0; index < std::ssize(calendars); ++index) {
        if (calendars[index]->m_id == kFirstCalendar) return index;
    }
    return NextCalendarIndex(-1);
}

void StartCalendar(Request& request, int index) {
    const Dictionary params = request.Params("rewardCalender");
    const int duration = RewardCalenderParams::Instance()->m_calenderMaxDuration;
    request.Player().Replace(kCalendar, {{"calender_start_ts", request.Now()},
                                         {"calender_end_ts", duration > 0 ? request.Now() + duration : 0.0},
                                         {"calender_index", index},
                                         {"last_collected_reward", -1},
                                         {"last_collected_reward_ts", 0.0},
                                         {"collection_buffer_time", params.At("collection_buffer_time")},
                                         {"collection_period", params.At("collection_period")}});
}

/// The player's calendar and its configuration, which may be gone from the game data.
struct PlayerCalendar {
    explicit PlayerCalendar(Request& request) : state(request.Player().Document(kCalendar)), now(request.Now()) {
        const auto& calendars = RewardCalenderParams::Instance()->m_calenders;
        const int index = Index();
        if (index >= 0 && index < std::ssize(calendars)) config = calendars[index];
    }

    bool Exists() const { return state.Has("calender_index"); }
    int Index() const { return Exists() ? state.Get("calender_index").ToInt() : -1; }
    int LastCollected() const { return Exists() ? state.Get("last_collected_reward").ToInt() : -1; }
    double NextCollectionTs() const {
        return state.Get("last_collected_reward_ts").ToDouble() + state.Get("collection_buffer_time").ToDouble();
    }
    double EndOfCollectionTs() const { return NextCollectionTs() + state.Get("collection_period").ToDouble(); }
    bool CanCollect() const { return now > NextCollectionTs(); }

    const RewardCalenderParams::DailyReward* Day(int id) const {
        if (!config) return nullptr;
        const auto found = std::ranges::find(config->m_rewards, id, &RewardCalenderParams::DailyReward::m_id);
        return found == config->m_rewards.end() ? nullptr : &*found;
    }

    /// As the client works it out, and also when its days are all collected and the next would be due.
    bool HasEnded() const {
        if (!config) return true;
        const double end = state.Get("calender_end_ts").ToDouble();
        if (end != 0 && now > end) return true;
        if (LastCollected() < 0) return false;
        if (config->m_resetOnRewardMiss && now > EndOfCollectionTs()) return true;
        return CanCollect() && !Day(LastCollected() + 1);
    }

    Dictionary state;
    double now;
    Engine::Ref<Calendar> config;
};

void SendCalendar(Request& request) {
    const Dictionary state = request.Player().Document(kCalendar);
    if (state.Has("calender_index")) request.Command("setRewardCalender", state);
}

void StartFirstCalendar(Request& request) {
    if (!IsQuietAccount(request)) StartCalendar(request, FirstCalendarIndex());
}

void CollectReward(Request& request) {
    PlayerCalendar calendar(request);
    const int day = calendar.LastCollected() + 1;
    const RewardCalenderParams::DailyReward* reward = calendar.Day(day);
    // The client shows its guess of the next day until it hears otherwise, so every answer brings the calendar.
    const auto refuse = [&](const char* status) {
        SendCalendar(request);
        request.Reply({{"status", status}});
    };
    if (!calendar.Exists() || calendar.HasEnded()) return refuse("CALENDAR_EXPIRED");
    if (request.Int("expected_reward_id") != day || !reward) return refuse("WRONG_DAY");
    if (!calendar.CanCollect()) return refuse("NOT_READY");

    calendar.state.Set("last_collected_reward", day);
    calendar.state.Set("last_collected_reward_ts", request.Now());
    RewardsDefinition granted = Grant(request, RewardsDefinition{.m_items = {reward->m_reward}});
    SendCalendar(request);
    request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(granted)}});
}

void ResetCalendar(Request& request) {
    const PlayerCalendar calendar(request);
    if (calendar.Exists() && calendar.HasEnded()) StartCalendar(request, NextCalendarIndex(calendar.Index()));
    SendCalendar(request);
}

const Feature kRewardCalendar = Feature("calendar")
                                    .OnNewAccount(StartFirstCalendar)
                                    .OnLogin(SendCalendar)
                                    .Handle("collectCalenderReward", CollectReward)
                                    .Handle("resetRewardCalender", ResetCalendar);

}  // namespace

}  // namespace Brim::LocalServer
