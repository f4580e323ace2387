#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace KW {

/// Samples frame times during a match, and keeps the bracket that the device's frame rate falls in between runs.
class FramerateTracker : public SingletonComponent<FramerateTracker> {
public:
    ENGINE_ENUM(eFramerateBracket, UNKNOWN, _0_10, _10_15, _15_20, _20_25, _25_30, _30_60);

    /// Starts sampling, from empty totals.
    void Begin();
    void End() { m_started = false; }
    /// Logs "frame_rate" and stores the bracket, unless there are too few samples.
    void SendAnalytics(const std::string& gameLocation);

    // 0 without samples.
    float GetAverageFPS() const;
    float GetMinFPS() const;
    float GetMaxFPS() const;
    float GetTotalGameplayTime() const { return m_totalTime; }

    void UpdateBracket(float fps);
    eFramerateBracket GetFpsBracket() const { return m_currentBracket; }

private:
    void Start() override;
    void Update() override;

    eFramerateBracket m_currentBracket = eFramerateBracket::UNKNOWN;
    bool m_started = false;
    float m_totalTime = 0;
    int m_samples = 0;
    float m_minDt = 0;
    float m_maxDt = 0;
};

}  // namespace KW
