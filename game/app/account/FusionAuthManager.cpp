/*
 * Runs a browser sign-in and keeps the resulting tokens in the component itself, apart from those
 * of BrimFusionAuthManager. Login points the worker at the service, Update polls it for the code,
 * and a second request trades that code for the tokens. Nothing reports a failure to the caller:
 * the accessors just go on returning what they held before.
 */
#include "game/app/account/FusionAuthManager.h"

#include "engine/core/Type.h"
#include "framework/server/ServerSettings.h"
#include "game/app/account/FusionAuth_Editor.h"
#include "game/app/account/IdentityLogic.h"

namespace Brim::GameServices {

ENGINE_REGISTER(FusionAuthManager);

void FusionAuthManager::Describe(Engine::Type<FusionAuthManager>& type) {
    type.Field("m_fusionAuthURL", &FusionAuthManager::m_fusionAuthURL)
        .Field("m_clientId", &FusionAuthManager::m_clientId)
        .Field("m_localPort", &FusionAuthManager::m_localPort);
}

FusionAuthManager::FusionAuthManager() = default;
FusionAuthManager::~FusionAuthManager() = default;

void FusionAuthManager::Start() { m_listener = std::make_unique<FusionAuth_Editor>(); }

/// The game server's address is known once its settings have loaded.
void FusionAuthManager::Login() {
    if (!m_listener || m_fusionAuthURL.empty() || !KW::Server::ServerSettings::Instance()) return;
    const bool onGameServer = m_fusionAuthURL.starts_with('/');
    m_listener->Init(
        onGameServer ? KW::Server::ServerSettings::GetServerURL() + m_fusionAuthURL.substr(1) : m_fusionAuthURL,
        m_clientId, m_localPort);
    m_listener->SignIn({this, [this](const FusionAuthWorker::Answer& answer) {
                            // A refusal, or the lack of a loopback port, arrives here as an answer
                            // without a code.
                            if (answer.code.empty()) return;
                            const auto trade = Engine::Make<GetFusionAuthTokenLogic>(
                                answer.code, m_listener->RedirectUrl(), m_listener->CodeVerifier());
                            // The callback captures the trade because its status and tokens are
                            // read from it once the server has answered.
                            trade->Submit({this, [this, trade](auto&&) {
                                               if (trade->GetStatus() != GetFusionAuthTokenLogic::eStatus::SUCCESS)
                                                   return;
                                               m_accessToken = trade->AccessToken();
                                               m_refreshToken = trade->RefreshToken();
                                           }});
                        }});
}

void FusionAuthManager::Update() {
    if (m_listener) m_listener->Step();
}

void FusionAuthManager::OnDestroy() {
    // Ends a sign-in that still waits, and the listener's thread with it.
    if (m_listener) m_listener->Shutdown();
}

}  // namespace Brim::GameServices
