#pragma once

#include "game/matchsetup/PlayState.h"

namespace Brim {

/// The numbers that the rules decide by and the scoreboard shows. Yard lines run from -50 to 50, the goal line under
/// attack; downs and quarters count from 0.
class InGameState {
public:
    /// The live match's state reports its scores, so that they are known should the game crash.
    explicit InGameState(bool reportsScores = false) : m_reportsScores(reportsScores) {}
    InGameState(const InGameState&) = default;
    InGameState& operator=(const InGameState&) = default;
    virtual ~InGameState() = default;

    /// Takes on everything but YardsImprovement and whether scores are reported.
    void CopyFrom(const InGameState& other);

    int PlayerScore() const { return m_playerScore; }
    void SetPlayerScore(int score);
    int OpponentScore() const { return m_opponentScore; }
    void SetOpponentScore(int score);

    // Seconds of the quarter. Setting either on a real-time clock restarts its count from the new value.
    float TimeRemaining() const { return m_timeRemaining; }
    void SetTimeRemaining(float seconds);
    float TimeElapsed() const { return m_timeElapsed; }
    void SetTimeElapsed(float seconds);

    /// Whether the clock follows real time, through pauses and slow motion.
    bool IsRealtime() const { return m_isRealtime; }
    void SetIsRealtime(bool isRealtime);
    /// Brings a real-time clock up to date.
    void SyncRealTime();

    ePlayState PlayState = ePlayState::KickOffPrep;
    int Down = 0;
    int ScrimmageYards = 0;
    int TargetYards = 0;
    int ScoreLineYards = 0;
    int YardsImprovement = 0;  ///< The gain of the last play.
    int Quarter = 0;
    int TimeoutsRemaining = 3;
    int UnbankedPlayerPoints = 0;
    int UnbankedOpponentPoints = 0;
    bool IsClockStopped = true;
    bool IsKickOff = false;
    bool IsConversion = false;
    bool IsOvertime = false;

private:
    int m_playerScore = 0;
    int m_opponentScore = 0;
    float m_timeRemaining = 0;
    float m_timeElapsed = 0;
    double m_realTimeStart = 0;
    double m_realtimeTimeEnd = 0;
    bool m_isRealtime = false;
    bool m_reportsScores;
};

}  // namespace Brim
