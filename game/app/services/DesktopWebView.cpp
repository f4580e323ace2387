/*
 * Shows web pages for the game in a Chromium page and turns the browser's protocol events into the
 * web view's callbacks. A view opens its page, switches on the events and the script bridge, and
 * only then can be sent to a URL. Events arrive on the connection's thread in State::OnEvent,
 * which works under the state's mutex and passes results to Deliver; that queues them for the main
 * thread, where the callback is looked up and run. The view owns the state and the others hold it
 * weakly, so events that outlive the view fall away.
 */
#include "game/app/services/DesktopWebView.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <regex>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/TaskManager.h"
#include "game/app/LaunchOptions.h"
#include "game/app/services/BrowserPage.h"
#include "game/app/services/IWebView.h"

namespace Brim {
namespace {

using Engine::Dictionary;

/// Gives a page's scripts the bridge that phones' web views have, `window.bridge.postMessage(text)`.
constexpr const char* kBridgeName = "brimBridge";
// The protocol's binding accepts only a string, hence the conversion; its call comes back as the
// event Runtime.bindingCalled.
constexpr const char* kBridgeScript = "window.bridge = { postMessage: message => brimBridge(String(message)) };";
constexpr int kStandardFontSize = 16;  ///< Pixels, the browser's own, which a text zoom of 100 keeps.

// The debugging address of the view opened last. It is set at the end of the view's constructor,
// so a view that fails to open leaves it alone.
Engine::Global<std::string> g_openPage;

/// Of the responses to the page's own loads, which are where a redirect to the hook shows.
const Dictionary& DocumentResponses() {
    // Pausing at the response stage makes the status and headers known before the browser follows
    // a redirect. Each load paused this way stands still until it is continued or failed.
    static const Dictionary patterns{
        {"patterns",
         Engine::List{Dictionary{{"urlPattern", "*"}, {"requestStage", "Response"}, {"resourceType", "Document"}}}}};
    return patterns;
}

// Gives the first header of that name. Servers vary the case of header names, so those are lowered
// here; `name` itself must be passed in lower case.
std::string HeaderOf(const Engine::Value& headers, std::string_view name) {
    if (!headers.IsList()) return {};
    for (const Engine::Value& header : headers.AsList())
        if (header.IsDictionary() && Engine::ToLower(header.AsDictionary().Get("name").ToString()) == name)
            return header.AsDictionary().Get("value").ToString();
    return {};
}

/// One page in the browser. The browser's events arrive on its connection's thread and are handed to the main
/// thread, where the callbacks run, unless the view has gone by then.
class BrowserView final : public IWebView::View {
public:
    BrowserView(const IWebView::Options& options, IWebView::Callbacks callbacks, bool headless)
        : m_callbacks(std::move(callbacks)) {
        // The handler can run while BrowserPage is still being built, and again while it is being
        // destroyed, so it holds the state weakly and not the view.
        const std::weak_ptr<State> state = m_state;
        m_page = std::make_unique<BrowserPage>(headless, [state](const std::string& method, const Dictionary& params) {
            if (const auto shared = state.lock()) shared->OnEvent(method, params);
        });
        m_state->page = m_page.get();
        m_state->callbacks = &m_callbacks;
        // The browser sends a domain's events only once it is enabled. The page is still blank
        // here, so the bridge and the pausing of loads are in place before the first real URL.
        for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable"}) m_page->Call(domain);
        m_page->Call("Runtime.addBinding", {{"name", kBridgeName}});
        m_page->Call("Page.addScriptToEvaluateOnNewDocument", {{"source", kBridgeScript}});
        m_page->Call("Fetch.enable", DocumentResponses());
        if (!options.userAgent.empty())
            m_page->Call("Network.setUserAgentOverride", {{"userAgent", options.userAgent}});
        if (options.transparent)
            m_page->Call("Emulation.setDefaultBackgroundColorOverride",
                         {{"color", Dictionary{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}}}});
        // A refusal is tolerated here, where Call would throw and the view would not open.
        if (options.forceDarkMode) m_page->TryCall("Emulation.setAutoDarkModeOverride", {{"enabled", true}});
        *g_openPage = m_page->PageSocketUrl();
    }

    ~BrowserView() override {
        // A newer view may have put its own address here: if A opens, then B, closing A must leave
        // B's address.
        if (*g_openPage == m_page->PageSocketUrl()) g_openPage->clear();
        {
            // Taking the mutex lets an event in progress finish, and later ones find no page. It
            // must be released before m_page goes, because that waits for the connection's thread,
            // which may itself be waiting for this mutex in OnEvent.
            const std::scoped_lock lock(m_state->mutex);
            m_state->page = nullptr;
            m_state->callbacks = nullptr;
        }
        m_state.reset();
        m_page.reset();
    }

    void SetNavigationHook(const std::string& pattern) override {
        const std::scoped_lock lock(m_state->mutex);
        // An invalid pattern throws std::regex_error before the assignment, so the earlier hook
        // stays in force.
        m_state->hook = std::regex(pattern);
        m_state->hasHook = true;
    }
    void SetTextZoom(int percent) override {
        // Multiplies before dividing, in whole pixels: 150 percent gives 16 * 150 / 100 = 24, and
        // 110 percent gives 17.
        m_page->Post("Page.setFontSizes", {{"fontSizes", Dictionary{{"standard", kStandardFontSize * percent / 100}}}});
    }
    void SetVisible(bool visible) override {
        // This one waits, as the window's id is needed for the next call. If the browser refuses
        // to name a window, nothing changes.
        const std::optional<Dictionary> window = m_page->TryCall("Browser.getWindowForTarget");
        if (!window) return;
        m_page->Post("Browser.setWindowBounds",
                     {{"windowId", window->Get("windowId")},
                      {"bounds", Dictionary{{"windowState", visible ? "normal" : "minimized"}}}});
    }
    void LoadURL(const std::string& url) override { m_page->Post("Page.navigate", {{"url", url}}); }
    void EvaluateJS(const std::string& script) override { m_page->Post("Runtime.evaluate", {{"expression", script}}); }
    // The count is raised on the connection's thread; being atomic, it can be read here without
    // the mutex.
    bool CanGoBack() const override { return m_state->pagesShown > 1; }
    void GoBack() override { m_page->Post("Runtime.evaluate", {{"expression", "history.back()"}}); }

private:
    /// What the connection's thread shares with the view.
    struct State {
        void OnEvent(const std::string& method, const Dictionary& params);
        void Deliver(Engine::Callback<std::string> IWebView::Callbacks::* which, std::string text);
        bool IsHooked(const std::string& url);

        // Guards what both threads use below. It must not be held during a waiting call to the
        // page: the connection's thread would block in OnEvent and could not read the answer.
        std::mutex mutex;
        BrowserPage* page = nullptr;
        // Points into the view, whose destructor sets it to null; Deliver checks it before each
        // use.
        const IWebView::Callbacks* callbacks = nullptr;
        std::regex hook;
        bool hasHook = false;
        std::string url;  ///< Of the page that shows now.
        std::atomic<int> pagesShown = 0;
        // Weak, since a shared pointer to itself would keep the state alive for good. Deliver
        // copies it into its tasks.
        std::weak_ptr<State> self;
    };

    IWebView::Callbacks m_callbacks;
    std::shared_ptr<State> m_state = [] {
        auto state = std::make_shared<State>();
        state->self = state;
        return state;
    }();
    std::unique_ptr<BrowserPage> m_page;
};

bool BrowserView::State::IsHooked(const std::string& url) {
    const std::scoped_lock lock(mutex);
    return hasHook && std::regex_search(url, hook);
}

void BrowserView::State::OnEvent(const std::string& method, const Dictionary& params) {
    const std::scoped_lock lock(mutex);
    // Null until the view's constructor has its page and again once its destructor has begun. A
    // view that the game itself destroys therefore reports no onClosed.
    if (!page) return;
    if (method == "Fetch.requestPaused") {
        // A redirect to the hook is reported and goes no further; the page that asked for it stays.
        const int status = params.Get("responseStatusCode").ToInt();
        const std::string location = HeaderOf(params.Get("responseHeaders"), "location");
        const Engine::Value& id = params.Get("requestId");
        // For example, a 302 whose Location matches the hook is failed and reported. A load
        // without a status, such as one that met a network error, counts as 0 and is continued.
        if (status >= 300 && status < 400 && hasHook && std::regex_search(location, hook)) {
            page->Post("Fetch.failRequest", {{"requestId", id}, {"errorReason", "Aborted"}});
            return Deliver(&IWebView::Callbacks::onHooked, location);
        }
        return page->Post("Fetch.continueRequest", {{"requestId", id}});
    }
    // A navigation that the page starts itself, by a link or a script, need not involve a
    // redirect, so its target is matched here as well.
    if (method == "Page.frameRequestedNavigation") {
        const std::string target = params.Get("url").ToString();
        if (hasHook && std::regex_search(target, hook)) Deliver(&IWebView::Callbacks::onHooked, target);
        return;
    }
    if (method == "Page.frameNavigated") {
        const Dictionary frame = params.Get("frame").IsDictionary() ? params.Get("frame").AsDictionary() : Dictionary();
        // Only a frame inside the page has a parent; its navigation must not replace the page's
        // URL or count as a page shown.
        if (frame.Has("parentId")) return;
        url = frame.Get("url").ToString();
        ++pagesShown;
        return Deliver(&IWebView::Callbacks::onStarted, url);
    }
    // This event carries no URL, so the one kept from the last Page.frameNavigated is reported.
    if (method == "Page.loadEventFired") return Deliver(&IWebView::Callbacks::onLoaded, url);
    if (method == "closed") return Deliver(&IWebView::Callbacks::onClosed, url);
    if (method == "Runtime.bindingCalled" && params.Get("name").ToString() == kBridgeName)
        return Deliver(&IWebView::Callbacks::onMessage, params.Get("payload").ToString());
    if (method == "Network.responseReceived" && params.Get("type").ToString() == "Document") {
        const Engine::Value& response = params.Get("response");
        const int status = response.IsDictionary() ? response.AsDictionary().Get("status").ToInt() : 0;
        // The browser shows a server's error page like any other, so a 404 is reported here, as
        // the text "404", and not by Network.loadingFailed.
        if (status >= 400) Deliver(&IWebView::Callbacks::onHttpError, std::to_string(status));
        return;
    }
    // Failing a hooked redirect above produces net::ERR_ABORTED for that load; leaving it out
    // keeps a successful hook from also being reported as an error.
    if (method == "Network.loadingFailed" && params.Get("type").ToString() == "Document" &&
        !params.Get("canceled").ToBool() && params.Get("errorText").ToString() != "net::ERR_ABORTED")
        Deliver(&IWebView::Callbacks::onError, params.Get("errorText").ToString());
}

// Called with the mutex held, so it must not lock it again. Only the choice of callback is queued;
// the callback itself is fetched when the task runs, so a view destroyed in between gets no call.
void BrowserView::State::Deliver(Engine::Callback<std::string> IWebView::Callbacks::* which, std::string text) {
    KW::TaskManager::RunOnMainThread([weak = self, which, text = std::move(text)] {
        const auto state = weak.lock();
        if (!state || !state->callbacks) return;
        // The view may go in the callback; it is copied first.
        const Engine::Callback<std::string> callback = state->callbacks->*which;
        if (callback) callback(text);
    });
}

}  // namespace

/// Provides the web view when the launch asks for one; a desktop otherwise has none, and signs in in its browser.
class DesktopWebViewService final : public Engine::Component, public IWebView {
public:
    static void Describe(Engine::Type<DesktopWebViewService>&) {}

    // Gives null when the browser is missing, does not answer or refuses a required setting, so
    // the caller must check. The callbacks have been moved away by then.
    std::unique_ptr<View> Create(const Options& options, Callbacks callbacks) override {
        try {
            return std::make_unique<BrowserView>(options, std::move(callbacks), WebViewLaunch() == eWebView::Headless);
        } catch (const BrowserPage::Failure& failure) {
            Engine::Log::Error(std::string("The web view cannot open: ") + failure.what());
            return nullptr;
        }
    }

private:
    void Awake() override {
        // Without a web view asked for at launch, the service does not offer itself.
        if (WebViewLaunch() != eWebView::None) Provide();
    }
};
ENGINE_REGISTER(DesktopWebViewService);

// Returns a copy, which is empty once the view that set it has closed.
std::string DesktopWebView::OpenPageSocketUrl() { return *g_openPage; }

}  // namespace Brim
