/*
 * Runs HTTP requests without blocking, on libcurl's multi interface. Each exchange owns a
 * Transfer, which sets up an easy handle from the call and adds it to the one Transport that all
 * share. Polling an unfinished exchange pumps that Transport, which moves every transfer in it and
 * hands each finished one its result. The Transfer then fills in its reply and lets its handle go.
 * Nothing here takes a lock, so the calls must stay on one thread.
 */
#include "engine/net/HttpExchange.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Text.h"
#include "engine/net/BeforeSending.h"
#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// curl is called through the loaded library, so that a program that sends no request of its own never loads it.
BRIM_LOADED_FUNCTION(Curl, curl_easy_cleanup);
BRIM_LOADED_FUNCTION(Curl, curl_easy_getinfo);
BRIM_LOADED_FUNCTION(Curl, curl_easy_init);
BRIM_LOADED_FUNCTION(Curl, curl_easy_nextheader);
BRIM_LOADED_FUNCTION(Curl, curl_easy_setopt);
BRIM_LOADED_FUNCTION(Curl, curl_easy_strerror);
BRIM_LOADED_FUNCTION(Curl, curl_global_init);
BRIM_LOADED_FUNCTION(Curl, curl_multi_add_handle);
BRIM_LOADED_FUNCTION(Curl, curl_multi_cleanup);
BRIM_LOADED_FUNCTION(Curl, curl_multi_info_read);
BRIM_LOADED_FUNCTION(Curl, curl_multi_init);
BRIM_LOADED_FUNCTION(Curl, curl_multi_perform);
BRIM_LOADED_FUNCTION(Curl, curl_multi_poll);
BRIM_LOADED_FUNCTION(Curl, curl_multi_remove_handle);
BRIM_LOADED_FUNCTION(Curl, curl_slist_append);
BRIM_LOADED_FUNCTION(Curl, curl_slist_free_all);

constexpr long kMaxRedirects = 8;
constexpr int kWaitSliceMs = 100;

// A break in the name or the value would end the header line early and start another.
bool HasLineBreak(const HttpHeaders::Header& header) {
    return (header.first + header.second).find_first_of("\r\n") != std::string::npos;
}

/// A proxy cannot reach this machine's loopback, whatever the environment says.
std::string HostsWithoutProxy() {
    const char* listed = std::getenv("no_proxy");
    if (!listed) listed = std::getenv("NO_PROXY");
    // libcurl takes the asterisk as a wildcard only when it is the whole list.
    if (listed && std::string_view(listed) == "*") return listed;
    return std::string("localhost,127.0.0.1,::1,") + (listed ? listed : "");
}

size_t AppendToString(char* bytes, size_t, size_t count, void* text) {
    static_cast<std::string*>(text)->append(bytes, count);
    // Any other count would make libcurl abort the transfer.
    return count;
}

}  // namespace

/// The open connections, shared by all transfers.
class HttpExchange::Transport {
public:
    /// Shared, because a transfer may outlive the statics of this file.
    static const std::shared_ptr<Transport>& Get() {
        static const auto transport = std::make_shared<Transport>();
        return transport;
    }

    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
    }
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;
    ~Transport() { curl_multi_cleanup(m_multi); }

    void Add(CURL* easy) {
        curl_multi_add_handle(m_multi, easy);
        ++m_inFlight;
    }
    void Remove(CURL* easy) {
        curl_multi_remove_handle(m_multi, easy);
        --m_inFlight;
    }
    int InFlight() const { return m_inFlight; }
    void Pump();
    void WaitForActivity(int milliseconds) { curl_multi_poll(m_multi, nullptr, 0, milliseconds, nullptr); }

private:
    CURLM* m_multi = nullptr;
    int m_inFlight = 0;
};

class HttpExchange::Transfer {
public:
    // A refused call gets no handle, so it counts as done at once and its result stays FAILED.
    explicit Transfer(HttpCall call) : m_call(std::move(call)) {
        if (std::ranges::any_of(m_call.headers, HasLineBreak)) {
            m_reply.error = "A request header holds a line break";
            return;
        }
        m_easy.reset(curl_easy_init());
        SetConnectionOptions();
        SetMethodAndBody();
        SetHeaders();
        m_transport->Add(m_easy.get());
    }
    ~Transfer() { Release(); }

    bool IsDone() const { return !m_easy; }
    const HttpReply& Reply() const { return m_reply; }

    // A 404 still comes with CURLE_OK and is ANSWERED. After a failure, a status that had arrived
    // stays but a partial body is dropped.
    void Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        m_reply.status = static_cast<int>(status);
        if (code == CURLE_OK) {
            m_reply.result = HttpReply::eResult::ANSWERED;
            ReadHeaders();
        } else {
            if (code == CURLE_OPERATION_TIMEDOUT) m_reply.result = HttpReply::eResult::TIMED_OUT;
            m_reply.error = curl_easy_strerror(code);
            m_reply.body.clear();
        }
        Release();
    }

private:
    template <class T>
    void Set(CURLoption option, T value) {
        // The function is variadic, so a value must have the exact type its option expects: 1L,
        // not 1.
        curl_easy_setopt(m_easy.get(), option, value);
    }

    void SetConnectionOptions() {
        Set(CURLOPT_PRIVATE, this);
        // libcurl copies this string, so the temporary may end with the statement.
        Set(CURLOPT_URL, Replace(m_call.url, " ", "%20").c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_NOPROXY, HostsWithoutProxy().c_str());
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_FOLLOWLOCATION, m_call.followRedirects ? 1L : 0L);
        Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(m_call.timeLimit.count()));
        Set(CURLOPT_WRITEFUNCTION, &AppendToString);
        Set(CURLOPT_WRITEDATA, &m_reply.body);
    }

    // A body implies POST and none implies GET, so only other methods are named, such as PUT with
    // a body or DELETE without. A custom name would also stick across redirects that turn POST
    // into GET.
    void SetMethodAndBody() {
        if (m_call.method == "POST" && !m_call.body) m_call.body.emplace();
        if (m_call.body) {
            // The explicit size lets the body hold zero bytes. libcurl does not copy the bytes, so
            // m_call must keep them until the handle is gone.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_call.body->size()));
            Set(CURLOPT_POSTFIELDS, m_call.body->data());
        }
        if (m_call.method == "HEAD")
            Set(CURLOPT_NOBODY, 1L);
        else if (m_call.method != (m_call.body ? "POST" : "GET"))
            Set(CURLOPT_CUSTOMREQUEST, m_call.method.c_str());
    }

    /// To libcurl, "Name;" is a header with an empty value and "Name:" keeps it from adding one of its own.
    void SetHeaders() {
        auto append = [this](const std::string& line) {
            m_headerLines.reset(curl_slist_append(m_headerLines.release(), line.c_str()));
        };
        for (const auto& [name, value] : m_call.headers)
            append(value.empty() ? name + ";" : fmt::format("{}: {}", name, value));
        // Without these lines libcurl adds a form content type to a POST, and may wait for the
        // server's consent before it sends a larger body.
        for (std::string unwanted : {"Content-Type", "Expect"})
            if (!m_call.headers.Find(unwanted)) append(unwanted + ":");
        Set(CURLOPT_HTTPHEADER, m_headerLines.get());
    }

    void ReadHeaders() {
        // Picks the last response, so headers of the redirects before it are left out.
        constexpr int kAfterLastRedirect = -1;
        curl_header* header = nullptr;
        while ((header = curl_easy_nextheader(m_easy.get(), CURLH_HEADER, kAfterLastRedirect, header)))
            m_reply.headers.Set(header->name, header->value);
    }

    void Release() {
        // A handle must leave the multi handle before its cleanup. After Finish, the destructor's
        // call finds no handle and does nothing.
        if (m_easy) m_transport->Remove(m_easy.get());
        m_easy.reset();
    }

    // Declared first, so that curl_global_init has run before the handle is made, and the
    // Transport outlives it.
    std::shared_ptr<Transport> m_transport = Transport::Get();
    HttpCall m_call;
    HttpReply m_reply;
    std::unique_ptr<curl_slist, decltype(&::curl_slist_free_all)> m_headerLines{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&::curl_easy_cleanup)> m_easy{nullptr, curl_easy_cleanup};
};

void HttpExchange::Transport::Pump() {
    int remaining = 0;
    curl_multi_perform(m_multi, &remaining);
    while (CURLMsg* message = curl_multi_info_read(m_multi, &remaining)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result goes by value, since the message does not survive the removal of the handle
        // in Finish.
        static_cast<Transfer*>(transfer)->Finish(message->data.result);
    }
}

HttpExchange::HttpExchange(HttpCall call) {
    RunBeforeSending();
    m_transfer = std::make_unique<Transfer>(std::move(call));
}

HttpExchange::~HttpExchange() = default;

bool HttpExchange::Poll() {
    if (!m_transfer->IsDone()) Transport::Get()->Pump();
    return m_transfer->IsDone();
}

const HttpReply& HttpExchange::Reply() const { return m_transfer->Reply(); }

int HttpExchange::InFlight() { return Transport::Get()->InFlight(); }

bool HttpExchange::WaitForAll(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    Transport& transport = *Transport::Get();
    while (transport.InFlight() > 0) {
        // Pumps before it looks at the clock, so even zero patience gives one try.
        transport.Pump();
        if (transport.InFlight() == 0) break;
        // Rounded up, so 0.3 ms left waits 1 ms instead of giving up early. With 250 ms left, the
        // wait is 100 at most before the next pump.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        transport.WaitForActivity(static_cast<int>(std::min<long>(left, kWaitSliceMs)));
    }
    return true;
}

void HttpExchange::WaitForActivity(std::chrono::milliseconds patience) {
    Transport::Get()->WaitForActivity(static_cast<int>(patience.count()));
}

HttpReply HttpExchange::Fetch(HttpCall call) {
    HttpExchange exchange(std::move(call));
    while (!exchange.Poll()) Transport::Get()->WaitForActivity(kWaitSliceMs);
    return exchange.Reply();
}

}  // namespace Engine
