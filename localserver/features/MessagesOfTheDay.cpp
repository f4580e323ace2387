// The messages of the day: those that always run, and one for each day of the server's clock, which runs from its
// start to its end and so greets the player once that day. A new day's first request brings its message to a player who
// is still signed in.
#include <cmath>

#include "localserver/Feature.h"
#include "localserver/features/Greetings.h"

namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24 * 3600.0;

constexpr const char* kDailyPrefix = "daily_";
/// The player's: the "day" whose message he was last sent.
constexpr const char* kSent = "messages_of_the_day";

double Today(const Request& request) { return std::floor(request.Now() / kDay); }

/// The day's message, or null when the game data has none.
Value DailyMessage(Request& request) {
    const List daily = request.Params("messages_of_the_day").Get("daily").AsList();
    if (daily.IsEmpty()) return {};
    const double day = Today(request);
    const Dictionary today = daily.At(static_cast<int>(std::fmod(day, daily.Count()))).AsDictionary().Copy();
    today.Set("id", kDailyPrefix + std::to_string(static_cast<std::int64_t>(day)));
    today.Set("start_ts", day * kDay);
    today.Set("finish_ts", (day + 1) * kDay);
    today.Set("ts", (day + 1) * kDay);  // The page counts down to the next day's.
    return today;
}

List TodaysMessages(Request& request) {
    List messages;
    for (const Value& message : request.Params("messages_of_the_day").Get("always").AsList())
        messages.Add(message.AsDictionary().Copy());
    if (const Value today = DailyMessage(request); !today.IsNull()) messages.Add(today);
    return messages;
}

void SendMessages(Request& request) {
    if (IsQuietAccount(request)) return;
    request.Command("setMessagesOfTheDay", {{"messages", TodaysMessages(request)}});
    request.Player().Document(kSent).Set("day", Today(request));
}

/// A player who stays signed in past midnight of the server's clock has the last day's message taken away and the new
/// day's added by his first request of the day, whichever it is.
void TurnTheDay(Request& request) {
    if (!request.HasPlayer()) return;
    const Dictionary sent = request.Player().Document(kSent);
    if (!sent.Has("day") || sent.At("day").ToDouble() == Today(request)) return;
    sent.Set("day", Today(request));
    request.Command("clearMessagesOfTheDay", {{"prefix", kDailyPrefix}});
    if (const Value today = DailyMessage(request); !today.IsNull())
        request.Command("addMessageOfTheDay", today.AsDictionary());
}

const Feature kMessagesOfTheDay = Feature("messages of the day").OnLogin(SendMessages).OnEveryRequest(TurnTheDay);

}  // namespace
}  // namespace Brim::LocalServer
