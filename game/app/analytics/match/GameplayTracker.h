#pragma once

#include <string>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

class InGameModeSetup;
class MatchRecord;
class MatchStats;

/// Reports each match to analytics: as it is set up, as it starts, when its result is submitted, and when that is
/// shown.
class GameplayTracker : public KW::SingletonComponent<GameplayTracker> {
public:
    /// Names the match within its mode.
    static std::string GetMatchId(const InGameModeSetup& setup);

    void OnMatchJoin(const InGameModeSetup& setup);
    /// Starts a new record of the running match.
    void OnMatchStart(const InGameModeSetup& setup);
    void LogMatchCompleted(const InGameModeSetup& setup, const MatchStats& stats);
    void OnMatchEnd(const InGameModeSetup& setup);

private:
    void Awake() override;
    static void LogPointHistory(const InGameModeSetup& setup, const Engine::Dictionary& completed);

    double m_matchStartTime = 0;
    Engine::Ref<MatchRecord> m_record;
};

}  // namespace Brim
