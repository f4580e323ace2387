// The messages of the day: those that always run, and one for each day of the server's clock, which runs from its
// start to its end and so greets the player once that day. A player who is still signed in hears of each change with
// his next request.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Json.h"
#include "localserver/Feature.h"
#include "localserver/features/Greetings.h"

namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24 * 3600.0;

constexpr const char* kDailyPrefix = "daily_";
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

/// The player's: each message he was last sent, by id, as it was written.
Dictionary Sent(Request& request) { return DictionaryIn(request.Player().Document(kSent), "messages"); }

void Remember(Request& request, const List& messages) {
    const Dictionary sent;
    for (const Value& message : messages)
        sent.Set(message.AsDictionary().At("id").ToString(), Engine::Json::Write(message));
    request.Player().Document(kSent).Set("messages", sent);
}

void SendMessages(Request& request) {
    if (IsQuietAccount(request)) return;
    const List messages = TodaysMessages(request);
    request.Command("setMessagesOfTheDay", {{"messages", messages}});
    Remember(request, messages);
}

/// A player who stays signed in while the messages change, by the game data or by the day's turning on the server's
/// clock, has those that went taken away and those that came or changed added by his next request, whichever it is.
/// The client takes messages away by the start of their id, so any other that starts so comes again.
void FollowTheMessages(Request& request) {
    if (!request.HasPlayer() || !request.Player().Document(kSent).Has("messages")) return;
    const Dictionary sent = Sent(request);
    const List messages = TodaysMessages(request);
    std::set<std::string> current;
    for (const Value& message : messages) current.insert(message.AsDictionary().At("id").ToString());
    std::vector<std::string> gone;
    for (const auto& [id, text] : sent)
        if (!current.contains(id)) gone.push_back(id);
    for (const std::string& id : gone) request.Command("clearMessagesOfTheDay", {{"prefix", id}});
    bool changed = !gone.empty();
    for (const Value& message : messages) {
        const std::string id = message.AsDictionary().At("id").ToString();
        const bool cleared = std::ranges::any_of(gone, [&](const std::string& g) { return id.starts_with(g); });
        if (!cleared && sent.Get(id).ToString() == Engine::Json::Write(message)) continue;
        request.Command("addMessageOfTheDay", message.AsDictionary());
        changed = true;
    }
    if (changed) Remember(request, messages);
}

const Feature kMessagesOfTheDay =
    Feature("messages of the day").OnLogin(SendMessages).OnEveryRequest(FollowTheMessages);

}  // namespace
}  // namespace Brim::LocalServer
