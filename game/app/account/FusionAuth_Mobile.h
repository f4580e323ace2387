#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/account/FusionAuthWorker.h"
#include "game/app/services/IWebView.h"

namespace Brim {

/// Signs the player in on the identity service's pages inside the game, in the platform's web view, behind the fade.
/// The service sends the player back to the app's own address, which the view catches rather than follows.
class FusionAuth_Mobile final : public FusionAuthWorker {
public:
    static constexpr const char* kRedirectUrl = "orvane://auth";

    FusionAuth_Mobile();
    ~FusionAuth_Mobile() override;

    /// The port is not used: the answer never leaves the view.
    void Init(const std::string& fusionAuthUrl, const std::string& clientId, int localPort) override;
    bool IsInitialised() const override { return !m_fusionAuthUrl.empty(); }
    void SignIn(Engine::Callback<Answer> callback) override;
    void CancelSignIn() override;
    /// Closes again once the service sends the view back to the app's address.
    void SignOut() override;
    /// The back key steps back a page.
    void Step() override;
    void Shutdown() override {}
    void DebugLog(const std::string& message) {}

    const std::string& RedirectUrl() const override { return m_redirectUrl; }
    const std::string& CodeVerifier() const override { return m_codeVerifier; }
    bool HasWebView() const { return m_webView != nullptr; }
    /// What the view last reported: a page's message or an error.
    const std::string& Status() const { return m_status; }

    /// Opens an address of the web, or a page that ships with the game: "login.html" is copied, with its ".jpg" and
    /// ".js" beside it, from `packedFolder` into the data folder, and opened there.
    void OpenPage(const std::string& url, const std::filesystem::path& packedFolder);

private:
    /// False when the platform cannot show one.
    bool CreateWebView();
    void DestroyWebView();
    void OnClosed();
    /// Whether the address was the service's answer, which ends the sign-in.
    bool CheckAuthResponse(const std::string& url);

    std::string m_fusionAuthUrl;
    std::string m_clientId;
    std::string m_redirectUrl = kRedirectUrl;
    std::string m_codeVerifier;
    std::string m_state;
    std::string m_status;
    Engine::Callback<Answer> m_signInCallback;
    bool m_toldOfFailure = false;  ///< Of an answer without a code, to the callback that is still held.
    std::unique_ptr<IWebView::View> m_webView;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  ///< For the view's callbacks.
};

}  // namespace Brim
