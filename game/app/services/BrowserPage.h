#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Value.h"

namespace Brim {

/// One page of a real Chromium, spoken to over its debugging protocol: numbered calls, each waited for in wall time,
/// and the page's events. It is either a browser of its own, run from an empty profile that goes with it, headless or
/// as a window beside the game; or another client's page that it attaches to, which it leaves running.
class BrowserPage {
public:
    class Failure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    /// A protocol event, on the connection's thread. The end of the connection, by the browser's window closing too, is
    /// the event "closed".
    using EventHandler = std::function<void(const std::string& method, const Engine::Dictionary& params)>;

    /// Starts a browser on an empty page. Throws Failure when none is installed or it does not answer.
    explicit BrowserPage(bool headless, EventHandler onEvent = {});
    /// Attaches to the page whose debugging address this is.
    explicit BrowserPage(const std::string& pageSocketUrl, EventHandler onEvent = {});
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    /// The call's result, or nothing when the browser refused it; throws Failure when it does not answer.
    std::optional<Engine::Dictionary> TryCall(const std::string& method, Engine::Dictionary parameters = {});
    Engine::Dictionary Call(const std::string& method, Engine::Dictionary parameters = {});
    /// Sends the call without waiting for its answer: from the connection's own thread, where nothing may wait.
    void Post(const std::string& method, Engine::Dictionary parameters = {});
    /// Runs a script in the page and gives its value as text; none while the page is being replaced.
    std::optional<std::string> Evaluate(const std::string& script);

    /// Where another client of the protocol finds this page.
    const std::string& PageSocketUrl() const { return m_pageSocketUrl; }

private:
    class Connection;

    std::filesystem::path m_profile;  ///< Empty for an attached page.
    std::string m_pageSocketUrl;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace Brim
