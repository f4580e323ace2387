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

    /// One play of the current match, as it was last reported.
    struct PlayScoreData {
        int playNumber = 0;
        int playerScore = 0;
        int opponentScore = 0;
        float gameTime = 0;
        std::string playType;
    };

    void LogStadiumEntered(const std::string& stadiumId, int costSpent, const std::string& costType);
    /// Only notes the time; the event is that of abandoning.
    void LogMatchmakingStarted(const std::string& stadiumId);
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
    float m_matchmakingStartTime = 0;
    std::string m_currentStadiumId;
    int m_currentEntryCost = 0;
    tsl::ordered_map<int, PlayScoreData> m_playScores;  ///< By play number, in the order first reported.
    int m_currentPlayNumber = 0;
};

/// Reports a moment of the game with what the match and the player's data know of it.
namespace StadiumAnalyticsIntegration {

/// These two ignore the matches of other modes.
void OnStadiumMatchStart(const InGameModeSetup& setup);
void OnStadiumMatchCompleted(const InGameModeSetup& setup, bool won, int playerScore, int opponentScore);
void OnStadiumEntered(const std::string& stadiumId, int entryCost, const std::string& costType);
void OnMatchmakingStarted(const std::string& stadiumId);
/// Seconds.
void OnMatchmakingAbandoned(const std::string& stadiumId, float timeInMatchmaking);
/// Plays are not reported one by one.
void OnPlayCompleted(int playNumber, int playerScore, int opponentScore, const std::string& playType);
/// The stadiums mode keeps no state of its own in a match, so this says false.
bool IsInStadiumMode();
void OnCrateOpened(const std::string& crateId, const Engine::List& rewards);
/// Seconds that the crate had still to wait.
void OnCrateSpeedUp(const std::string& crateId, int gemsSpent, float timeRemaining);
/// Seconds from the stadium's first match to its last.
void OnStadiumCompleted(const std::string& stadiumId, int totalMatches, float timeToComplete, int totalTrophies);
/// The match's own events say how it ended, so these two add nothing.
void OnPlayerExitMidGame(int lastPlayNumber);
void TrackStadiumPlayTime();
/// Sent whether or not the stadium analytics exist.
void TrackStadiumCCU(const std::string& stadiumId, bool entering);

}  // namespace StadiumAnalyticsIntegration
}  // namespace Brim
