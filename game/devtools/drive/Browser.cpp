/*
 * Keeps one headless browser in a global, so that it outlives the script line that opened it and
 * serves the lines after it. Open and PlayWebView fill that global; the commands that read or work
 * the page reach it through OpenBrowser, which fails the step when it is empty. Looking for texts,
 * fields and buttons is retried for a while, whereas a screenshot is taken at once. HandBack and
 * Close empty the global, after which a script has to open a page again.
 */
#include "game/devtools/drive/Browser.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Global.h"
#include "engine/platform/Files.h"
#include "game/app/ClientHost.h"
#include "game/app/services/DesktopWebView.h"
#include "game/devtools/drive/HeadlessBrowser.h"
#include "game/devtools/drive/ScriptLine.h"

namespace Brim {
namespace {

using namespace Engine;

Global<std::unique_ptr<HeadlessBrowser>> g_browser;

HeadlessBrowser& OpenBrowser() {
    if (!*g_browser) throw StepFailure("no browser window is open: use browser-open first");
    return **g_browser;
}

void Open(Driver&, const ScriptLine&) {
    const std::string url = ClientHost::LastUrlOpened();
    if (url.empty()) throw StepFailure("the game has opened no page");
    // A browser that is already there is reused for the new page; only the first opening, or one
    // after a close, makes another.
    if (!*g_browser) *g_browser = std::make_unique<HeadlessBrowser>();
    (*g_browser)->Open(url);
}

void PlayWebView(Driver&, const ScriptLine&) {
    const std::string page = DesktopWebView::OpenPageSocketUrl();
    if (page.empty()) throw StepFailure("the game shows no web view: it needs --web-view, and a page to show");
    *g_browser = std::make_unique<HeadlessBrowser>(page);
}

/// The page loads in a process of its own, so what a script looks for on it is given a few seconds to arrive. False
/// when it has not by then.
template <class Check>
bool ComesWithinPatience(Check found) {
    // The check comes before the look at the clock, so it runs at least once. A StepFailure thrown
    // inside it, as by OpenBrowser, ends the wait at once instead of being retried.
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10); !found();) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void ExpectText(Driver&, const ScriptLine& line) {
    // Declared outside the check so that it still holds the last page read when the failure quotes
    // it.
    std::string text;
    if (!ComesWithinPatience([&] { return (text = OpenBrowser().Text()).find(line.Text()) != std::string::npos; }))
        throw StepFailure("the page says: " + text);
}

void Fill(Driver&, const ScriptLine& line) {
    // The first blank divides the two: "city New York" types "New York" into the field "city". A
    // field's name can therefore hold no blank, while the text may.
    const size_t blank = line.arguments.find(' ');
    if (blank == std::string::npos) throw StepFailure("give a field's name, and the text to type into it");
    const std::string field = line.arguments.substr(0, blank), text = line.arguments.substr(blank + 1);
    if (!ComesWithinPatience([&] { return OpenBrowser().Fill(field, text); }))
        throw StepFailure("the page has no such field; it says: " + OpenBrowser().Text());
}

void Press(Driver&, const ScriptLine& line) {
    if (!ComesWithinPatience([&] { return OpenBrowser().Press(line.Text()); }))
        throw StepFailure("the page has no such button; it says: " + OpenBrowser().Text());
}

void HandBack(Driver&, const ScriptLine& line) {
    if (!ComesWithinPatience([&] { return OpenBrowser().Press(line.Text(), false); }))
        throw StepFailure("the page has no such button; it says: " + OpenBrowser().Text());
    // The web view closes as the game takes its address back.
    g_browser->reset();
}

void Screenshot(Driver&, const ScriptLine& line) {
    if (!WriteFileAtomically(std::filesystem::absolute(line.Text()), OpenBrowser().Screenshot()))
        throw StepFailure("cannot write the file");
}

void Close(Driver&, const ScriptLine&) {
    // The page has to be closed while the object still exists. With no browser open the command
    // does nothing, and the step passes.
    if (*g_browser) (*g_browser)->ClosePage();
    g_browser->reset();
}

constexpr DriveCommand kCommands[] = {
    {"browser-open", "", "Shows the page that the game last asked the system's browser to open", Open},
    {"browser-web-view", "", "Plays the page of the game's own web view, in place of the system's browser",
     PlayWebView},
    {"browser-expect-text", "TEXT", "Demands that the browser's page says this", ExpectText},
    {"browser-fill", "FIELD TEXT", "Types into the page's field of that name", Fill},
    {"browser-press", "LABEL", "Presses the page's button with this label, and waits for where it leads", Press},
    {"browser-hand-back", "LABEL",
     "Presses the button with this label, which hands the web view's page back to the game, and lets the page go",
     HandBack},
    {"browser-screenshot", "FILE", "Saves a PNG of the browser's window", Screenshot},
    {"browser-close", "", "Closes the browser's window, or the game's web view", Close},
};

}  // namespace

std::span<const DriveCommand> BrowserCommands() { return kCommands; }

}  // namespace Brim
