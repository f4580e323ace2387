/*
 * Starts or attaches to a Chromium page and exchanges JSON messages with it over a web socket. For
 * a browser of its own it makes a profile folder, launches the program, reads the port that the
 * browser writes there, asks that port for the page's address and connects. Each call carries a
 * number; the socket's thread files the answer under that number and wakes the caller, who waits
 * on a condition variable. Messages without a number are events and go to the handler on the
 * socket's thread, so a handler must use Post and not a waiting call.
 */
#include "game/app/services/BrowserPage.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/WebSocket.h"
#include "engine/platform/ChildProcess.h"

namespace Brim {
namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;
using Failure = BrowserPage::Failure;

// Spent separately by the wait for the port and the wait for the page, so a slow start may take
// about 60 seconds before the socket is even tried.
constexpr std::chrono::seconds kStartPatience{30};
constexpr std::chrono::seconds kAnswerPatience{15};
constexpr std::chrono::milliseconds kPollInterval{20};

/// Debian's package and the names that other systems give the same browser.
constexpr const char* kBrowserNames[] = {"chromium", "chromium-browser", "google-chrome"};

std::filesystem::path FindBrowser() {
    const char* path = std::getenv("PATH");
    // Names are the outer loop, so a chromium in the last folder of PATH wins over a google-chrome
    // in the first.
    for (const char* name : kBrowserNames)
        for (const std::string& folder : Split(path ? path : "/usr/bin", ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            // An empty entry in PATH, as in "/usr/bin::/bin", would mean the current folder; it is
            // passed over.
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    throw Failure("no browser is installed: the project's package list names chromium");
}

std::filesystem::path MakeProfileFolder() {
    // mkdtemp replaces the six X's in place, so the string must be writable, and it then holds the
    // name of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "brim-browser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw Failure("cannot make a folder for the browser's profile");
    return pattern;
}

/// The browser's command line. It asks for nothing beyond the pages that it is sent to, so that a test's traffic
/// stays on loopback; its sandbox is left on except for root, under which it will not start.
std::vector<std::string> BrowserArguments(const std::filesystem::path& program, const std::filesystem::path& profile,
                                          bool headless) {
    // These are arguments for /bin/sh. The shell takes the program as $0 and the rest as $@, and
    // exec puts the browser in the shell's own process, so that watching the child means watching
    // the browser. Port 0 lets the browser pick a free one, which keeps several pages from
    // colliding.
    std::vector<std::string> arguments{"-c",
                                       "exec \"$0\" \"$@\" >/dev/null 2>&1",
                                       program.string(),
                                       "--disable-quic",
                                       "--disable-background-networking",
                                       "--disable-component-update",
                                       "--disable-sync",
                                       "--no-first-run",
                                       "--no-default-browser-check",
                                       "--window-size=1280,800",
                                       "--remote-debugging-port=0",
                                       "--user-data-dir=" + profile.string()};
    if (headless) {
        // Position 3 is just after the program; anything earlier would land among the shell's own
        // arguments.
        arguments.insert(arguments.begin() + 3, {"--headless=new", "--disable-gpu"});
        arguments.push_back("about:blank");
    } else {
        // A window of the page alone, with no address bar or tabs.
        arguments.push_back("--app=about:blank");
    }
    if (geteuid() == 0) arguments.push_back("--no-sandbox");
    return arguments;
}

/// The port that the browser chose, once it writes it down.
int WaitForDebuggingPort(const std::filesystem::path& profile, ChildProcess& browser) {
    // The file is opened afresh at each round, as it does not exist until the browser listens. The
    // profile is new, so a port found in it cannot be left over from an earlier run.
    for (const auto deadline = Clock::now() + kStartPatience; Clock::now() < deadline;) {
        std::ifstream file(profile / "DevToolsActivePort");
        int port = 0;
        if (file >> port && port > 0) return port;
        if (browser.HasEnded()) throw Failure("the browser ended as it started");
        std::this_thread::sleep_for(kPollInterval);
    }
    throw Failure("the browser did not start in time");
}

std::string FindPageSocketUrl(int port) {
    for (const auto deadline = Clock::now() + kStartPatience; Clock::now() < deadline;) {
        const HttpReply reply = HttpExchange::Fetch(
            {.url = "http://127.0.0.1:" + std::to_string(port) + "/json/list", .timeLimit = kAnswerPatience});
        // The port can answer before the page is there, so a reply that is no list, or a list
        // without a page, leads to another try. Targets of other types, such as service workers,
        // are skipped.
        if (const std::optional<Value> targets = Json::Parse(reply.body); targets && targets->IsList())
            for (const Value& target : targets->AsList())
                if (target.IsDictionary() && target.AsDictionary().Get("type").ToString() == "page")
                    return target.AsDictionary().Get("webSocketDebuggerUrl").ToString();
        std::this_thread::sleep_for(kPollInterval);
    }
    throw Failure("the browser shows no page");
}

}  // namespace

/// The socket of the page, with the browser's process when it has one of its own.
class BrowserPage::Connection {
public:
    // Blocks until the socket opens, breaks or 15 seconds pass. The handler may already be called
    // during this wait, before the owner has its BrowserPage.
    Connection(std::unique_ptr<ChildProcess> process, const std::string& socketUrl, EventHandler onEvent)
        : m_process(std::move(process)), m_onEvent(std::move(onEvent)), m_socket(socketUrl, Listener()) {
        m_socket.Connect();
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, kAnswerPatience, [this] { return m_open || m_broken; }) || m_broken)
            throw Failure("cannot reach the browser's page");
    }

    std::optional<Dictionary> TryCall(const std::string& method, const Dictionary& parameters) {
        const int id = Send(method, parameters);
        std::unique_lock lock(m_mutex);
        // The answer may come before the wait begins; the predicate looks in the map first, so it
        // is not missed. A broken connection also ends the wait, without using up the time limit.
        if (!m_changed.wait_for(lock, kAnswerPatience, [&] { return m_answers.contains(id) || m_broken; }))
            throw Failure("the browser did not answer " + method);
        if (m_broken) throw Failure("the browser went away");
        const Dictionary answer = m_answers.extract(id).mapped();
        // A refusal is an answer with "error" in place of "result". It gives nothing, whereas
        // silence and a lost connection throw.
        if (answer.Has("error")) return std::nullopt;
        const Value& result = answer.Get("result");
        return result.IsDictionary() ? result.AsDictionary() : Dictionary();
    }

    /// Its answer is dropped when it comes.
    void Post(const std::string& method, const Dictionary& parameters) {
        const int id = Send(method, parameters);
        const std::scoped_lock lock(m_mutex);
        m_unwanted.push_back(id);
    }

private:
    int Send(const std::string& method, const Dictionary& parameters) {
        const int id = ++m_lastId;
        m_socket.Send(Json::Write(Dictionary{{"id", id}, {"method", method}, {"params", parameters}}));
        return id;
    }

    // Every function here runs on the socket's thread and uses this object's other members, which
    // are ready by then because m_socket is initialized last.
    WebSocket::Listener Listener() {
        return {
            .opened = [this] { Update([this] { m_open = true; }); },
            .received = [this](std::string text) { Receive(text); },
            .closed = [this](uint16_t) { Close(); },
            .failed = [this](std::string) { Close(); },
        };
    }

    void Close() {
        // The flag goes first, so that a caller waiting in TryCall wakes and throws; the handler
        // is then called with the mutex free.
        Update([this] { m_broken = true; });
        if (m_onEvent) m_onEvent("closed", {});
    }

    void Receive(const std::string& text) {
        const std::optional<Value> parsed = Json::Parse(text);
        if (!parsed || !parsed->IsDictionary()) return;
        const Dictionary& message = parsed->AsDictionary();
        // Only answers have an id. The handler runs right here on the socket's thread: a TryCall
        // inside it would wait for an answer that this same thread has to read, and would end in
        // Failure after 15 seconds.
        if (!message.Has("id")) {
            const Value& params = message.Get("params");
            if (m_onEvent)
                m_onEvent(message.Get("method").ToString(),
                          params.IsDictionary() ? params.AsDictionary() : Dictionary());
            return;
        }
        const int id = message.Get("id").ToInt();
        Update([&] {
            // An id that Post listed is struck off and its answer discarded; other answers stay in
            // the map until TryCall takes them out.
            if (std::erase(m_unwanted, id) == 0) m_answers[id] = message;
        });
    }

    // Makes the change under the mutex that the waiting predicates hold, so that no wake-up is
    // lost between a check and the sleep.
    template <class Change>
    void Update(Change change) {
        {
            const std::scoped_lock lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    // Null for an attached page, whose browser belongs to someone else.
    std::unique_ptr<ChildProcess> m_process;
    EventHandler m_onEvent;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Dictionary> m_answers;
    std::vector<int> m_unwanted;
    bool m_open = false;
    bool m_broken = false;
    // Atomic because calls are sent from the owner's thread and from event handlers on the
    // socket's thread.
    std::atomic<int> m_lastId = 0;
    WebSocket m_socket;  ///< Last, so that its thread ends before what it touches.
};

BrowserPage::BrowserPage(bool headless, EventHandler onEvent) : m_profile(MakeProfileFolder()) {
    try {
        auto process = std::make_unique<ChildProcess>("/bin/sh", BrowserArguments(FindBrowser(), m_profile, headless));
        m_pageSocketUrl = FindPageSocketUrl(WaitForDebuggingPort(m_profile, *process));
        m_connection = std::make_unique<Connection>(std::move(process), m_pageSocketUrl, std::move(onEvent));
    } catch (...) {
        // The destructor does not run when a constructor throws, so the folder is removed here. By
        // now the process object, whether still local or already in the connection, has been
        // destroyed.
        std::error_code ignored;
        std::filesystem::remove_all(m_profile, ignored);
        throw;
    }
}

BrowserPage::BrowserPage(const std::string& pageSocketUrl, EventHandler onEvent)
    : m_pageSocketUrl(pageSocketUrl),
      m_connection(std::make_unique<Connection>(nullptr, pageSocketUrl, std::move(onEvent))) {}

BrowserPage::~BrowserPage() {
    // The connection and its browser process go first, since a running browser still writes to its
    // profile. An attached page has no folder and stops here.
    m_connection.reset();
    if (m_profile.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_profile, ignored);
}

std::optional<Dictionary> BrowserPage::TryCall(const std::string& method, Dictionary parameters) {
    return m_connection->TryCall(method, parameters);
}

// Turns a refusal into a Failure, for calls that the caller cannot do without; TryCall suits those
// whose refusal can be borne.
Dictionary BrowserPage::Call(const std::string& method, Dictionary parameters) {
    std::optional<Dictionary> result = TryCall(method, std::move(parameters));
    if (!result) throw Failure("the browser refused " + method);
    return std::move(*result);
}

void BrowserPage::Post(const std::string& method, Dictionary parameters) { m_connection->Post(method, parameters); }

std::optional<std::string> BrowserPage::Evaluate(const std::string& script) {
    // While one page replaces another the browser may have no page to run it in.
    const std::optional<Dictionary> answer =
        TryCall("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
    // A script that throws still counts as an answered call, with the exception in its details,
    // and gives nothing just as a refusal does.
    if (!answer || answer->Has("exceptionDetails")) return std::nullopt;
    const Value& result = answer->Get("result");
    if (!result.IsDictionary()) return std::nullopt;
    // The value sits one level down: for document.title the result is like {"type": "string",
    // "value": "Shop"}, which gives "Shop".
    return result.AsDictionary().Get("value").ToString();
}

}  // namespace Brim
