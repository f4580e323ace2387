#pragma once

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Type.h"
#include "engine/net/HttpHeaders.h"
#include "engine/scene/Component.h"

namespace KW {
class DictSerialiser;
class HttpRequest;
}  // namespace KW

namespace KW::Server {

/// What one build needs to know to reach its server, set in the scene. The environment variables BRIM_APP_SECRET and
/// BRIM_DEV_TOKEN override the two credentials, and only the local environment has defaults for them.
class ServerSettings : public Engine::Component {
public:
    ENGINE_ENUM(eServer, LOCAL, DEVELOPMENT, QA, PRODUCTION, STAGING, RC);

    struct Header {
        static void Describe(Engine::Type<Header>& type);
        void Serialise(DictSerialiser& serialiser);

        std::string m_key;
        std::string m_value;
    };

    struct EnvironmentHeaders {
        static void Describe(Engine::Type<EnvironmentHeaders>& type);
        void Serialise(DictSerialiser& serialiser);

        eServer m_env = eServer::LOCAL;
        std::vector<Header> m_headers;
    };

    static void Describe(Engine::Type<ServerSettings>& type);
    static Engine::Handle<ServerSettings> Instance();

    /// Takes the place of the scene's host in settings that wake from now on: a program only learns its server's URL
    /// when it runs.
    static void OverrideHost(std::string url);

    static int ServerAPIVersion() { return Instance()->m_serverApiVersion; }
    static std::string GameVersion() { return Instance()->m_gameVersion; }
    static eServer ServerLocation() { return Instance()->m_server; }
    static std::string DevToken() { return Instance()->m_devToken; }
    static std::string AppSecret() { return Instance()->m_appSecret; }
    /// Ends with "/".
    static std::string GetServerURL() { return Instance()->m_host; }
    static bool UseProductionServers() { return true; }
    static void AddEnvironmentHeaders(Engine::HttpHeaders& headers);
    /// The headers by which a server knows that a JSON body comes from this app.
    static void AddSignedHeaders(HttpRequest& request, const std::string& body, int nonce);

    int m_serverApiVersion = 1;
    std::string m_host;
    std::vector<EnvironmentHeaders> m_environmentHeaders;
    eServer m_server = eServer::PRODUCTION;

    // The two probes that tell being offline from a silent server. With no page, the server is always to blame.
    std::string m_timeServer;
    int m_timeServerPort = 123;
    std::string m_reachabilityUrl;

private:
    void Awake() override;

    std::string m_devToken;
    std::string m_appSecret;
    std::string m_gameVersion;
};

}  // namespace KW::Server
