#pragma once

#include "framework/core/SingletonComponent.h"

namespace KW {

/// Cuts the app's time in the foreground into sessions, and logs their starts and ends. A short pause ends none.
class SessionTracker : public SingletonComponent<SessionTracker> {
public:
    /// "game_start" waits for this.
    void SetLoadTime(bool firstBoot, float loadTime);

private:
    void Start() override { StartRoutine(StartFirstSession()); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { EndSession(); }

    Engine::Routine StartFirstSession();
    void StartSession();
    void EndSession();
    Engine::Routine LogGameStart();

    // Real seconds since the app started.
    double m_startTime = 0;       ///< Of this stretch in the foreground.
    double m_firstStartTime = 0;  ///< Of this session.
    double m_sessionEndTime = 0;

    double m_totalPlayTime = 0;
    int m_resumeCount = 0;
    int m_sessionCount = 0;
    bool m_started = false;
    bool m_inForeground = false;
    float m_loadTime = -1;
    bool m_firstBoot = false;
};

}  // namespace KW
