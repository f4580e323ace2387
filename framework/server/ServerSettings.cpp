/*
 * Holds the settings of the server connection and builds request headers from them. Awake
 * publishes the instance, then completes its fields from the build, a host override and
 * environment variables, so the static helpers need an instance that has woken. The header groups
 * are open both to the engine's type description and to a DictSerialiser.
 */
#include "framework/server/ServerSettings.h"

#include <cstdlib>

#include "engine/core/Global.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/LocalServerProcess.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/encoding/Hmac.h"
#include "framework/core/http/HttpRequest.h"

namespace KW::Server {

ENGINE_REGISTER(ServerSettings);

namespace {

Engine::Global<Engine::Handle<ServerSettings>> g_instance;
// Awake reads this, so OverrideHost has to run before the component wakes to affect its host.
Engine::Global<std::string> g_hostOverride;

// A variable that is set and not empty beats the setting; the fallback fills in only when both are
// empty. Setting "a" with variable "b" gives "b", and without a variable it stays "a".
void ChooseCredential(std::string& setting, const char* variable, const char* fallback) {
    const char* overriding = std::getenv(variable);
    if (overriding && *overriding) setting = overriding;
    if (setting.empty()) setting = fallback;
}

}  // namespace

void ServerSettings::Header::Describe(Engine::Type<Header>& type) {
    type.Field("m_key", &Header::m_key).Field("m_value", &Header::m_value);
}

void ServerSettings::Header::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("k", m_key);
    serialiser.Serialise("v", m_value);
}

void ServerSettings::EnvironmentHeaders::Describe(Engine::Type<EnvironmentHeaders>& type) {
    type.Field("m_env", &EnvironmentHeaders::m_env).Field("m_headers", &EnvironmentHeaders::m_headers);
}

void ServerSettings::EnvironmentHeaders::Serialise(DictSerialiser& serialiser) {
    // The name carries the value both ways: a writer stores it, a reader replaces it, and without
    // the key it converts back to the same value.
    std::string name = Engine::EnumName(m_env);
    serialiser.Serialise("env", name);
    m_env = Engine::Value(name).To<eServer>();
    serialiser.Serialise("headers", m_headers);
}

// m_gameVersion is not among the fields, since Awake takes it from the build.
void ServerSettings::Describe(Engine::Type<ServerSettings>& type) {
    type.Field("m_serverApiVersion", &ServerSettings::m_serverApiVersion)
        .Field("m_host", &ServerSettings::m_host)
        .Field("m_devToken", &ServerSettings::m_devToken)
        .Field("m_appSecret", &ServerSettings::m_appSecret)
        .Field("m_environmentHeaders", &ServerSettings::m_environmentHeaders)
        .Field("m_server", &ServerSettings::m_server)
        .Field("m_timeServer", &ServerSettings::m_timeServer)
        .Field("m_timeServerPort", &ServerSettings::m_timeServerPort)
        .Field("m_reachabilityUrl", &ServerSettings::m_reachabilityUrl);
}

Engine::Handle<ServerSettings> ServerSettings::Instance() { return *g_instance; }

void ServerSettings::OverrideHost(std::string url) { *g_hostOverride = std::move(url); }

void ServerSettings::AddEnvironmentHeaders(Engine::HttpHeaders& headers) {
    for (const EnvironmentHeaders& environment : Instance()->m_environmentHeaders) {
        if (environment.m_env != ServerLocation()) continue;
        for (const Header& header : environment.m_headers) headers.Set(header.m_key, header.m_value);
    }
}

void ServerSettings::AddSignedHeaders(HttpRequest& request, const std::string& body, int nonce) {
    const std::string nonceText = std::to_string(nonce);
    request.AddHeader("accept", "*/*");
    request.AddHeader("content-type", "application/json");
    request.AddHeader("x-kw-developer", DevToken());
    request.AddHeader("x-kw-nonce", nonceText);
    // The signature covers the body followed directly by the digits of the nonce: body {} with
    // nonce 7 signs {}7. The caller must send that same body, or the signature no longer matches
    // it.
    request.AddHeader("x-kw-sig", hmac::MD5(AppSecret(), body + nonceText));
}

void ServerSettings::Awake() {
    *g_instance = this;
    m_gameVersion = Engine::BuildInfo::Get().version;
    if (!g_hostOverride->empty()) m_host = *g_hostOverride;
    // Ends the host in a slash, so that a path can follow directly; an empty host stays empty.
    if (!m_host.empty() && !m_host.ends_with('/')) m_host += '/';

    const bool isLocal = m_server == eServer::LOCAL;
    ChooseCredential(m_appSecret, "BRIM_APP_SECRET", isLocal ? Engine::kLocalAppSecret : "");
    ChooseCredential(m_devToken, "BRIM_DEV_TOKEN", isLocal ? Engine::kLocalDevToken : "");
}

}  // namespace KW::Server
