#pragma once

#include <memory>
#include <string>

#include "game/app/account/FusionAuthWorker.h"

namespace Brim {

/// Signs the player in on the identity service's own pages, in the system's browser, as native applications do: an
/// authorization code with a proof key, which the service hands to a listener on a loopback port. The listener runs
/// only while a sign-in waits, on a thread of its own, so that the browser hears back whatever the game is doing.
class FusionAuth_Editor final : public FusionAuthWorker {
public:
    FusionAuth_Editor();
    ~FusionAuth_Editor() override;

    /// `localPort` is the port asked for; when it is taken, any free one serves.
    void Init(const std::string& fusionAuthUrl, const std::string& clientId, int localPort) override;
    bool IsInitialised() const override { return !m_fusionAuthUrl.empty(); }
    /// Opens the sign-in page in the system's browser.
    void SignIn(Engine::Callback<Answer> callback) override;
    void CancelSignIn() override;
    void SignOut() override;
    /// Hands a waiting answer to the callback.
    void Step() override;
    void Shutdown() override;

    const std::string& RedirectUrl() const override { return m_redirectUrl; }
    const std::string& CodeVerifier() const override { return m_codeVerifier; }

private:
    struct Listener;

    std::string m_fusionAuthUrl;
    std::string m_clientId;
    int m_localPort = 0;
    std::string m_redirectUrl;
    std::string m_codeVerifier;
    Engine::Callback<Answer> m_signInCallback;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace Brim
