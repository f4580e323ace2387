#include "framework/server/analytics/stream/Emitter.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/JsonLines.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {
namespace {

constexpr size_t kMostStored = 2000;
constexpr size_t kMostInBatch = 50;
constexpr double kPauseSeconds = 3;

}  // namespace

Emitter::Emitter(std::string collectorUri, std::filesystem::path storeFile)
    : m_collectorUri(std::move(collectorUri)),
      m_storeFile(std::move(storeFile)),
      m_events(JsonLines::Read(m_storeFile)) {
    if (m_collectorUri.empty()) throw std::invalid_argument("Endpoint cannot be null or empty.");
}

void Emitter::Add(const Engine::Dictionary& payload) {
    if (m_events.size() >= kMostStored) return;
    m_events.push_back(Engine::Value(payload).DeepCopy().AsDictionary());
    JsonLines::Append(m_storeFile, payload);
}

Engine::Routine Emitter::EmitLoop() {
    while (true) {
        if (!m_events.empty()) co_await SendBatch();
        co_await Engine::WaitRealSeconds(kPauseSeconds);
    }
}

Engine::Routine Emitter::SendBatch() {
    const std::vector batch(m_events.begin(), m_events.begin() + std::min(m_events.size(), kMostInBatch));
    for (const Engine::Dictionary& event : batch) event.Set("sent_ts", Engine::Time::UtcNow());
    const Engine::Dictionary body{{"schema", CoreAnalytics::FrameworkSchema("payload_data", "1-0-0")}, {"data", batch}};

    const auto request = Engine::Make<HttpRequest>(m_collectorUri, Engine::Json::Write(body));
    request->AddHeader("content-type", "application/json");
    co_await request->Exchange();
    if (request->HasError()) {
        Engine::Log::Info("The event collector took no events: " + request->Error());
        co_return;
    }
    m_events.erase(m_events.begin(), m_events.begin() + batch.size());
    JsonLines::Write(m_storeFile, m_events);
}

}  // namespace KW
