#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"
#include "framework/server/ServerSettings.h"

namespace KW {

/// The provider that sends self-describing events, each with the contexts of the platform, device and attribution.
class IEventStream {
public:
    /// Data, and the schema that describes it.
    struct Described {
        std::string schema;
        Engine::Dictionary data;
    };

    virtual void Track(const std::string& eventId, const Described& event, const std::vector<Described>& contexts) = 0;
    virtual void SetUserID(const std::string& userId) = 0;
    virtual void UpdateDeviceContext() = 0;

protected:
    ~IEventStream() = default;
};

/// The one way to record an analytics event. Events wait until the event stream has started and, where their schema
/// asks for it, until the user is known. While there is no component, they are dropped.
class CoreAnalytics : public SingletonComponent<CoreAnalytics> {
public:
    enum eProvider {
        NONE = 0,
        EVENT_STREAM = 1,
        ELASTICSEARCH = 2,  ///< The log collector.
        ALL = 0xFFFFFFF,
    };

    /// Nested dictionaries are flattened to dotted keys, in the caller's own dictionary. An event without a schema
    /// goes to the log collector only.
    static void Log(const std::string& eventId, const Engine::Dictionary& eventDict = {}, int provider = ALL,
                    const std::string& schemaOverride = {});
    /// Raised by every Log, whatever becomes of the event, so that tests and tools can see it.
    static Engine::Event<std::string, Engine::Dictionary>& OnLog();

    static void RegisterSchema(const std::string& eventId, const std::string& schema, bool requireUserId);
    /// The game data's override, else the registered schema, else empty.
    static std::string GetSchema(const std::string& eventId);
    static bool RequiresUserId(const std::string& eventId);
    /// The ids of the events that have a registered schema, in order.
    static std::vector<std::string> RegisteredEventIds();
    /// The schema's URI for an event of the framework, or of the game. A version reads "1-0-2".
    static std::string FrameworkSchema(std::string_view eventId, std::string_view version);
    static std::string GameSchema(std::string_view eventId, std::string_view version);

    /// The environment whose analytics settings apply: staging and release candidates count as QA.
    static Server::ServerSettings::eServer Environment();
    /// "DEV", "QA", "PROD" or "LOCAL".
    static std::string ServerId();
    static std::string Changelist();

    /// Logs "boot_start", and lets the waiting events go.
    void StartTracking(const Engine::Handle<IEventStream>& tracker);
    void SetUserID(const std::string& userId);
    static void UpdateDeviceContext();
    /// For the collector's copy of those events that the game data names.
    static void SetBaseParam(const std::string& key, const Engine::Value& value);

    // Both take ids separated by commas; blank text is no filter.
    static void SetupExclusionFilter(std::string_view filter);
    static void SetWhitelist(std::string_view whitelist);

private:
    void Awake() override;
    void OnApplicationQuit() override;

    bool IsReadyFor(const std::string& eventId) const;
    Engine::Routine DoLogWhenReady(std::string eventId, Engine::Dictionary eventDict, int provider,
                                   std::string schemaOverride);
    void Send(const std::string& eventId, const Engine::Dictionary& eventDict, int provider,
              const std::string& schemaOverride);

    Engine::Handle<IEventStream> m_tracker;
    bool m_hasUserId = false;
};

}  // namespace KW
