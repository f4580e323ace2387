#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Global.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/HttpStatus.h"

namespace KW {

/// One HTTP exchange. Make it, add headers, then either `co_await request->Exchange()`, or Send it and poll IsDone.
/// It never retries. A download is good when there is no error and the status is 200.
class HttpRequest : public Engine::Object {
public:
    /// With no method it is a POST if it has a body, and otherwise a GET.
    explicit HttpRequest(std::string url, std::optional<std::string> bytesData = {}, std::string method = {});

    /// A name that was added before keeps its place and takes the new value.
    void AddHeader(std::string key, std::string value) { m_call.headers.Set(std::move(key), std::move(value)); }
    void AddHeaders(const Engine::HttpHeaders& headers);
    /// The limit of the whole exchange, ten seconds unless set. It is cut to whole seconds, but never to less than
    /// one. Zero is no limit.
    void SetConnectTimeout(int milliseconds);

    /// Runs the exchange on the task manager, which keeps the request alive until it is done.
    void Send();
    /// Runs the exchange within the awaiting routine, and abandons it if that is stopped. Takes a frame at least.
    Engine::Routine Exchange();

    const std::string& Url() const { return m_call.url; }
    bool IsDone() const { return m_isDone; }
    /// 200 until done; then 408 after a timeout, and 0 when nothing answered.
    int Status() const { return m_status; }
    /// Every failed transfer has an error, and so has every status from 400 up, whose body can still be read.
    bool HasError() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    /// The reply's body, inflated if it came as gzip.
    const std::string& Bytes() const { return m_recvBytes; }
    const std::string& Text() const { return m_recvBytes; }
    int BytesDownloaded() const { return static_cast<int>(m_recvBytes.size()); }
    std::optional<std::string> GetResponseHeader(std::string_view key) const { return m_responseHeaders.Find(key); }
    std::optional<std::vector<std::string>> GetResponseHeaders(std::string_view key) const;
    /// The device's clock before and after the exchange, in seconds since 1970.
    double SendTS() const { return m_sendTS; }
    double RecvTS() const { return m_recvTS; }

    /// Whether g_logMethod hears of this request's steps, each with the URL.
    bool EnableTestLogging = false;
    static Engine::Global<Engine::Callback<std::string, std::string>> g_logMethod;
    /// Hears the URL and the status of every exchange that ends with an error.
    static Engine::Global<Engine::Callback<std::string, int>> g_onFailed;

private:
    void ReadReply(const Engine::HttpReply& reply);
    void InflateBody();
    void TestLog(const std::string& step) const;

    Engine::HttpCall m_call;
    Engine::HttpHeaders m_responseHeaders;
    double m_sendTS = 0;
    double m_recvTS = 0;
    std::string m_recvBytes;
    bool m_isDone = false;
    std::string m_error;
    int m_status = Engine::HttpStatus::Ok;
};

}  // namespace KW
