// The calendar of daily rewards.
#include "localserver/Feature.h"

namespace Brim::LocalServer {

namespace {

constexpr const char* kCalendar = "calendar";  ///< As "setRewardCalender" has it.

void StartCalendar(Request& request) {
    const Dictionary params = request.Params("rewardCalender");
    request.Player().Replace(kCalendar, {{"calender_start_ts", request.Now()},
                                         {"calender_index", 0},
                                         {"last_collected_reward", -1},
                                         {"collection_buffer_time", params.At("collection_buffer_time")},
                                         {"collection_period", params.At("collection_period")}});
}

void SendCalendar(Request& request) { request.Command("setRewardCalender", request.Player().Document(kCalendar)); }

// TODO: handle collecting and resetting, with the calendar's screen.
const Feature kRewardCalendar = Feature("calendar").OnNewAccount(StartCalendar).OnLogin(SendCalendar);

}  // namespace

}  // namespace Brim::LocalServer
