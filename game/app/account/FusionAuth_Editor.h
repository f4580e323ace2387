#pragma once

#include <memory>
#include <string>

#include "engine/core/Callback.h"

namespace Brim {

/// Signs the player in on the identity service's own pages, in the system's browser, as native applications do: an
/// authorization code with a proof key, which the service hands to a listener on a loopback port. The listener runs
/// only while a sign-in waits, on a thread of its own, so that the browser hears back whatever the game is doing.
class FusionAuth_Editor {
public:
    /// What the browser brought back. `error` is the service's word for a refusal; empty with a code.
    struct Answer {
        std::string code;
        std::string error;
    };

    FusionAuth_Editor();
    ~FusionAuth_Editor();

    /// `localPort` is the port asked for; when it is taken, any free one serves.
    void Init(const std::string& fusionAuthUrl, const std::string& clientId, int localPort);
    bool IsInitialised() const { return !m_fusionAuthUrl.empty(); }
    /// Opens the sign-in page in the browser. A sign-in that still waited is dropped.
    void SignIn(Engine::Callback<Answer> callback);
    /// Stops waiting: a late answer from the browser is ignored.
    void CancelSignIn();
    void SignOut();
    /// Once a frame: hands a waiting answer to the callback, on this thread.
    void Step();
    void Shutdown();

    /// The address that the browser was sent back to, as the code must be traded with it.
    const std::string& RedirectUrl() const { return m_redirectUrl; }
    /// The proof key's secret half, for the trade.
    const std::string& CodeVerifier() const { return m_codeVerifier; }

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
