#pragma once

#include <memory>
#include <string>

#include "framework/core/SingletonComponent.h"

namespace Brim {
class FusionAuthWorker;
}

namespace Brim::GameServices {

/// The game services' own sign-in to the identity service, for tools and samples: the system's browser, a loopback
/// port for its answer, and the tokens that the game server trades the code for. The game itself signs in through
/// BrimFusionAuthManager.
class FusionAuthManager final : public KW::SingletonComponent<FusionAuthManager> {
public:
    static void Describe(Engine::Type<FusionAuthManager>& type);

    FusionAuthManager();
    ~FusionAuthManager() override;

    /// Opens the sign-in page; the tokens come some frames after the player has signed in.
    void Login();
    const std::string& AccessToken() const { return m_accessToken; }
    const std::string& RefreshToken() const { return m_refreshToken; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string m_fusionAuthURL;  ///< Its base URL, or a path on the game server's host that begins with "/".
    std::string m_clientId;
    int m_localPort = 8166;
    std::unique_ptr<FusionAuthWorker> m_listener;
    std::string m_accessToken;
    std::string m_refreshToken;
};

}  // namespace Brim::GameServices
