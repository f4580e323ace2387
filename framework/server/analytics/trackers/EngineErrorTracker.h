#pragma once

#include <deque>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "framework/core/Assert.h"
#include "framework/core/SingletonComponent.h"

namespace KW {

/// Turns logged errors and failed assertions into "error" events: each distinct message once a run, and at most one
/// every five seconds.
class EngineErrorTracker : public SingletonComponent<EngineErrorTracker> {
public:
    /// Reports an error that is not in the log.
    static void LogError(const std::string& message);
    /// Queues an event for each crash of an earlier run that the engine keeps, which it forgets once they are logged.
    /// Runs at the start.
    Engine::Routine ReportCrashesToBI();

private:
    void Start() override;
    void Update() override;
    void HandleLog(const Engine::LogMessage& message);
    void HandleAssert(const Assert::Failure& failure);
    bool IsWanted(const std::string& message);
    Engine::Dictionary Entry(const std::string& message, const std::string& stack, const char* logType) const;

    std::unordered_set<std::size_t> m_loggedHashes;
    std::deque<Engine::Dictionary> m_logQueue;
    double m_nextLogTime = 0;
    std::size_t m_loggedCount = 0;  ///< Of the entries queued.
};

}  // namespace KW
