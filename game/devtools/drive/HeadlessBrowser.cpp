/*
 * Plays a web page by evaluating small scripts in it and calling browser debugging methods through
 * BrowserPage. Open and Press mark the current window before they cause a navigation, then poll
 * until a complete document without the mark is showing.
 */
#include "game/devtools/drive/HeadlessBrowser.h"

#include <chrono>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "engine/platform/Crypto.h"
#include "game/app/services/BrowserPage.h"
#include "game/devtools/drive/ScriptLine.h"

namespace Brim {
namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPagePatience{15};
constexpr std::chrono::milliseconds kPollInterval{20};

// JSON quoting also makes a valid JavaScript string, so a quote or backslash in a label or field
// name stays inside the literal.
std::string Literal(const std::string& text) { return Json::Write(Value(text)); }

std::string CollapseBlanks(const std::string& text) {
    std::string joined;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // Blanks before the first word set nothing, and a run at the end is never written out,
            // so " a \n b " becomes "a b".
            blank = !joined.empty();
            continue;
        }
        if (std::exchange(blank, false)) joined += ' ';
        joined += c;
    }
    return joined;
}

}  // namespace

HeadlessBrowser::HeadlessBrowser() : m_page(std::make_unique<BrowserPage>(true)) {}

HeadlessBrowser::HeadlessBrowser(const std::string& pageSocketUrl)
    : m_page(std::make_unique<BrowserPage>(pageSocketUrl)) {}

HeadlessBrowser::~HeadlessBrowser() = default;

void HeadlessBrowser::Open(const std::string& url) {
    MarkPage();
    m_page->Call("Page.navigate", {{"url", url}});
    WaitForNewPage();
}

std::string HeadlessBrowser::Text() {
    return CollapseBlanks(m_page->Evaluate("document.body ? document.body.innerText : ''").value_or(""));
}

bool HeadlessBrowser::Fill(const std::string& field, const std::string& text) {
    // Setting a value from script fires no event by itself, so the input event is sent for page
    // scripts that listen for typing. When several fields share the name, the first is filled.
    const std::string script = "(() => { const field = document.getElementsByName(" + Literal(field) +
                               ")[0]; if (!field) return 'absent'; field.focus(); field.value = " + Literal(text) +
                               "; field.dispatchEvent(new Event('input', {bubbles: true})); return 'filled'; })()";
    return m_page->Evaluate(script) == "filled";
}

// The label must equal the button's whole text, case included, after the page's blanks are
// collapsed; the label itself is not collapsed, so give it single spaces.
bool HeadlessBrowser::Press(const std::string& label, bool waitForPage) {
    // Marking must come before the click: a mark made later could land on the new page, which
    // would then pass for the old one.
    MarkPage();
    // The click waits for the script's answer, so that a page that goes at once does not take the answer with it.
    const std::string script =
        "(() => { const words = text => text.replace(/\\s+/g, ' ').trim();"
        " const button = [...document.querySelectorAll('button, input[type=submit], a')]"
        ".find(element => words(element.innerText || element.value || '') === " +
        Literal(label) + "); if (!button) return 'absent'; setTimeout(() => button.click(), 0); return 'pressed'; })()";
    if (m_page->Evaluate(script) != "pressed") return false;
    if (waitForPage) WaitForNewPage();
    return true;
}

void HeadlessBrowser::ClosePage() {
    // The page may have gone already, and with it the answer.
    try {
        m_page->Post("Page.close");
    } catch (const std::exception&) {
    }
}

std::string HeadlessBrowser::Screenshot() {
    const Dictionary shot = m_page->Call("Page.captureScreenshot", {{"format", "png"}});
    std::optional<std::string> png = FromBase64(shot.Get("data").ToString());
    if (!png) throw StepFailure("the browser's picture cannot be read");
    return std::move(*png);
}

void HeadlessBrowser::MarkPage() { m_page->Evaluate("window.brimShownBefore = true"); }

void HeadlessBrowser::WaitForNewPage() {
    for (const auto deadline = Clock::now() + kPagePatience; Clock::now() < deadline;) {
        // A new document gets a fresh window without the mark, and the ready state holds the wait
        // until it has finished loading. A click that changes the page in place keeps the mark, so
        // it needs `waitForPage` false or the wait runs out.
        if (m_page->Evaluate("window.brimShownBefore !== true && document.readyState === 'complete'") == "True") return;
        std::this_thread::sleep_for(kPollInterval);
    }
    throw StepFailure("the page did not load in time; it says: " + Text());
}

}  // namespace Brim
