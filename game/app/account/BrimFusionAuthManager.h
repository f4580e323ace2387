#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "framework/core/SingletonComponent.h"
#include "framework/server/ServerSettings.h"

namespace Brim {

class FusionAuthWorker;

/// Signs the player in to the publisher's identity service, and holds its tokens for this run. They are never
/// written to disk: the game server keeps the link. Where the platform has a web view inside the game, the sign-in
/// happens there; else, as on the desktop, in the system's browser.
class BrimFusionAuthManager final : public KW::SingletonComponent<BrimFusionAuthManager> {
public:
    /// The identity service of one server environment.
    struct FusionAuthConfig {
        static void Describe(Engine::Type<FusionAuthConfig>& type);

        KW::Server::ServerSettings::eServer m_env = KW::Server::ServerSettings::eServer::LOCAL;
        std::string m_endpoint;  ///< Its base URL, or a path on the game server's host that begins with "/".
        std::string m_clientId;
    };
    /// The error is empty with the tokens; else "access_denied" (the player did not consent), "login_cancelled",
    /// or another reason.
    using LoginCallback = Engine::Callback<std::string, std::string, std::string>;

    static void Describe(Engine::Type<BrimFusionAuthManager>& type);

    BrimFusionAuthManager();
    ~BrimFusionAuthManager() override;

    /// Calls back at once while tokens are held; else signs in. Without a service for this environment, calls back
    /// with "not_configured".
    void Login(LoginCallback callback);
    /// Stops waiting for the browser; the callback of the sign-in does not run.
    void CancelLogin();
    /// The environment's record, or none.
    const FusionAuthConfig* GetConfig() const;

    static void SetTokens(const std::string& accessToken, const std::string& refreshToken);
    static const std::string& AccessToken();
    static const std::string& RefreshToken();
    /// Forgets both tokens, and signs out of the service's pages too.
    static void Logout();

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool InitWorker();

    std::vector<FusionAuthConfig> m_configs;
    int m_localPort = 8166;
    bool m_enableWebUI = true;
    std::unique_ptr<FusionAuthWorker> m_authWorker;
};

}  // namespace Brim
