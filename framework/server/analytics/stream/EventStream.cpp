/*
 * Builds the full payload of each analytics event and hands it to an emitter that stores and posts
 * it. At the start, a routine waits for the server settings and CoreAnalytics, picks the
 * configuration of the current environment and fills the state that payloads draw on: session,
 * subject and contexts. Only then does it present itself to CoreAnalytics, whose calls to Track
 * rely on that state. The same routine then runs the emitter's loop for good.
 */
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/device/Device.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/analytics/IAttribution.h"
#include "framework/server/analytics/stream/Emitter.h"

namespace KW {
namespace {

using Engine::Dictionary;
using Server::ServerSettings;

// Sixteen random bytes make an id of 32 hex digits, for a session as for an event.
std::string NewId() { return Engine::ToHex(Engine::RandomBytes(16)); }

Dictionary ToJson(const IEventStream::Described& described) {
    return {{"schema", described.schema}, {"data", described.data}};
}

Dictionary GetSubject(const std::string& userId) {
    const Dictionary subject{{"language", Frontend::Localization::Language()},
                             {"timezone", AnalyticsUtils::GetTimezoneOffset()},
                             {"resolution", fmt::format("{}x{}", Engine::Screen::Width(), Engine::Screen::Height())}};
    // Without a user the key is left out, not sent blank.
    if (!userId.empty()) subject.Set("user_id", userId);
    return subject;
}

Dictionary GetPlatformContext() {
    DeviceBase& device = Device::Instance();
    const bool isAndroid = Engine::SystemInfo::Get().platform == Engine::ePlatform::Android;
    // Every platform but Android is reported as iOS.
    const Dictionary context{{"os_type", isAndroid ? "Android" : "iOS"},
                             {"os_version", device.GetOSVersion()},
                             {"manufacturer", device.GetDeviceManufacturer()},
                             {"model", device.GetDeviceModel()},
                             {"carrier", "FREE"},
                             {"network_type", AnalyticsUtils::GetEventStreamNetworkType()},
                             {"network_technology", device.GetConnectionTypeNice()}};
    if (!isAndroid) context.Set("vendor_id", device.GetVendorID());
    // Off Android, an advertising id equal to the vendor id tells nothing new and is left out.
    if (isAndroid || device.GetAdvertisingID() != device.GetVendorID())
        context.Set("advertising_id", device.GetAdvertisingID());
    return context;
}

Dictionary GetAttributionContext() {
    const Dictionary identifiers;
    AnalyticsUtils::AddAttributionDeviceInfo(identifiers);
    // Without "k" there is no identifier to name, and the result is an empty dictionary.
    if (!identifiers.Has("k")) return {};
    return {{"id_type", identifiers.Get("k")}, {"id_value", identifiers.Get("u")}};
}

}  // namespace

/// Where the events of one server environment go.
struct EventStreamConfig {
    static void Describe(Engine::Type<EventStreamConfig>& type) {
        type.Field("m_env", &EventStreamConfig::m_env)
            .Field("m_endPoint", &EventStreamConfig::m_endPoint)
            .Field("m_appId", &EventStreamConfig::m_appId)
            .Field("m_trackerName", &EventStreamConfig::m_trackerName)
            .Field("m_useHttps", &EventStreamConfig::m_useHttps)
            .Field("m_useMicrothreadEmitter", &EventStreamConfig::m_useMicrothreadEmitter);
    }

    // Takes the three forms of m_endPoint. An empty one gives an empty address, which the
    // Emitter's constructor refuses by throwing. "/events" loses its slash and is joined to the
    // server's URL, which must therefore end in one; m_useHttps plays no part there. "host/events"
    // gets its scheme from m_useHttps.
    std::string CollectorUri() const {
        if (m_endPoint.empty()) return {};
        if (m_endPoint.starts_with('/')) return ServerSettings::GetServerURL() + m_endPoint.substr(1);
        return (m_useHttps ? "https://" : "http://") + m_endPoint;
    }

    Engine::Ref<Emitter> NewEmitter() const {
        // Both kinds of emitter use the same file, so events left unsent by one are picked up by
        // the other when the setting changes.
        const std::filesystem::path storeFile = Engine::DataFolder() / "unsent-events.jsonl";
        if (m_useMicrothreadEmitter) return Engine::Make<MicrothreadEmitter>(CollectorUri(), storeFile);
        return Engine::Make<Emitter>(CollectorUri(), storeFile);
    }

    ServerSettings::eServer m_env = ServerSettings::eServer::LOCAL;
    std::string m_endPoint;  ///< A host and a path, or a path on the game server's host that begins with "/".
    std::string m_appId;
    std::string m_trackerName;
    bool m_useHttps = true;
    bool m_useMicrothreadEmitter = false;
};

/// Sends analytics events as self-describing JSON. Without a configuration for the environment, it never starts.
class EventStream final : public Engine::Component, public IEventStream {
public:
    // Only the configurations are described as a field; the other members are filled while
    // running.
    static void Describe(Engine::Type<EventStream>& type) { type.Field("m_configs", &EventStream::m_configs); }

    void Track(const std::string& eventId, const Described& event, const std::vector<Described>& contexts) override {
        Breadcrumbs::Add({"Log event '" + eventId + "'", "analytics.event_stream"});
        // The id and "ts" are fixed here, when the event is tracked, so a repeated post carries
        // the same ones. The emitter adds "sent_ts" for the time of sending. m_subject can go in
        // as it is, because Add makes a deep copy: a later SetUserID does not alter events already
        // stored.
        m_emitter->Add({{"id", NewId()},
                        {"ts", Engine::Time::UtcNow()},
                        {"namespace", m_config.m_trackerName},
                        {"app_id", m_config.m_appId},
                        {"platform", "mob"},
                        {"session_id", m_sessionId},
                        {"subject", m_subject},
                        {"event", ToJson(event)},
                        {"contexts", GetCustomContextList(contexts)}});
    }

    void SetUserID(const std::string& userId) override {
        // The subject is replaced before the early return below, so that an empty id also clears
        // the user from later events.
        m_subject = GetSubject(userId);
        const auto attribution = IAttribution::Instance();
        // Attribution is told of a user once. After m_attributionContext is filled, another id
        // changes the subject alone. If the service is not there yet, the context stays unset and
        // the next call tries again.
        if (userId.empty() || m_attributionContext || !attribution) return;
        attribution->SetCustomUserId(userId);
        m_attributionContext = GetAttributionContext();
    }

    void UpdateDeviceContext() override { m_deviceContext = AnalyticsUtils::GetDeviceContext(); }

private:
    void Start() override { StartRoutine(StartTracking()); }

    Engine::Routine StartTracking() {
        while (!ServerSettings::Instance() || !CoreAnalytics::Instance()) co_await Engine::NextFrame();
        const auto config = std::ranges::find(m_configs, CoreAnalytics::Environment(), &EventStreamConfig::m_env);
        // Without a match m_emitter stays null, and CoreAnalytics is never given this stream, so
        // it has no way to call Track here.
        if (config == m_configs.end()) co_return;

        m_config = *config;
        m_emitter = m_config.NewEmitter();
        m_sessionId = NewId();
        m_subject = GetSubject("");
        m_platformContext = GetPlatformContext();
        UpdateDeviceContext();
        // This lets the waiting events go, and Track uses the emitter, the subject and the
        // contexts at once, so all of them must be set above.
        CoreAnalytics::Instance()->StartTracking(this);
        co_await m_emitter->EmitLoop();
    }

    Engine::List GetCustomContextList(const std::vector<Described>& playerContexts) const {
        // The platform and device contexts come first in every event, then the caller's, then
        // attribution's once there is one. The platform schema is fixed here, while those of
        // "device" and "singular" are looked up and so follow an override in the game data.
        const Engine::List contexts{ToJson({CoreAnalytics::FrameworkSchema("platform", "1-0-0"), m_platformContext}),
                                    ToJson({CoreAnalytics::GetSchema("device"), m_deviceContext})};
        for (const Described& context : playerContexts) contexts.Add(ToJson(context));
        if (m_attributionContext) contexts.Add(ToJson({CoreAnalytics::GetSchema("singular"), *m_attributionContext}));
        return contexts;
    }

    std::vector<EventStreamConfig> m_configs;
    EventStreamConfig m_config;
    Engine::Ref<Emitter> m_emitter;
    std::string m_sessionId;
    Dictionary m_subject;
    // Filled once, when tracking starts, whereas m_deviceContext is replaced by each
    // UpdateDeviceContext.
    Dictionary m_platformContext;
    Dictionary m_deviceContext;
    std::optional<Dictionary> m_attributionContext;  ///< From the moment that attribution knows the user.
};

ENGINE_REGISTER(EventStream);

}  // namespace KW
