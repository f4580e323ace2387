/*
 * Holds a queue of events in memory, mirrored in a file, and posts from its front. EmitLoop awaits
 * Emit, pauses and starts over, so only one of its requests is out at a time. Events leave the
 * queue only after a request without an error, so a failed batch stays first in line.
 */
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
constexpr size_t kByteLimitPost = 52000;
constexpr double kPauseSeconds = 3;

}  // namespace

Emitter::Emitter(std::string collectorUri, std::filesystem::path storeFile)
    : m_collectorUri(std::move(collectorUri)),
      m_storeFile(std::move(storeFile)),
      m_events(JsonLines::Read(m_storeFile)) {
    if (m_collectorUri.empty()) throw std::invalid_argument("Endpoint cannot be null or empty.");
}

void Emitter::Add(const Engine::Dictionary& payload) {
    // A full queue turns the new event away and keeps the old ones. Events read back from the file
    // count towards the limit.
    if (m_events.size() >= kMostStored) return;
    // Dictionaries share their contents, so without a deep copy a caller's later change would
    // reach the waiting event.
    m_events.push_back(Engine::Value(payload).DeepCopy().AsDictionary());
    JsonLines::Append(m_storeFile, payload);
}

Engine::Routine Emitter::EmitLoop() {
    while (true) {
        if (!m_events.empty()) co_await Emit();
        co_await Engine::WaitRealSeconds(kPauseSeconds);
    }
}

Engine::Routine Emitter::Emit() {
    // With 120 events stored, three passes take 50, 50 and 20. The count is fixed before the wait:
    // events added meanwhile join the back, so the oldest `count` are still the ones posted.
    const size_t count = std::min(StoredCount(), kMostInBatch);
    const auto request = NewRequest(BodyOfOldest(count));
    co_await request->Exchange();
    if (request->HasError()) {
        Engine::Log::Info("The event collector took no events: " + request->Error());
    } else {
        RemoveOldest(count);
    }
}

std::string Emitter::BodyOfOldest(size_t count) const {
    const std::vector batch(m_events.begin(), m_events.begin() + count);
    for (const Engine::Dictionary& event : batch) event.Set("sent_ts", Engine::Time::UtcNow());
    return Engine::Json::Write(
        Engine::Dictionary{{"schema", CoreAnalytics::FrameworkSchema("payload_data", "1-0-0")}, {"data", batch}});
}

bool Emitter::IsSending() const { return m_sending && !m_sending->IsDone(); }

Engine::Ref<HttpRequest> Emitter::NewRequest(const std::string& body) {
    m_sending = Engine::Make<HttpRequest>(m_collectorUri, body);
    m_sending->AddHeader("content-type", "application/json");
    return m_sending;
}

void Emitter::RemoveOldest(size_t count) {
    m_events.erase(m_events.begin(), m_events.begin() + count);
    JsonLines::Write(m_storeFile, m_events);
}

Engine::Routine MicrothreadEmitter::Emit() {
    // The count is read afresh each time round, so events added during a request go out in the
    // same pass. A failure ends the pass with its event still in front.
    while (StoredCount() > 0) {
        const std::string body = BodyOfOldest(1);
        if (body.size() > kByteLimitPost) Engine::Log::Error("POST too big");
        const auto request = NewRequest(body);
        co_await request->Exchange();
        if (request->HasError())
            co_return Engine::Log::Error("MicrothreadEmitter: Failed to send 1 event - requeuing...");
        RemoveOldest(1);
        Engine::Log::Info("MicrothreadEmitter: 1 event sent successfully");
    }
}

}  // namespace KW
