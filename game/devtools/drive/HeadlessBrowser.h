#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Value;
}

namespace Brim {

/// A real browser with no screen: headless Chromium, run from an empty profile of its own and driven over its
/// debugging protocol, so that a script sees the identity pages as a player's browser shows them and follows their
/// forms, scripts and redirects the same way. Every wait is in wall time, as the pages belong to other processes.
class HeadlessBrowser {
public:
    /// Starts the browser on an empty page. Throws StepFailure when none is installed or it does not answer.
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    /// Loads the address and waits until its page has loaded.
    void Open(const std::string& url);
    /// The page's words, as a reader sees them.
    std::string Text();
    /// Types into the page's field of that name. False when the page has none.
    bool Fill(const std::string& field, const std::string& text);
    /// Presses the button with this label and waits for the page that it leads to. False when the page has none.
    bool Press(const std::string& label);
    /// A PNG of the window.
    std::string Screenshot();

private:
    class Connection;

    /// Runs a script in the page and gives its value; none while the page is being replaced.
    std::optional<std::string> Evaluate(const std::string& script);
    /// Marks the page that shows now, so that its replacement can be told from it.
    void MarkPage();
    void WaitForNewPage();

    std::filesystem::path m_profile;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace Brim
