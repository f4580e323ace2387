#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Brim {

class BrowserPage;

/// A real browser for a script to play: headless Chromium of its own, or the page of the game's web view, so that a
/// script sees the identity pages as a player does and follows their forms, scripts and redirects the same way. Every
/// wait is in wall time, as the pages belong to other processes.
class HeadlessBrowser {
public:
    /// Starts the browser on an empty page. Throws when none is installed or it does not answer.
    HeadlessBrowser();
    /// Plays the page whose debugging address this is, which another client opened.
    explicit HeadlessBrowser(const std::string& pageSocketUrl);
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    /// Loads the address and waits until its page has loaded.
    void Open(const std::string& url);
    /// The page's words, as a reader sees them.
    std::string Text();
    /// Types into the page's field of that name. False when the page has none.
    bool Fill(const std::string& field, const std::string& text);
    /// Presses the button with this label and waits for the page that it leads to, when it leads to one; false when
    /// the page has no such button. A page that the game's web view gives up for the game's own address is not waited
    /// for.
    bool Press(const std::string& label, bool waitForPage = true);
    /// Closes the page, as its user would close its window.
    void ClosePage();
    /// A PNG of the window.
    std::string Screenshot();

private:
    /// Marks the page that shows now, so that its replacement can be told from it.
    void MarkPage();
    void WaitForNewPage();

    std::unique_ptr<BrowserPage> m_page;
};

}  // namespace Brim
