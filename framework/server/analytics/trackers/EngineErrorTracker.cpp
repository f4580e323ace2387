/*
 * Collects errors from the log, failed assertions and kept crash reports in one queue, and passes
 * them to CoreAnalytics at a limited pace. The handlers filter and append; Update takes one entry
 * from the front at a time and counts it in m_loggedCount, which ReportCrashesToBI watches to
 * learn when its crashes have gone through.
 */
#include "framework/server/analytics/trackers/EngineErrorTracker.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/CrashWatch.h"
#include "engine/platform/StackTrace.h"
#include "framework/core/StringExtensions.h"
#include "framework/server/Secrets.h"
#include "framework/server/ServerWaits.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {
namespace {

constexpr size_t kLongestText = 1023;
constexpr double kSecondsBetweenEvents = 5;

}  // namespace

ENGINE_REGISTER(EngineErrorTracker);

void EngineErrorTracker::LogError(const std::string& message) {
    if (const auto tracker = Instance()) tracker->HandleLog({.level = Engine::eLogLevel::Error, .text = message});
}

void EngineErrorTracker::Start() {
    Engine::Log::OnMessage().Add(this, &EngineErrorTracker::HandleLog);
    Assert::OnFailed().Add(this, &EngineErrorTracker::HandleAssert);
    CoreAnalytics::RegisterSchema("error", CoreAnalytics::FrameworkSchema("error", "1-0-2"), true);
    StartRoutine(ReportCrashesToBI());
}

Engine::Routine EngineErrorTracker::ReportCrashesToBI() {
    const std::vector<Engine::CrashReport> reports = Engine::CrashWatch::Reports();
    for (const Engine::CrashReport& report : reports)
        m_logQueue.push_back(Entry(report.text, fmt::format("crash_ts: {}", report.time), "CrashIOS"));
    // The engine forgets them only once analytics hold their events, which wait for the player's id: a game that
    // crashes again before then, as in a crash at each start, reports them at the next.
    const std::size_t logged = m_loggedCount + m_logQueue.size();
    // The queue is first in, first out, so a count is enough to tell. With 3 entries logged
    // before, and 2 errors and 2 crashes waiting, `logged` is 3 + 4 = 7; at 7 both crashes have
    // been passed on, whatever was queued after them.
    if (!reports.empty()) {
        co_await Engine::WaitUntil([this, logged] { return m_loggedCount >= logged; });
        co_await Server::WaitForSignIn();
    }
    Engine::CrashWatch::ClearReports();
    co_await Engine::NextFrame();
}

void EngineErrorTracker::Update() {
    // Three errors queued at second 10 leave at about 10, 15 and 20. After a quiet spell the next
    // one goes at once.
    if (m_logQueue.empty() || Engine::Time::RealtimeSinceStartup() < m_nextLogTime) return;
    m_nextLogTime = Engine::Time::RealtimeSinceStartup() + kSecondsBetweenEvents;
    const Engine::Dictionary params = m_logQueue.front();
    m_logQueue.pop_front();
    CoreAnalytics::Log("error", params);
    ++m_loggedCount;
}

void EngineErrorTracker::HandleLog(const Engine::LogMessage& message) {
    // The level is tested first because IsWanted remembers the text: otherwise a mere warning
    // would use up the one report of an error with the same words.
    if (message.level != Engine::eLogLevel::Error || !IsWanted(message.text)) return;
    m_logQueue.push_back(Entry(message.text, Engine::StackTrace(), message.isException ? "Exception" : "Error"));
}

void EngineErrorTracker::HandleAssert(const Assert::Failure& failure) {
    if (IsWanted(failure.message)) m_logQueue.push_back(Entry(failure.message, Engine::StackTrace(), "Assert"));
}

Engine::Dictionary EngineErrorTracker::Entry(const std::string& message, const std::string& stack,
                                             const char* logType) const {
    return {{"changelist", CoreAnalytics::Changelist()},
            {"error_message", StringExtensions::TruncateUtf16(Server::WithoutSecrets(message), kLongestText)},
            {"stack", StringExtensions::TruncateUtf16(stack, kLongestText)},
            {"log_type", logType},
            {"source", "engine"},
            {"reachability", AnalyticsUtils::GetReachability()}};
}

// Not a plain query: a text that passes is recorded, so asking again gives false. Errors and
// assertions share the record, while crash reports bypass it.
bool EngineErrorTracker::IsWanted(const std::string& message) {
    if (Engine::Contains(message, "Inflate Error") || Engine::Contains(message, "ECONNRESET")) return false;
    return m_loggedHashes.insert(std::hash<std::string>()(message)).second;
}

}  // namespace KW
