/*
 * A routine waits for the location status and for CoreAnalytics, registers the schemas and opens
 * the first session. From then on each pause logs "game_end", and each return to the foreground
 * either resumes the session or, after a long absence, opens a new one. "game_start" has a routine
 * of its own, since it may have to wait for the load time.
 */
#include "framework/server/analytics/trackers/SessionTracker.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "framework/core/TimeUtils.h"
#include "framework/core/device/Device.h"
#include "framework/core/location/GPSController.h"
#include "framework/presentation/textures/GLExtManager.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {
namespace {

constexpr double kLongestPauseSeconds = 300;
constexpr float kImplausibleLoadSeconds = 1000;

bool IsLocating() {
    const auto gps = GPSController::Instance();
    // Relies on the order of eStatus: everything up to INITIALISING counts as undecided. Without a
    // controller there is nothing to wait for.
    return gps && gps->GetStatus() <= GPSController::eStatus::INITIALISING;
}

}  // namespace

ENGINE_REGISTER(SessionTracker);

void SessionTracker::SetLoadTime(bool firstBoot, float loadTime) {
    m_firstBoot = firstBoot;
    m_loadTime = loadTime;
}

void SessionTracker::OnApplicationPause(bool paused) {
    if (paused) {
        EndSession();
    } else if (m_started && !m_inForeground) {
        // The m_started test leaves the first session to StartFirstSession, which registers the
        // schemas beforehand. The m_inForeground test keeps a repeated resume from resetting
        // m_startTime and losing play time.
        StartSession();
    }
}

Engine::Routine SessionTracker::StartFirstSession() {
    while (IsLocating() || !CoreAnalytics::Instance()) co_await Engine::NextFrame();
    CoreAnalytics::RegisterSchema("game_start", CoreAnalytics::FrameworkSchema("game_start", "3-0-0"), false);
    CoreAnalytics::RegisterSchema("game_end", CoreAnalytics::FrameworkSchema("game_end", "1-0-0"), true);
    StartSession();
}

void SessionTracker::StartSession() {
    m_startTime = Engine::Time::RealtimeSinceStartup();
    m_inForeground = true;
    // A session that ended at 1000 s is resumed at 1300 s, but at 1301 s a new one begins. The
    // start time is already updated, so the pause does not count as play.
    if (m_started && m_startTime - m_sessionEndTime <= kLongestPauseSeconds) {
        ++m_resumeCount;
        return;
    }
    // The first session keeps number 0, because m_started is still false here.
    if (m_started) ++m_sessionCount;
    m_started = true;
    m_totalPlayTime = 0;
    m_resumeCount = 0;
    m_firstStartTime = m_startTime;
    // Stops a LogGameStart still waiting from an earlier session, which would otherwise log with
    // the new session's count. It has to come before the new routine starts. StartFirstSession
    // makes this call as its last step, so stopping it loses nothing.
    StopAllRoutines();
    StartRoutine(LogGameStart());
}

Engine::Routine SessionTracker::LogGameStart() {
    while (m_loadTime < 0) co_await Engine::NextFrame();
    const Engine::Dictionary params = AnalyticsUtils::GetVersionParams();
    params.Set("load_time", m_loadTime < kImplausibleLoadSeconds ? Engine::Value(m_loadTime) : Engine::Value());
    params.Set("first_boot", m_firstBoot);
    params.Set("start_time", TimeUtils::GetCurrentTimestamp());
    params.Set("total_ram", Device::Instance().GetTotalRAM());
    params.Set("screen_width", Engine::Screen::Width());
    params.Set("screen_height", Engine::Screen::Height());
    params.Set("gles_ver", Device::Instance().GetGlesVersion());
    params.Set("reachability", AnalyticsUtils::GetReachability());
    params.Set("session_count", m_sessionCount);
    if (const auto driver = Frontend::GLExtManager::Instance()) params.Set("tex_comp", driver->GetTextureCompression());
    CoreAnalytics::Log("game_start", params);
}

void SessionTracker::EndSession() {
    // Clearing the flag makes a second call do nothing, so quitting while paused logs no further
    // "game_end".
    if (!std::exchange(m_inForeground, false)) return;
    m_sessionEndTime = Engine::Time::RealtimeSinceStartup();
    // Play time adds up the foreground stretches, while the elapsed time includes the pauses: 60 s
    // of play, 40 s away and 50 s of play give 110 and 150.
    m_totalPlayTime += m_sessionEndTime - m_startTime;

    const Engine::Dictionary params = AnalyticsUtils::GetVersionParams();
    params.Set("end_time", TimeUtils::GetCurrentTimestamp());
    params.Set("playtime_duration", static_cast<float>(m_totalPlayTime));
    params.Set("elapsed_duration", static_cast<float>(m_sessionEndTime - m_firstStartTime));
    params.Set("resume_count", m_resumeCount);
    params.Set("reachability", AnalyticsUtils::GetReachability());
    params.Set("session_count", m_sessionCount);
    CoreAnalytics::Log("game_end", params);
}

}  // namespace KW
