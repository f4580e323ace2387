/*
 * Takes in analytics events and sends them to a log collector over HTTP, to an event stream
 * tracker, or to both. Log tells the listeners at once and starts a routine, which waits for the
 * tracker and, where the event needs one, for a user id; then the filters are applied and the
 * event is sent. Registrations, filters and base parameters are global, while the tracker and the
 * user id flag belong to the component.
 */
#include "framework/server/analytics/CoreAnalytics.h"

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/encoding/Nonce.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/analytics/AnalyticsParams.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/socket/ClientSocketController.h"

namespace KW {
namespace {

using Engine::Dictionary;
using Server::ServerSettings;
using eServer = ServerSettings::eServer;

constexpr std::string_view kFrameworkVendor = "games.orvane.kw";

// An event without a registration has no schema of its own and does not wait for a user id.
struct Registration {
    std::string schema;
    bool requireUserId = false;
};

/// What may be set before the component exists.
struct Settings {
    std::map<std::string, Registration> events;
    std::vector<std::string> excluded;
    std::vector<std::string> whitelist;
    // Added to the collector's table only for events that AnalyticsParams lists.
    Dictionary baseParams;
};

Engine::Global<Settings> g_settings;
Engine::Global<Engine::Event<std::string, Dictionary>> g_logged;

// Counts as LOCAL until the server settings exist.
eServer ServerLocation() { return ServerSettings::Instance() ? ServerSettings::ServerLocation() : eServer::LOCAL; }

// For vendor "v", event "team" and version "1-0-0" the result is "iglu:v/team/jsonschema/1-0-0".
std::string SchemaUri(std::string_view vendor, std::string_view eventId, std::string_view version) {
    return fmt::format("iglu:{}/{}/jsonschema/{}", vendor, eventId, version);
}

std::vector<std::string> SplitIds(std::string_view ids) {
    // Blank text must give an empty list: IsWanted reads an empty whitelist as no restriction,
    // whereas a list with one blank id would stop the other events.
    return Engine::IsBlank(ids) ? std::vector<std::string>() : Engine::Split(ids, ',');
}

// Exclusion is tested first, so an id on both lists is not sent.
bool IsWanted(const std::string& eventId) {
    if (std::ranges::count(g_settings->excluded, eventId) > 0) return false;
    return g_settings->whitelist.empty() || std::ranges::count(g_settings->whitelist, eventId) > 0;
}

// Goes down through nested levels and joins the keys with dots: under prefix "a.", {"b": {"c": 1}}
// becomes "a.b.c" = 1. An empty level adds nothing.
void AddFlattened(const Dictionary& top, const std::string& prefix, const Dictionary& level) {
    for (const auto& [key, value] : level) {
        if (value.IsDictionary())
            AddFlattened(top, prefix + key + ".", value.AsDictionary());
        else
            top.Set(prefix + key, value);
    }
}

void DotifyParams(const Dictionary& parameters) {
    // Walks a copy, because the loop adds to and removes from the original. For example, "pos" =
    // {"x": 1, "y": 2} is replaced by "pos.x" and "pos.y".
    for (const auto& [key, value] : parameters.Copy()) {
        if (!value.IsDictionary()) continue;
        AddFlattened(parameters, key + ".", value.AsDictionary());
        parameters.Remove(key);
    }
}

// Keeps the value that the table already has when a key is in both.
void AddAbsent(const Dictionary& table, const Dictionary& extras) {
    for (const auto& [key, value] : extras)
        if (!table.Has(key)) table.Set(key, value);
}

// Earlier sources win: first the event's own fields, then version, environment and device, then
// cohorts, then base parameters. The exception is "player_id", which replaces a field of that
// name.
Dictionary CollectorTable(const std::string& eventId, const Dictionary& eventDict, const Dictionary& cohorts) {
    const Engine::SystemInfo& system = Engine::SystemInfo::Get();
    // True for STAGING and RC, which Environment reports as QA. Their "env" is then the server's
    // own name in lower case, while plain QA gives "qa" and PRODUCTION gives "prod".
    const bool sharesQa = ServerLocation() != CoreAnalytics::Environment();
    // The copy keeps the extras out of the event, which Send passes to the event stream
    // afterwards.
    const Dictionary table = eventDict.Copy();
    AddAbsent(table, AnalyticsUtils::GetVersionParams());
    AddAbsent(table,
              {{"env", Engine::ToLower(sharesQa ? Engine::EnumName(ServerLocation()) : CoreAnalytics::ServerId())},
               {"platform", Engine::PlatformName(system.platform)},
               {"device_model", system.deviceModel}});
    AddAbsent(table, cohorts);
    if (AnalyticsParams::ShouldIncludeBaseParams(eventId)) AddAbsent(table, g_settings->baseParams);
    const auto server = Server::ServerController::Instance();
    table.Set("player_id", server ? server->GetPlayerId() : "");
    return table;
}

void SendToElasticsearch(const std::string& eventId, const Dictionary& eventDict, const Dictionary& cohorts) {
    const auto params = AnalyticsParams::Instance();
    if (Engine::SystemInfo::Get().platform == Engine::ePlatform::Editor) return;
    if (!params || params->m_esClientLogUrl.empty()) return;

    // Written out once, because the signed headers are made from the very text that is posted.
    const std::string body = Engine::Json::Write(
        Dictionary{{"table_name", eventId}, {"table", CollectorTable(eventId, eventDict, cohorts)}});
    const auto request = Engine::Make<HttpRequest>(params->m_esClientLogUrl, body);
    ServerSettings::AddSignedHeaders(*request, body, Nonce::GetNonce());
    request->Send();
}

// Accompanies each event on the stream. The schemas come from GetSchema, so overrides in the game
// data apply to these contexts too.
std::vector<IEventStream::Described> PlayerContexts(const Dictionary& cohorts) {
    return {{CoreAnalytics::GetSchema("experiment_cohorts"), {{"cohorts_all", cohorts.Get("cohorts_all").ToString()}}},
            {CoreAnalytics::GetSchema("team"), {}}};
}

}  // namespace

ENGINE_REGISTER(CoreAnalytics);

void CoreAnalytics::Awake() {
    SingletonComponent::Awake();
    // The lambda lets Log use its default provider and schema arguments, which a plain function
    // pointer could not supply.
    AnalyticsRelay::OnLog().Add(this, [](const std::string& id, const Dictionary& fields) { Log(id, fields); });
    AnalyticsRelay::OnSetBaseParam().Add(this, &SetBaseParam);
    Server::ClientSocketController::OnBiStats().Add(this, [](const std::string& id, const Dictionary& fields) {
        // Looked up at each report, so a setting that arrives later takes effect. Without
        // parameters nothing is logged, and the statistics go to the collector only.
        const auto params = AnalyticsParams::Instance();
        if (params && params->m_logSocketStats) Log(id, fields, ELASTICSEARCH);
    });
}

void CoreAnalytics::OnApplicationQuit() { Log("boot_end", AnalyticsUtils::GetVersionParams()); }

void CoreAnalytics::StartTracking(const Engine::Handle<IEventStream>& tracker) {
    m_tracker = tracker;
    // Registered as needing no user id, so that the start can be reported before anyone has signed
    // in. The schemas must be in place before the event below is sent, or Send would find none and
    // leave out the stream.
    RegisterSchema("boot_start", FrameworkSchema("boot_start", "1-0-0"), false);
    for (const char* id : {"boot_end", "device"}) RegisterSchema(id, FrameworkSchema(id, "1-0-0"), true);
    for (const char* id : {"experiment_cohorts", "team"}) RegisterSchema(id, GameSchema(id, "1-0-0"), true);
    RegisterSchema("singular", FrameworkSchema("singular", "1-0-1"), true);
    Log("boot_start", AnalyticsUtils::GetVersionParams());
}

void CoreAnalytics::SetUserID(const std::string& userId) {
    if (m_tracker) m_tracker->SetUserID(userId);
    // An empty id clears the flag, and events that need a user wait again.
    m_hasUserId = !userId.empty();
}

void CoreAnalytics::UpdateDeviceContext() {
    if (const auto analytics = Instance(); analytics && analytics->m_tracker)
        analytics->m_tracker->UpdateDeviceContext();
}

void CoreAnalytics::Log(const std::string& eventId, const Dictionary& eventDict, int provider,
                        const std::string& schemaOverride) {
    // Listeners hear of an event immediately, even if it is filtered out later or there is no
    // component to send it.
    OnLog().Raise(eventId, eventDict);
    if (const auto analytics = Instance())
        analytics->StartRoutine(analytics->DoLogWhenReady(eventId, eventDict, provider, schemaOverride));
}

Engine::Event<std::string, Dictionary>& CoreAnalytics::OnLog() { return *g_logged; }

bool CoreAnalytics::IsReadyFor(const std::string& eventId) const {
    return m_tracker && (m_hasUserId || !RequiresUserId(eventId));
}

// The arguments are taken by value because the routine outlives the call to Log; references could
// dangle after the first wait.
Engine::Routine CoreAnalytics::DoLogWhenReady(std::string eventId, Dictionary eventDict, int provider,
                                              std::string schemaOverride) {
    while (!IsReadyFor(eventId)) co_await Engine::NextFrame();
    // Tested after the wait, so filters that arrived in the meantime apply.
    if (IsWanted(eventId)) Send(eventId, eventDict, provider, schemaOverride);
}

// Relies on DoLogWhenReady having found a tracker, since `m_tracker` is used here without a test.
// `provider` is a set of flags, so one event can go to both destinations.
void CoreAnalytics::Send(const std::string& eventId, const Dictionary& eventDict, int provider,
                         const std::string& schemaOverride) {
    // Changes the dictionary in place, so both destinations get the dotted keys.
    DotifyParams(eventDict);
    const Dictionary cohorts;
    ServerGameParams::AddCohortParams(cohorts);

    if (provider & ELASTICSEARCH) SendToElasticsearch(eventId, eventDict, cohorts);
    // The caller's schema comes first, then the one from the game data, then the registered one.
    // With none of them the stream is skipped, but the collector can still get the event.
    const std::string schema = schemaOverride.empty() ? GetSchema(eventId) : schemaOverride;
    if ((provider & EVENT_STREAM) && !schema.empty())
        m_tracker->Track(eventId, {schema, eventDict}, PlayerContexts(cohorts));
}

void CoreAnalytics::RegisterSchema(const std::string& eventId, const std::string& schema, bool requireUserId) {
    // Registering an id again replaces its schema and its user id rule.
    g_settings->events[eventId] = {schema, requireUserId};
}

std::string CoreAnalytics::GetSchema(const std::string& eventId) {
    if (std::string schema = AnalyticsParams::GetSchemaOverride(eventId); !schema.empty()) return schema;
    const auto found = g_settings->events.find(eventId);
    return found == g_settings->events.end() ? "" : found->second.schema;
}

bool CoreAnalytics::RequiresUserId(const std::string& eventId) {
    const auto found = g_settings->events.find(eventId);
    return found != g_settings->events.end() && found->second.requireUserId;
}

std::vector<std::string> CoreAnalytics::RegisteredEventIds() {
    std::vector<std::string> ids;
    // The map is ordered, so the ids come out sorted.
    for (const auto& [id, registration] : g_settings->events) ids.push_back(id);
    return ids;
}

std::string CoreAnalytics::FrameworkSchema(std::string_view eventId, std::string_view version) {
    return SchemaUri(kFrameworkVendor, eventId, version);
}

// Uses the app's identifier as vendor, where FrameworkSchema uses one fixed vendor.
std::string CoreAnalytics::GameSchema(std::string_view eventId, std::string_view version) {
    return SchemaUri(Engine::BuildInfo::Get().identifier, eventId, version);
}

// STAGING and RC share the analytics environment of QA; other locations stand for themselves. The
// whitelist lookup in AnalyticsParams relies on this too.
eServer CoreAnalytics::Environment() {
    const eServer location = ServerLocation();
    return location == eServer::STAGING || location == eServer::RC ? eServer::QA : location;
}

std::string CoreAnalytics::ServerId() {
    switch (Environment()) {
        case eServer::DEVELOPMENT: return "DEV";
        case eServer::QA: return "QA";
        case eServer::PRODUCTION: return "PROD";
        default: return "LOCAL";
    }
}

std::string CoreAnalytics::Changelist() {
    const std::string& version = Engine::BuildInfo::Get().version;
    // Stands in for the version when the build has none, so the field is not empty.
    return version.empty() ? "0.0.CL" : version;
}

void CoreAnalytics::SetBaseParam(const std::string& key, const Engine::Value& value) {
    g_settings->baseParams.Set(key, value);
}

// Replaces the whole list, so blank text lifts earlier exclusions.
void CoreAnalytics::SetupExclusionFilter(std::string_view filter) { g_settings->excluded = SplitIds(filter); }

void CoreAnalytics::SetWhitelist(std::string_view whitelist) {
    // Both "*" and blank text end as an empty list, which lets through each event that is not
    // excluded. With "a,b" only those two ids pass.
    g_settings->whitelist = SplitIds(Engine::Trim(whitelist) == "*" ? "" : whitelist);
}

}  // namespace KW
