// The two analytics collectors, which append what they are sent to a file in the data folder, one JSON object a
// line; and the store's install referrer, kept with the player.

#include "engine/core/Json.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/GameApi.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kLogPath = "analytics/log";
constexpr uintmax_t kMostFileBytes = 16 << 20;  ///< A full file replaces the one before it.

HttpResponse Collect(Backend& backend, const char* file, const HttpRequest& http) {
    const std::string line = Engine::Json::Write(ParseObject(http.body));
    if (!backend.lineFiles.Append(backend.settings.dataDir / file, line, kMostFileBytes))
        throw std::runtime_error("Cannot store the event");
    return {OK, "{}"};
}

HttpResponse CollectLog(Backend& backend, const HttpRequest& http) {
    CheckSignature(backend, http);
    return Collect(backend, "analytics-log.jsonl", http);
}

HttpResponse CollectEvents(Backend& backend, const HttpRequest& http) {
    return Collect(backend, "analytics-events.jsonl", http);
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
                               .Handle("recordInstallReferrer", RecordInstallReferrer);

}  // namespace
}  // namespace Brim::LocalServer
