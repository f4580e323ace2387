/*
 * Answers a login from memory when it can, and through a sign-in when it can't. The worker that
 * Start picked fetches an authorization code, GetFusionAuthTokenLogic trades it for tokens, and
 * the caller hears after these are stored. The tokens lie in one global pair behind the static
 * methods, so they can be read, set and forgotten without an instance. Update has to keep running
 * while a sign-in waits, since the browser worker hands over its answer from Step.
 */
#include "game/app/account/BrimFusionAuthManager.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "game/app/account/FusionAuth_Editor.h"
#include "game/app/account/FusionAuth_Mobile.h"
#include "game/app/account/IdentityLogic.h"
#include "game/app/services/IWebView.h"

namespace Brim {
namespace {

using KW::Server::ServerSettings;

struct Tokens {
    std::string access;
    std::string refresh;
};
Engine::Global<Tokens> g_tokens;

// "/auth" becomes the server's URL followed by "auth": the path's own slash is dropped, so the
// server's URL has to bring one.
std::string BaseUrl(const std::string& endpoint) {
    return endpoint.starts_with('/') ? ServerSettings::GetServerURL() + endpoint.substr(1) : endpoint;
}

}  // namespace

ENGINE_REGISTER(BrimFusionAuthManager);

void BrimFusionAuthManager::FusionAuthConfig::Describe(Engine::Type<FusionAuthConfig>& type) {
    type.Field("m_env", &FusionAuthConfig::m_env)
        .Field("m_endpoint", &FusionAuthConfig::m_endpoint)
        .Field("m_clientId", &FusionAuthConfig::m_clientId);
}

void BrimFusionAuthManager::Describe(Engine::Type<BrimFusionAuthManager>& type) {
    type.Field("m_configs", &BrimFusionAuthManager::m_configs)
        .Field("m_localPort", &BrimFusionAuthManager::m_localPort)
        .Field("m_enableWebUI", &BrimFusionAuthManager::m_enableWebUI);
}

BrimFusionAuthManager::BrimFusionAuthManager() = default;
BrimFusionAuthManager::~BrimFusionAuthManager() = default;

void BrimFusionAuthManager::Start() {
    if (m_enableWebUI && IWebView::Instance())
        m_authWorker = std::make_unique<FusionAuth_Mobile>();
    else
        m_authWorker = std::make_unique<FusionAuth_Editor>();
}

// Null until the server settings exist. If two records share an environment, the first wins. The
// pointer leads into m_configs and lasts only while that vector is unchanged.
const BrimFusionAuthManager::FusionAuthConfig* BrimFusionAuthManager::GetConfig() const {
    if (!ServerSettings::Instance()) return nullptr;
    for (const FusionAuthConfig& config : m_configs)
        if (config.m_env == ServerSettings::ServerLocation()) return &config;
    return nullptr;
}

bool BrimFusionAuthManager::InitWorker() {
    if (!m_authWorker) return false;
    // The configuration is read until it has served once; after that the worker keeps its URL and
    // client id.
    if (m_authWorker->IsInitialised()) return true;
    const FusionAuthConfig* config = GetConfig();
    if (!config || config->m_endpoint.empty()) return false;
    m_authWorker->Init(BaseUrl(config->m_endpoint), config->m_clientId, m_localPort);
    return true;
}

void BrimFusionAuthManager::Login(LoginCallback callback) {
    // Held tokens come before the look at the worker, so they are handed out even where no service
    // is configured.
    if (!g_tokens->access.empty()) {
        callback({}, g_tokens->access, g_tokens->refresh);
        return;
    }
    if (!InitWorker()) {
        callback("not_configured", {}, {});
        return;
    }
    m_authWorker->SignIn({this, [this, callback](const FusionAuthWorker::Answer& answer) {
                              if (!answer.error.empty()) {
                                  // The mobile worker leaves its page open after a refusal, so one
                                  // Login can call back with an error and later with tokens.
                                  callback(answer.error, {}, {});
                                  return;
                              }
                              const auto trade = Engine::Make<GetFusionAuthTokenLogic>(
                                  answer.code, m_authWorker->RedirectUrl(), m_authWorker->CodeVerifier());
                              trade->Submit({this, [trade, callback](auto&&) {
                                                 if (trade->GetStatus() != GetFusionAuthTokenLogic::eStatus::SUCCESS) {
                                                     callback("Failed to get access token", {}, {});
                                                     return;
                                                 }
                                                 // Stored first, so that a callback which asks
                                                 // AccessToken() gets the new one.
                                                 SetTokens(trade->AccessToken(), trade->RefreshToken());
                                                 callback({}, trade->AccessToken(), trade->RefreshToken());
                                             }});
                          }});
}

void BrimFusionAuthManager::CancelLogin() {
    if (m_authWorker) m_authWorker->CancelSignIn();
}

void BrimFusionAuthManager::Update() {
    if (m_authWorker) m_authWorker->Step();
}

void BrimFusionAuthManager::OnDestroy() {
    if (m_authWorker) m_authWorker->Shutdown();
}

void BrimFusionAuthManager::SetTokens(const std::string& accessToken, const std::string& refreshToken) {
    *g_tokens = {accessToken, refreshToken};
}

const std::string& BrimFusionAuthManager::AccessToken() { return g_tokens->access; }
const std::string& BrimFusionAuthManager::RefreshToken() { return g_tokens->refresh; }

void BrimFusionAuthManager::Logout() {
    *g_tokens = {};
    const auto manager = Instance();
    // Tokens given through SetTokens can be held without a sign-in in this run, so the worker may
    // still need its set-up here.
    if (manager && manager->InitWorker()) manager->m_authWorker->SignOut();
}

}  // namespace Brim
