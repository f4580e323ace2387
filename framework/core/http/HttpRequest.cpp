#include "framework/core/http/HttpRequest.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Compression.h"
#include "framework/core/TaskManager.h"
#include "framework/core/http/HttpRequestSniffer.h"

namespace KW {

Engine::Global<Engine::Callback<std::string, std::string>> HttpRequest::g_logMethod;
Engine::Global<Engine::Callback<std::string, int>> HttpRequest::g_onFailed;

namespace {

constexpr std::chrono::seconds kDefaultTimeLimit(10);

Engine::Routine ExchangeAndKeepAlive(Engine::Ref<HttpRequest> request) { co_await request->Exchange(); }

}  // namespace

HttpRequest::HttpRequest(std::string url, std::optional<std::string> bytesData, std::string method) {
    if (method.empty()) method = bytesData ? "POST" : "GET";
    m_call = {.url = std::move(url),
              .method = std::move(method),
              .body = std::move(bytesData),
              .timeLimit = kDefaultTimeLimit};
}

void HttpRequest::AddHeaders(const Engine::HttpHeaders& headers) {
    for (const auto& [key, value] : headers) AddHeader(key, value);
}

void HttpRequest::SetConnectTimeout(int milliseconds) {
    m_call.timeLimit = std::chrono::seconds(milliseconds > 0 ? std::max(milliseconds / 1000, 1) : 0);
}

void HttpRequest::Send() {
    m_isDone = false;
    TaskManager::RunOnMainThread(ExchangeAndKeepAlive(this));
}

Engine::Routine HttpRequest::Exchange() {
    TestLog("HttpRequest send");
    m_sendTS = Engine::Time::UtcNow();

    // However quick the server is, the reply belongs to a later frame.
    Engine::HttpExchange exchange(m_call);
    exchange.Poll();
    do co_await Engine::NextFrame();
    while (!exchange.Poll());

    TestLog("HttpRequest receive");
    ReadReply(exchange.Reply());
    m_recvTS = Engine::Time::UtcNow();
    TestLog("HttpRequest processed");
    HttpRequestSniffer::LogIfSniffing(m_call.method, m_call.url, m_call.body, m_recvBytes, m_status);
    m_isDone = true;
    if (HasError()) (*g_onFailed)(Url(), m_status);
}

std::optional<std::vector<std::string>> HttpRequest::GetResponseHeaders(std::string_view key) const {
    const std::optional<std::string> value = GetResponseHeader(key);
    return value ? std::optional(std::vector{*value}) : std::nullopt;
}

void HttpRequest::ReadReply(const Engine::HttpReply& reply) {
    m_status = reply.status;
    m_error = reply.error;
    m_responseHeaders = reply.headers;
    m_recvBytes = reply.body;

    if (reply.result == Engine::HttpReply::eResult::TIMED_OUT) {
        m_status = Engine::HttpStatus::RequestTimeout;
        m_error = "Request timeout";
    } else if (Engine::HttpStatus::IsError(m_status)) {
        m_error = "HTTP status " + std::to_string(m_status);
    }

    const bool claimsGzip = Engine::EqualsIgnoreCase(GetResponseHeader("Content-Encoding").value_or(""), "gzip");
    if (claimsGzip && Engine::IsGzip(m_recvBytes)) InflateBody();
}

void HttpRequest::InflateBody() {
    std::optional<std::string> inflated = Engine::Inflate(Engine::eCompression::Gzip, m_recvBytes);
    if (!inflated) m_error = "The reply cannot be inflated";
    m_recvBytes = std::move(inflated).value_or("");
}

void HttpRequest::TestLog(const std::string& step) const {
    if (EnableTestLogging) (*g_logMethod)(step, m_call.url);
}

}  // namespace KW
