// The two analytics collectors and the crash-reporting service, which append what they are sent to a file in the data
// folder, one JSON object a line; and the store's install referrer, kept with the player.

#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/GameApi.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kLogPath = "analytics/log";
constexpr uintmax_t kMostFileBytes = 16 << 20;  ///< A full file replaces the one before it.

HttpResponse Collect(Backend& backend, const char* file, const HttpRequest& http) {
    const std::string line = Engine::Json::Write(ParseObject(http.body));
    const std::filesystem::path path = backend.settings.dataDir / file;
    // The game sends events all the time: a folder that takes none is logged when it stops and when it takes them
    // again, or the log of a full disk would grow with every event.
    static std::set<std::filesystem::path> failing;
    if (!backend.lineFiles.Append(path, line, kMostFileBytes)) {
        if (failing.insert(path).second) Engine::Log::Warning("Cannot store the events in " + path.string());
        Reject("Cannot store the event", UNAVAILABLE);
    }
    if (failing.erase(path) > 0) Engine::Log::Warning("The events are stored in " + path.string() + " again");
    return {OK, "{}"};
}

HttpResponse CollectLog(Backend& backend, const HttpRequest& http) {
    CheckSignature(backend, http);
    return Collect(backend, "analytics-log.jsonl", http);
}

HttpResponse CollectEvents(Backend& backend, const HttpRequest& http) {
    return Collect(backend, "analytics-events.jsonl", http);
}

HttpResponse CollectCrashReport(Backend& backend, const HttpRequest& http) {
    return Collect(backend, "crash-reports.jsonl", http);
}

constexpr const char* kAttribution = "attribution";
constexpr size_t kLongestReferrer = 1024;

/// The first referrer is what led to the install; a later one (a reinstall on the same account) changes nothing.
void RecordInstallReferrer(Request& request) {
    const std::string referrer = request.Text("install_referrer");
    if (referrer.size() > kLongestReferrer) Decline("TOO_LONG");
    const Dictionary attribution = request.Player().Document(kAttribution);
    if (attribution.Has("install_referrer")) return;
    attribution.Set("install_referrer", referrer);
    attribution.Set("recorded_at", request.Now());
}

void PointLogHere(Dictionary entry, const std::string& url) { entry.Set("es_client_log_url", url + kLogPath); }

const Feature kAnalytics = Feature("analytics")
                               .AdjustGameData("analytics", PointLogHere)
                               .Serve("POST", kLogPath, CollectLog)
                               .Serve("POST", "analytics/events", CollectEvents)
                               .Serve("POST", "crash-reports", CollectCrashReport)
                               .Handle("recordInstallReferrer", RecordInstallReferrer);

}  // namespace
}  // namespace Brim::LocalServer
