#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "framework/server/ServerSettings.h"

namespace KW {

/// Which analytics events are logged, where to, and under which schemas.
class AnalyticsParams : public GameParams<AnalyticsParams> {
public:
    struct SchemaOverride {
        void Serialise(DictSerialiser& s);

        std::string m_id;
        std::string m_schema;
    };

    struct EnvSettings {
        void Serialise(DictSerialiser& s);

        Server::ServerSettings::eServer m_env = Server::ServerSettings::eServer::LOCAL;
        std::string m_whitelist;
    };

    AnalyticsParams() : GameParams("analytics") {}

    void ReadGameData(const Engine::Dictionary& data) override;
    void Serialise(DictSerialiser& s) override;

    /// Empty when there is none. These two also answer while there is no entry.
    static std::string GetSchemaOverride(const std::string& eventId);
    static bool ShouldIncludeBaseParams(const std::string& eventId);

    std::vector<SchemaOverride> m_schemaOverrides;
    std::string m_esClientLogUrl;  ///< Empty switches the log collector off.
    std::string m_excludeFilter;
    std::vector<EnvSettings> m_envSettings;
    bool m_logSocketStats = true;
    std::vector<std::string> m_includeBaseParams;
};

}  // namespace KW
