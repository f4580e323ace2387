// Requests that the server has a client send by itself at a set time. The player's document "scheduled_requests" holds
// each by its id, as the command "setScheduledTransaction" carries it, until the request comes.
#include "localserver/features/ScheduledRequests.h"

#include <vector>

#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kDocument = "scheduled_requests";
/// By schedule id: how many log-ins have sent it when it was already due. A request that its handler refuses never
/// takes its schedule, and would come again after every log-in that the refusal brings about.
constexpr const char* kDueSends = "scheduled_requests_due";
constexpr int kMostDueSends = 3;

void SendSchedules(Request& request) {
    const Dictionary schedules = request.Player().Document(kDocument);
    const Dictionary dueSends = request.Player().Document(kDueSends);
    std::vector<std::string> dropped;
    for (const auto& [id, payload] : schedules) {
        if (payload.AsDictionary().Get("action_ts").ToDouble() <= request.Now()) {
            const int sends = dueSends.Get(id).ToInt() + 1;
            if (sends > kMostDueSends) {
                dropped.push_back(id);
                continue;
            }
            dueSends.Set(id, sends);
        }
        request.Command("setScheduledTransaction", payload.AsDictionary());
    }
    for (const std::string& id : dropped) {
        schedules.Remove(id);
        dueSends.Remove(id);
    }
}

void Forget(Request& request, const std::string& id) {
    request.Player().Document(kDocument).Remove(id);
    request.Player().Document(kDueSends).Remove(id);
}

/// A request that a schedule sent carries the schedule's own fields: it is no longer due.
void TakeScheduled(Request& request) {
    const Dictionary& fields = request.Fields();
    if (!request.HasPlayer() || !fields.Get("id").IsText() || fields.Get("action").ToString() != request.Id() ||
        !fields.Has("action_ts"))
        return;
    const Dictionary schedules = request.Player().Document(kDocument);
    const Value& kept = schedules.Get(fields.At("id").AsText());
    if (kept.IsDictionary() && kept.AsDictionary().Get("action_ts").ToDouble() == fields.At("action_ts").ToDouble())
        Forget(request, fields.At("id").AsText());
}

/// By the player's socket when it is open, and otherwise in this reply.
void Tell(Request& request, const std::string& command, const Dictionary& data) {
    const std::string& player = request.Player().Id();
    if (request.Server().sockets.IsOnline(player))
        request.Push(player, command, data);
    else
        request.Command(command, data);
}

const Feature kScheduledRequests = Feature("scheduled requests").OnLogin(SendSchedules).OnEveryRequest(TakeScheduled);

}  // namespace

void ScheduleRequest(Request& request, const std::string& id, const std::string& action, double at,
                     const Dictionary& fields) {
    if (id.empty()) Reject("A schedule needs an id");
    const auto& endpoints = FeatureRegistry::Instance().endpoints;
    if (!endpoints.contains(action) || !endpoints.at(action).needsPlayer)
        Reject("There is no request \"" + action + "\" for a player");
    const Dictionary payload;
    for (const auto& [key, value] : fields) payload.Set(key, value);
    payload.Set("id", id);
    payload.Set("action", action);
    payload.Set("action_ts", at);
    request.Player().Document(kDocument).Set(id, payload);
    request.Player().Document(kDueSends).Remove(id);
    Tell(request, "setScheduledTransaction", payload);
}

void UnscheduleRequests(Request& request, const std::string& id, bool startingWith) {
    const Dictionary schedules = request.Player().Document(kDocument);
    std::vector<std::string> dropped;
    for (const auto& [key, payload] : schedules)
        if (startingWith ? key.starts_with(id) : key == id) dropped.push_back(key);
    for (const std::string& key : dropped) Forget(request, key);
    Tell(request, startingWith ? "deleteAllScheduledTransactionsStartingWith" : "deleteScheduledTransaction",
         {{"id", id}});
}

}  // namespace Brim::LocalServer
