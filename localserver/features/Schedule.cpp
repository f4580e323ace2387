// The jobs of the "schedule" game data that reach players: each inbox job is posted once to every player who meets its
// conditions, from its start until it expires, and each notice has the device tell the player when its time comes.
// Event jobs run in the events feature.
#include "localserver/features/Schedule.h"

#include <algorithm>

#include "framework/server/ServerGameParams.h"
#include "game/config/modes/ScheduleParams.h"
#include "localserver/Feature.h"
#include "localserver/Values.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Notifications.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kDocument = "schedule";  ///< "delivered": the ids of the jobs already posted to the player.

/// Conditions that this server knows nothing of (an app's version, campaign progress, season tokens, VIP standing)
/// keep a job from the player rather than hand it to everyone.
bool MeetsConditions(Request& request, const Dictionary& conditions) {
    for (const char* unknown : {"min_api", "min_campaign", "season_tokens"})
        if (conditions.Get(unknown).ToInt() > 0) return false;
    if (conditions.Get("vip").ToBool()) return false;
    const int maxCreateTime = conditions.Get("max_create_time").ToInt();
    const double created = request.Player().Document(kProfile).Get("create_time").ToDouble();
    if (maxCreateTime > 0 && created > maxCreateTime) return false;
    return PlayerLevel(request.Player()) >= conditions.Get("min_level").ToInt();
}

/// The job's rewards, one amount for each resource, as a bundle of the client's.
Dictionary Rewards(const Dictionary& amounts) {
    const List items;
    for (const auto& [type, amount] : amounts)
        if (type != "reason") items.Add(Dictionary{{"type", "resource"}, {"resource_type", type}, {"num", amount}});
    return items.IsEmpty() ? Dictionary{} : Dictionary{{"items", items}};
}

void PostInboxJob(Request& request, const Dictionary& job) {
    const Dictionary data = job.At("data").AsDictionary();
    const double expiry = data.Get("expire_ts").ToDouble();
    OutgoingMail mail{.tag = data.At("key").AsText(),
                      .screen = data.At("type").AsText(),
                      .data = data.At("data").AsDictionary(),
                      .rewards = Rewards(data.At("rewards").AsDictionary())};
    if (expiry > 0) mail.lifetime = expiry - request.Now();
    PostMail(request, mail);
}

bool IsDue(Request& request, const Dictionary& job) {
    const Dictionary data = job.At("data").AsDictionary();
    const double expiry = data.Get("expire_ts").ToDouble();
    return job.Get("start_time").ToDouble() <= request.Now() && (expiry <= 0 || request.Now() < expiry) &&
           MeetsConditions(request, data.At("conditions").AsDictionary());
}

void DeliverInboxJobs(Request& request) {
    const Dictionary document = request.Player().Document(kDocument);
    const List delivered = ListIn(document, "delivered");
    for (const Value& entry : ScheduledJobs(kInboxCommand)) {
        const Dictionary job = entry.AsDictionary();
        const Value id = job.At("id");
        if (std::ranges::find(delivered.Items(), id) != delivered.Items().end() || !IsDue(request, job)) continue;
        PostInboxJob(request, job);
        delivered.Add(id);
    }
}

/// A notice's data: the time to tell ("start_time"), how long what it tells of lasts ("duration") and the text of the
/// notification ("text"). From its start until that time has passed, every log-in has the device tell it again, as the
/// client's queue is emptied at each log-in.
void ScheduleNotices(Request& request) {
    for (const Value& entry : ScheduledJobs(kNoticeCommand)) {
        const Dictionary job = entry.AsDictionary();
        const Dictionary data = job.At("data").AsDictionary();
        const double at = data.Get("start_time").ToDouble();
        if (job.Get("start_time").ToDouble() > request.Now() || at + data.Get("duration").ToDouble() <= request.Now())
            continue;
        Notify(request, "schedule:" + job.At("id").AsText(), data.Get("text").ToString(), at);
    }
}

const Feature kSchedule = Feature("schedule").OnLogin(DeliverInboxJobs).OnLogin(ScheduleNotices);

}  // namespace

List ScheduledJobs(std::string_view command) {
    const auto params = KW::ServerGameParams::Instance();
    const auto schedule = params ? params->GetParams("schedule").As<ScheduleParams>() : nullptr;
    const List jobs;
    if (!schedule) return jobs;
    const Dictionary exported = schedule->WriteGameData();
    for (const Value& job : exported.At("jobs").AsList())
        if (job.AsDictionary().Get("cmd").ToString() == command) jobs.Add(job);
    return jobs;
}

}  // namespace Brim::LocalServer
