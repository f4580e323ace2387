#pragma once

#include <string>

#include "engine/core/Callback.h"

namespace Brim {

/// The way to the identity service's sign-in pages, and back with an authorization code.
class FusionAuthWorker {
public:
    /// What the sign-in brought back. `error` is the service's word for a refusal; empty with a code.
    struct Answer {
        std::string code;
        std::string error;
    };

    virtual ~FusionAuthWorker() = default;

    virtual void Init(const std::string& fusionAuthUrl, const std::string& clientId, int localPort) = 0;
    virtual bool IsInitialised() const = 0;
    /// Opens the sign-in page. A sign-in that still waited is dropped.
    virtual void SignIn(Engine::Callback<Answer> callback) = 0;
    /// Stops waiting: a late answer is ignored.
    virtual void CancelSignIn() = 0;
    virtual void SignOut() = 0;
    /// Once a frame, on the main thread.
    virtual void Step() = 0;
    virtual void Shutdown() = 0;
    /// Messages of the service's pages have nothing to say to the game.
    virtual void OnAuthMessage(const std::string& message) {}

    /// The address that the sign-in was sent back to, as the code must be traded with it.
    virtual const std::string& RedirectUrl() const = 0;
    /// The proof key's secret half, for the trade.
    virtual const std::string& CodeVerifier() const = 0;
};

}  // namespace Brim
