/*
 * Between Begin and End, each frame's unscaled duration feeds a running total, a count and two
 * extremes, from which the FPS getters derive their rates. SendAnalytics reads those rates, picks
 * a bracket, logs it and saves it to the preferences, where Start finds it on the next run.
 * Sending does not clear the totals; Begin does.
 */
#include "framework/server/analytics/trackers/FramerateTracker.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW {
namespace {

constexpr const char* kBracketKey = "LastFpsBracket";
constexpr int kFewestSamples = 30;
constexpr float kHitchSeconds = 1;
/// Where each bracket after the lowest begins.
constexpr float kBracketFloors[] = {10, 15, 20, 25, 30};

float RateOf(float frameTime) { return frameTime > 0 ? 1 / frameTime : 0; }

}  // namespace

ENGINE_REGISTER(FramerateTracker);

void FramerateTracker::Start() {
    // A number that names no bracket, as from a preference edited by hand, is a bracket not measured yet.
    const int stored = Engine::Preferences::GetInt(kBracketKey);
    const std::vector<eFramerateBracket> brackets = Engine::EnumValues<eFramerateBracket>();
    const auto known =
        std::ranges::find(brackets, stored, [](eFramerateBracket bracket) { return static_cast<int>(bracket); });
    m_currentBracket = known != brackets.end() ? *known : eFramerateBracket::UNKNOWN;
    CoreAnalytics::RegisterSchema("frame_rate", CoreAnalytics::FrameworkSchema("frame_rate", "1-0-0"), true);
}

void FramerateTracker::Begin() {
    m_started = true;
    m_samples = 0;
    m_totalTime = m_minDt = m_maxDt = 0;
}

void FramerateTracker::Update() {
    const float dt = Engine::Time::UnscaledDeltaTime();
    // A frame of a second or longer is left out of the total, the count and the extremes alike, so
    // one long stall cannot drag the figures down.
    if (!m_started || dt >= kHitchSeconds) return;
    // The first sample has to replace the 0 left by Begin: against that 0 the minimum would never
    // rise, and GetMaxFPS would stay 0.
    m_minDt = m_samples == 0 ? dt : std::min(m_minDt, dt);
    m_maxDt = std::max(m_maxDt, dt);
    m_totalTime += dt;
    ++m_samples;
}

// The rate of the mean frame time, not the mean of the rates: frames of 0.01 s and 0.03 s give 1 /
// 0.02 = 50, where averaging 100 and 33 would give 67.
float FramerateTracker::GetAverageFPS() const { return m_samples > 0 ? RateOf(m_totalTime / m_samples) : 0; }

float FramerateTracker::GetMinFPS() const { return RateOf(m_maxDt); }

float FramerateTracker::GetMaxFPS() const { return RateOf(m_minDt); }

void FramerateTracker::UpdateBracket(float fps) {
    // Counts the floors at or below `fps`. At 15 that is two, and two steps past _0_10 is _15_20,
    // so the enumerators must stay in the order of the floors. From 30 up, even beyond 60, the
    // result is _30_60.
    const auto floorsReached = std::ranges::upper_bound(kBracketFloors, fps) - kBracketFloors;
    m_currentBracket = static_cast<eFramerateBracket>(static_cast<int>(eFramerateBracket::_0_10) + floorsReached);
}

void FramerateTracker::SendAnalytics(const std::string& gameLocation) {
    if (m_samples < kFewestSamples) return;
    UpdateBracket(GetAverageFPS());

    const Engine::Dictionary params = AnalyticsUtils::GetClientDeviceParams();
    params.Set("game_location", gameLocation);
    params.Set("lowest_frame_rate", Engine::RoundToInt(GetMinFPS()));
    params.Set("highest_frame_rate", Engine::RoundToInt(GetMaxFPS()));
    params.Set("avg_frame_rate", Engine::RoundToInt(GetAverageFPS()));
    params.Set("fps_bracket", m_currentBracket);
    params.Set("current_perf", DeviceSettings::CurrentPerformance());
    params.Set("target_framerate", Engine::Application::TargetFrameRate());
    params.Set("vsync_count", Engine::Application::VSyncCount());
    CoreAnalytics::Log("frame_rate", params);
    // Saved as a number, so renumbering the enumerators would change the meaning of brackets
    // already stored.
    Engine::Preferences::SetInt(kBracketKey, static_cast<int>(m_currentBracket));
}

}  // namespace KW
