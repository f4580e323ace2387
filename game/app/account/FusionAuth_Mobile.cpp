/*
 * Signs the player in inside a web view of the game and reads the answer from the addresses that
 * the view visits. SignIn makes fresh secrets, brings in the fade and opens the service's page;
 * CheckAuthResponse then looks at loaded and hooked addresses for the redirect. A code ends the
 * sign-in and takes view and fade away, while a refusal is reported and leaves the page open.
 * Closing the view ends the sign-in as well. Unlike the browser worker, this one gets its answers
 * from the view's callbacks, not from Step.
 */
#include "game/app/account/FusionAuth_Mobile.h"

#include "engine/assets/AssetFolders.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "framework/core/TaskManager.h"
#include "framework/core/http/HttpEncoder.h"
#include "framework/core/http/HttpUtils.h"
#include "game/ui/shell/boot/FadeScreenOverlay.h"

namespace Brim {
namespace {

constexpr size_t kVerifierBytes = 32;
constexpr size_t kStateBytes = 16;
constexpr const char* kAppScheme = "^orvane://*";
constexpr const char* kSendUserAgent =
    "window.webkit ? window.webkit.messageHandlers.bridge.postMessage(navigator.userAgent)"
    " : window.bridge.postMessage(navigator.userAgent);";

std::string RandomText(size_t bytes) { return Engine::ToBase64Url(Engine::RandomBytes(bytes)); }

// Only spaces change, "a b" to "a%20b"; escapes already in the address are not encoded twice.
std::string Spaced(const std::string& url) { return Engine::Replace(url, " ", "%20"); }

/// Runs only while the worker lasts.
template <class... Args, class Action>
Engine::Callback<Args...> While(const std::shared_ptr<bool>& alive, Action action) {
    // The weak pointer doesn't keep m_alive in being, so a callback that the view or the fade
    // still holds turns into a no-op once the worker is gone.
    return Engine::Callback<Args...>::Unowned(
        [weak = std::weak_ptr<bool>(alive), action = std::move(action)](Args... args) {
            if (weak.lock()) action(args...);
        });
}

}  // namespace

FusionAuth_Mobile::FusionAuth_Mobile() = default;
FusionAuth_Mobile::~FusionAuth_Mobile() { DestroyWebView(); }

// The port is not used: the answer shows up as a navigation of the view, with no listener behind
// it.
void FusionAuth_Mobile::Init(const std::string& fusionAuthUrl, const std::string& clientId, int) {
    m_fusionAuthUrl = fusionAuthUrl;
    while (m_fusionAuthUrl.ends_with('/')) m_fusionAuthUrl.pop_back();
    m_clientId = clientId;
}

void FusionAuth_Mobile::SignIn(Engine::Callback<Answer> callback) {
    m_signInCallback = std::move(callback);
    // Cleared for the new attempt, or closing its page could pass in silence because an earlier
    // one had failed.
    m_toldOfFailure = false;
    // A new state for each sign-in: a code that returns from an older page no longer matches and
    // is not taken.
    m_state = RandomText(kStateBytes);
    m_codeVerifier = RandomText(kVerifierBytes);
    const std::string challenge = Engine::ToBase64Url(Engine::Hash(Engine::eHash::SHA256, m_codeVerifier));
    using KW::HttpEncoder::UrlEncode;
    const std::string url = m_fusionAuthUrl + "/oauth2/authorize?client_id=" + UrlEncode(m_clientId) +
                            "&scope=offline_access&response_type=code&redirect_uri=" + UrlEncode(m_redirectUrl) +
                            "&code_challenge=" + challenge + "&code_challenge_method=S256&state=" + m_state;
    const auto open = [this, url] {
        if (!CreateWebView()) {
            // No page can show: the sign-in ends here, rather than behind the fade for ever.
            if (const auto fade = FadeScreenOverlay::Instance()) fade->Exit();
            if (const Engine::Callback<Answer> callback = std::exchange(m_signInCallback, {}))
                callback(Answer{.code = "", .error = "no_web_view"});
            return;
        }
        KW::TaskManager::RunOnMainThread([this, url] { OpenPage(url, Engine::GeneratedAssetFolder()); });
    };
    // Where there is a fade, the page is opened from its callback; without one, at once.
    if (const auto fade = FadeScreenOverlay::Instance())
        fade->Enter(false, While<>(m_alive, open));
    else
        open();
}

void FusionAuth_Mobile::CancelSignIn() {
    // Emptied before the view goes, so that a closing notice which reaches OnClosed finds nobody
    // to tell.
    m_signInCallback = {};
    if (m_webView) {
        DestroyWebView();
        if (const auto fade = FadeScreenOverlay::Instance()) fade->Exit();
    }
}

void FusionAuth_Mobile::SignOut() {
    // Signing out needs a page as well, so a view is made if none is open. Without one, only the
    // service's session stays as it was.
    if (!IsInitialised() || !CreateWebView()) return;
    const std::string url = m_fusionAuthUrl + "/oauth2/logout?client_id=" + KW::HttpEncoder::UrlEncode(m_clientId) +
                            "&post_logout_redirect_uri=" + KW::HttpEncoder::UrlEncode(m_redirectUrl);
    KW::TaskManager::RunOnMainThread([this, url] { OpenPage(url, Engine::GeneratedAssetFolder()); });
}

void FusionAuth_Mobile::Step() {
    // On the first page there is nothing to go back to, and the key is left alone.
    if (m_webView && Engine::Input::WasKeyPressed(Engine::eKey::Escape) && m_webView->CanGoBack()) m_webView->GoBack();
}

bool FusionAuth_Mobile::CreateWebView() {
    const auto platform = IWebView::Instance();
    if (m_webView) return true;
    if (!platform) return false;
    // Messages and errors of the page only overwrite the status text; they don't end a sign-in.
    const auto keep = [this](std::string text) { m_status = std::move(text); };
    IWebView::Callbacks callbacks{
        .onMessage = While<std::string>(m_alive, keep),
        .onError = While<std::string>(m_alive, keep),
        .onHttpError = While<std::string>(m_alive, keep),
        .onStarted = While<std::string>(m_alive, [](std::string) {}),
        .onLoaded = While<std::string>(m_alive,
                                       [this](std::string url) {
                                           // The address is checked first because a code destroys
                                           // the view. A refusal returns false too, and its
                                           // callback may have cancelled the sign-in, hence the
                                           // second look at m_webView.
                                           if (!CheckAuthResponse(url) && m_webView)
                                               m_webView->EvaluateJS(kSendUserAgent);
                                       }),
        .onHooked = While<std::string>(m_alive, [this](std::string url) { CheckAuthResponse(url); }),
        .onClosed = While<std::string>(m_alive, [this](std::string) { OnClosed(); }),
    };
    m_webView = platform->Create({.transparent = false, .zoom = true, .userAgent = "", .forceDarkMode = false},
                                 std::move(callbacks));
    if (!m_webView) return false;
    m_webView->SetNavigationHook(kAppScheme);
    m_webView->SetTextZoom(100);
    m_webView->SetVisible(true);
    return true;
}

void FusionAuth_Mobile::DestroyWebView() { m_webView.reset(); }

/// A view that the user closed ends the sign-in as a cancelled one, and the fade with it.
void FusionAuth_Mobile::OnClosed() {
    DestroyWebView();
    if (const auto fade = FadeScreenOverlay::Instance()) fade->Exit();
    // Taken out even when it won't be called. After "access_denied", for example, closing the page
    // ends the sign-in without a further "login_cancelled".
    const Engine::Callback<Answer> callback = std::exchange(m_signInCallback, {});
    // The caller has heard already that this sign-in came to nothing.
    if (callback && !std::exchange(m_toldOfFailure, false)) callback(Answer{.code = "", .error = "login_cancelled"});
}

bool FusionAuth_Mobile::CheckAuthResponse(const std::string& url) {
    // Other addresses are just pages on the way.
    if (!url.starts_with(kRedirectUrl)) return false;
    const size_t query = url.find('?');
    const KW::HttpUtils::Parameters parameters =
        KW::HttpUtils::DecodeQueryParameters(query == std::string::npos ? "" : url.substr(query + 1));
    const auto value = [&](const char* key) {
        const auto found = parameters.find(key);
        return found == parameters.end() ? std::string() : found->second;
    };
    // A code that came back to another sign-in than this one is no answer to it.
    const std::string code = value("state") == m_state ? value("code") : "";
    // With no sign-in waiting, as when a sign-out comes back, this is skipped and the view simply
    // closes.
    if (m_signInCallback && code.empty()) {
        // The view stays, for another try.
        m_toldOfFailure = true;
        // A copy, since the member must stay for the next try; the copy also lasts if the callback
        // cancels the sign-in while it runs.
        const Engine::Callback<Answer> callback = m_signInCallback;
        // The service's own word goes first; a wrong state without an error becomes "no_code".
        callback(Answer{.code = "", .error = value("error").empty() ? "no_code" : value("error")});
        return false;
    }
    // Emptied before the call, so the same redirect seen by both the hook and the load reports its
    // code once.
    if (const Engine::Callback<Answer> callback = std::exchange(m_signInCallback, {}))
        callback(Answer{.code = code, .error = ""});
    DestroyWebView();
    if (const auto fade = FadeScreenOverlay::Instance()) fade->Exit();
    return true;
}

void FusionAuth_Mobile::OpenPage(const std::string& url, const std::filesystem::path& packedFolder) {
    // This call was queued, and a cancel in between may have destroyed the view.
    if (!m_webView) return;
    if (url.starts_with("http")) return m_webView->LoadURL(Spaced(url));
    // For "login.html" the order is login.jpg, login.js, login.html: the page comes last, so that
    // its picture and script are already copied when it loads.
    for (const char* extension : {".jpg", ".js", ".html"}) {
        const std::string name = Engine::Replace(url, ".html", extension);
        // Both ends are checked, and a name that leads out of either folder stops the whole copy.
        const auto source = Engine::ResolveInside(packedFolder, name);
        const auto target = Engine::ResolveInside(Engine::DataFolder(), name);
        if (!source || !target) return Engine::Log::Warning("A packed page must lie inside its folder: " + url);
        const std::optional<std::string> bytes = Engine::ReadFile(*source);
        // A page may lack a picture or script. If the .html itself is missing, nothing loads.
        if (!bytes) continue;
        if (!Engine::WriteFileAtomically(*target, *bytes)) Engine::Log::Warning("Cannot copy " + name);
        if (std::string_view(extension) == ".html") m_webView->LoadURL(Spaced("file://" + target->string()));
    }
}

}  // namespace Brim
