// The messages of the day: those that always run, and one for each day of the server's clock, which runs from its
// start to its end and so greets the player once that day.
#include <cmath>

#include "localserver/Feature.h"
#include "localserver/features/Greetings.h"

namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24 * 3600.0;

List TodaysMessages(Request& request) {
    const Dictionary params = request.Params("messages_of_the_day");
    List messages;
    for (const Value& message : params.Get("always").AsList()) messages.Add(message.AsDictionary().Copy());
    const List daily = params.Get("daily").AsList();
    if (daily.IsEmpty()) return messages;
    const double day = std::floor(request.Now() / kDay);
    const Dictionary today = daily.At(static_cast<int>(std::fmod(day, daily.Count()))).AsDictionary().Copy();
    today.Set("id", "daily_" + std::to_string(static_cast<std::int64_t>(day)));
    today.Set("start_ts", day * kDay);
    today.Set("finish_ts", (day + 1) * kDay);
    today.Set("ts", (day + 1) * kDay);  // The page counts down to the next day's.
    messages.Add(today);
    return messages;
}

void SendMessages(Request& request) {
    if (IsQuietAccount(request)) return;
    request.Command("setMessagesOfTheDay", {{"messages", TodaysMessages(request)}});
}

const Feature kMessagesOfTheDay = Feature("messages of the day").OnLogin(SendMessages);

}  // namespace
}  // namespace Brim::LocalServer
