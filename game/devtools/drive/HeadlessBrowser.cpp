#include "game/devtools/drive/HeadlessBrowser.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/WebSocket.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Crypto.h"
#include "game/devtools/drive/ScriptLine.h"

namespace Brim {
namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartPatience{30};
constexpr std::chrono::seconds kAnswerPatience{15};
constexpr std::chrono::seconds kPagePatience{15};
constexpr std::chrono::milliseconds kPollInterval{20};

/// Debian's package and the names that other systems give the same browser.
constexpr const char* kBrowserNames[] = {"chromium", "chromium-browser", "google-chrome"};

std::filesystem::path FindBrowser() {
    const char* path = std::getenv("PATH");
    for (const char* name : kBrowserNames)
        for (const std::string& folder : Split(path ? path : "/usr/bin", ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    throw StepFailure("no browser is installed: the project's package list names chromium");
}

std::filesystem::path MakeProfileFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brim-browser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw StepFailure("cannot make a folder for the browser's profile");
    return pattern;
}

/// The browser's command line. It asks for nothing beyond the pages that the script opens, so that a test's traffic
/// stays on loopback; its sandbox is left on except for root, under which it will not start.
std::vector<std::string> BrowserArguments(const std::filesystem::path& program, const std::filesystem::path& profile) {
    std::vector<std::string> arguments{"-c",
                                       "exec \"$0\" \"$@\" >/dev/null 2>&1",
                                       program.string(),
                                       "--headless=new",
                                       "--disable-gpu",
                                       "--disable-quic",
                                       "--disable-background-networking",
                                       "--disable-component-update",
                                       "--disable-sync",
                                       "--no-first-run",
                                       "--no-default-browser-check",
                                       "--window-size=1280,800",
                                       "--remote-debugging-port=0",
                                       "--user-data-dir=" + profile.string()};
    if (geteuid() == 0) arguments.push_back("--no-sandbox");
    arguments.push_back("about:blank");
    return arguments;
}

/// The port that the browser chose, once it writes it down.
int WaitForDebuggingPort(const std::filesystem::path& profile, ChildProcess& browser) {
    for (const auto deadline = Clock::now() + kStartPatience; Clock::now() < deadline;) {
        std::ifstream file(profile / "DevToolsActivePort");
        int port = 0;
        if (file >> port && port > 0) return port;
        if (browser.HasEnded()) throw StepFailure("the browser ended as it started");
        std::this_thread::sleep_for(kPollInterval);
    }
    throw StepFailure("the browser did not start in time");
}

std::string PageSocketUrl(int port) {
    const HttpReply reply = HttpExchange::Fetch(
        {.url = "http://127.0.0.1:" + std::to_string(port) + "/json/list", .timeLimit = kAnswerPatience});
    if (const std::optional<Value> targets = Json::Parse(reply.body); targets && targets->IsList())
        for (const Value& target : targets->AsList())
            if (target.IsDictionary() && target.AsDictionary().Get("type").ToString() == "page")
                return target.AsDictionary().Get("webSocketDebuggerUrl").ToString();
    throw StepFailure("the browser shows no page");
}

std::string Literal(const std::string& text) { return Json::Write(Value(text)); }

std::string CollapseBlanks(const std::string& text) {
    std::string joined;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            blank = !joined.empty();
            continue;
        }
        if (std::exchange(blank, false)) joined += ' ';
        joined += c;
    }
    return joined;
}

}  // namespace

/// The browser's process and the one page that it shows, spoken to by numbered calls and their answers.
class HeadlessBrowser::Connection {
public:
    Connection(const std::filesystem::path& program, const std::filesystem::path& profile)
        : m_process("/bin/sh", BrowserArguments(program, profile)),
          m_socket(PageSocketUrl(WaitForDebuggingPort(profile, m_process)), Listener()) {
        m_socket.Connect();
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, kAnswerPatience, [this] { return m_open || m_broken; }) || m_broken)
            throw StepFailure("cannot reach the browser's page");
    }

    /// The call's result, or nothing when the browser refused it; throws StepFailure when it does not answer.
    std::optional<Dictionary> TryCall(const std::string& method, Dictionary parameters = {}) {
        const int id = ++m_lastId;
        m_socket.Send(Json::Write(Dictionary{{"id", id}, {"method", method}, {"params", parameters}}));
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, kAnswerPatience, [&] { return m_answers.contains(id) || m_broken; }))
            throw StepFailure("the browser did not answer " + method);
        if (m_broken) throw StepFailure("the browser went away");
        const Dictionary answer = m_answers.extract(id).mapped();
        if (answer.Has("error")) return std::nullopt;
        const Value& result = answer.Get("result");
        return result.IsDictionary() ? result.AsDictionary() : Dictionary();
    }

    Dictionary Call(const std::string& method, Dictionary parameters = {}) {
        std::optional<Dictionary> result = TryCall(method, std::move(parameters));
        if (!result) throw StepFailure("the browser refused " + method);
        return std::move(*result);
    }

private:
    WebSocket::Listener Listener() {
        return {
            .opened = [this] { Update([this] { m_open = true; }); },
            .received =
                [this](std::string text) {
                    // Events carry no id; nothing here waits for them.
                    const std::optional<Value> message = Json::Parse(text);
                    if (!message || !message->IsDictionary() || !message->AsDictionary().Has("id")) return;
                    Update([&] { m_answers[message->AsDictionary().Get("id").ToInt()] = message->AsDictionary(); });
                },
            .closed = [this](uint16_t) { Update([this] { m_broken = true; }); },
            .failed = [this](std::string) { Update([this] { m_broken = true; }); },
        };
    }

    template <class Change>
    void Update(Change change) {
        {
            const std::scoped_lock lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    ChildProcess m_process;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Dictionary> m_answers;
    bool m_open = false;
    bool m_broken = false;
    int m_lastId = 0;
    WebSocket m_socket;  ///< Last, so that its thread ends before what it touches.
};

HeadlessBrowser::HeadlessBrowser() : m_profile(MakeProfileFolder()) {
    try {
        m_connection = std::make_unique<Connection>(FindBrowser(), m_profile);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(m_profile, ignored);
        throw;
    }
}

HeadlessBrowser::~HeadlessBrowser() {
    m_connection.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_profile, ignored);
}

void HeadlessBrowser::Open(const std::string& url) {
    MarkPage();
    m_connection->Call("Page.navigate", {{"url", url}});
    WaitForNewPage();
}

std::string HeadlessBrowser::Text() {
    return CollapseBlanks(Evaluate("document.body ? document.body.innerText : ''").value_or(""));
}

bool HeadlessBrowser::Fill(const std::string& field, const std::string& text) {
    const std::string script = "(() => { const field = document.getElementsByName(" + Literal(field) +
                               ")[0]; if (!field) return 'absent'; field.focus(); field.value = " + Literal(text) +
                               "; field.dispatchEvent(new Event('input', {bubbles: true})); return 'filled'; })()";
    return Evaluate(script) == "filled";
}

bool HeadlessBrowser::Press(const std::string& label) {
    MarkPage();
    // The click waits for the script's answer, so that a page that goes at once does not take the answer with it.
    const std::string script =
        "(() => { const words = text => text.replace(/\\s+/g, ' ').trim();"
        " const button = [...document.querySelectorAll('button, input[type=submit], a')]"
        ".find(element => words(element.innerText || element.value || '') === " +
        Literal(label) + "); if (!button) return 'absent'; setTimeout(() => button.click(), 0); return 'pressed'; })()";
    if (Evaluate(script) != "pressed") return false;
    WaitForNewPage();
    return true;
}

std::string HeadlessBrowser::Screenshot() {
    const Dictionary shot = m_connection->Call("Page.captureScreenshot", {{"format", "png"}});
    std::optional<std::string> png = FromBase64(shot.Get("data").ToString());
    if (!png) throw StepFailure("the browser's picture cannot be read");
    return std::move(*png);
}

std::optional<std::string> HeadlessBrowser::Evaluate(const std::string& script) {
    // While one page replaces another the browser may have no page to run it in.
    const std::optional<Dictionary> answer =
        m_connection->TryCall("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
    if (!answer || answer->Has("exceptionDetails")) return std::nullopt;
    const Value& result = answer->Get("result");
    if (!result.IsDictionary()) return std::nullopt;
    return result.AsDictionary().Get("value").ToString();
}

void HeadlessBrowser::MarkPage() { Evaluate("window.brimShownBefore = true"); }

void HeadlessBrowser::WaitForNewPage() {
    for (const auto deadline = Clock::now() + kPagePatience; Clock::now() < deadline;) {
        if (Evaluate("window.brimShownBefore !== true && document.readyState === 'complete'") == "True") return;
        std::this_thread::sleep_for(kPollInterval);
    }
    throw StepFailure("the page did not load in time; it says: " + Text());
}

}  // namespace Brim
