#pragma once

#include <tsl/ordered_map.h>

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

class InGameModeSetup;

/// The analytics events of the stadiums mode. Times are seconds of game time.
class StadiumAnalytics : public KW::SingletonComponent<StadiumAnalytics> {
public:
    struct MatchResult {
        std::string stadiumId;
        bool won = false;
        int playerScore = 0;
        int opponentScore = 0;
        int trophiesWon = 0;
        std::optional<std::string> crateRewarded;
        bool forfeit = false;
        float matchDuration = 0;
        std::string forfeitReason;
    };

    void LogStadiumEntered(const std::string& stadiumId, int costSpent, const std::string& costType);
    void LogMatchmakingAbandoned(const std::string& stadiumId, float timeInMatchmaking) const;
    void LogPlayScore(int playNumber, int playerScore, int opponentScore, const std::string& playType, float gameTime);
    /// Also reports the plays since the last one, and forgets them.
    void LogStadiumMatchCompleted(const MatchResult& result);
    void LogCrateOpened(const std::string& crateId, const std::string& stadiumId, const Engine::List& rewards) const;
    void LogCrateSpeedUp(const std::string& crateId, int gemsSpent, float timeRemaining) const;
    void LogStadiumCompleted(const std::string& stadiumId, int totalMatches, float timeToComplete,
                             int totalTrophies) const;

    const std::string& GetCurrentStadium() const { return m_currentStadiumId; }
    int GetPlayerDropOffPlay() const { return m_currentPlayNumber; }
    void StartStadiumSession();
    float GetStadiumSessionTime() const;

private:
    float m_stadiumEnteredTime = 0;
    std::string m_currentStadiumId;
    int m_currentEntryCost = 0;
    tsl::ordered_map<int, Engine::Dictionary> m_playScores;  ///< By play number.
    int m_currentPlayNumber = 0;
};

/// Reports a moment of the game with what the match and the player's data know of it.
namespace StadiumAnalyticsIntegration {

/// These two ignore the matches of other modes.
void OnStadiumMatchStart(const InGameModeSetup& setup);
void OnStadiumMatchCompleted(const InGameModeSetup& setup, bool won, int playerScore, int opponentScore);
void OnCrateOpened(const std::string& crateId, const Engine::List& rewards);
void TrackStadiumCCU(const std::string& stadiumId, bool entering);

}  // namespace StadiumAnalyticsIntegration
}  // namespace Brim
