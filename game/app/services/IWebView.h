#pragma once

#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "framework/core/Service.h"

namespace Brim {

/// A browser inside the game's own window, as phones have it. The platform's layer provides it; a desktop has none.
class IWebView : public KW::Service<IWebView> {
public:
    struct Options {
        bool transparent = false;
        bool zoom = true;
        std::string userAgent;  ///< Empty for the platform's own.
        bool forceDarkMode = false;
    };

    /// What a page says and does. Each runs on the main thread.
    struct Callbacks {
        Engine::Callback<std::string> onMessage;  ///< Sent by a page's script through the bridge.
        Engine::Callback<std::string> onError;
        Engine::Callback<std::string> onHttpError;  ///< The status code, as text.
        Engine::Callback<std::string> onStarted;    ///< The address that begins to load.
        Engine::Callback<std::string> onLoaded;     ///< The address that has loaded.
        Engine::Callback<std::string> onHooked;     ///< An address that matched the hook, which was not loaded.
        /// The user closed the view, as a desktop's window can be; with the address it showed.
        Engine::Callback<std::string> onClosed;
    };

    /// One page's view over the game, until it is destroyed.
    class View {
    public:
        virtual ~View() = default;
        /// Navigations to an address that the regular expression matches are reported as hooked, not followed.
        virtual void SetNavigationHook(const std::string& pattern) = 0;
        virtual void SetTextZoom(int percent) = 0;
        virtual void SetVisible(bool visible) = 0;
        virtual void LoadURL(const std::string& url) = 0;
        /// Runs a script in the page; it may answer through the bridge's `postMessage`.
        virtual void EvaluateJS(const std::string& script) = 0;
        virtual bool CanGoBack() const = 0;
        virtual void GoBack() = 0;
    };

    virtual std::unique_ptr<View> Create(const Options& options, Callbacks callbacks) = 0;

protected:
    ~IWebView() = default;
};

}  // namespace Brim
