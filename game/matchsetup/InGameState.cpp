/*
 * Keeps the scores and the clock of a match state, passing score changes on to crash reporting
 * when asked to. A real-time clock is stored as a start and an end moment, which the setters place
 * and SyncRealTime turns back into seconds, so the times read are those of the last sync or set.
 */
#include "game/matchsetup/InGameState.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

using Engine::Time::RealtimeSinceStartup;

void InGameState::CopyFrom(const InGameState& other) {
    Down = other.Down;
    ScrimmageYards = other.ScrimmageYards;
    TargetYards = other.TargetYards;
    // Scores and times go through the setters so that this object reports them and anchors its
    // clock to the present moment, rather than taking over the other's anchors.
    SetPlayerScore(other.m_playerScore);
    SetOpponentScore(other.m_opponentScore);
    SetTimeRemaining(other.m_timeRemaining);
    IsClockStopped = other.IsClockStopped;
    Quarter = other.Quarter;
    TimeoutsRemaining = other.TimeoutsRemaining;
    IsKickOff = other.IsKickOff;
    IsConversion = other.IsConversion;
    IsOvertime = other.IsOvertime;
    PlayState = other.PlayState;
    SetIsRealtime(other.m_isRealtime);
    UnbankedPlayerPoints = other.UnbankedPlayerPoints;
    UnbankedOpponentPoints = other.UnbankedOpponentPoints;
    ScoreLineYards = other.ScoreLineYards;
    SetTimeElapsed(other.m_timeElapsed);
}

void InGameState::SetPlayerScore(int score) {
    m_playerScore = score;
    if (m_reportsScores) ClientLink::Get().crashDataChanged.Raise("player_score", score);
}

void InGameState::SetOpponentScore(int score) {
    m_opponentScore = score;
    if (m_reportsScores) ClientLink::Get().crashDataChanged.Raise("opponent_score", score);
}

void InGameState::SetTimeRemaining(float seconds) {
    m_timeRemaining = seconds;
    // With 30 seconds set at moment 100, the end is 130. A sync at 112 leaves 18, and one at 140
    // leaves 0.
    if (m_isRealtime) m_realtimeTimeEnd = RealtimeSinceStartup() + seconds;
}

void InGameState::SetTimeElapsed(float seconds) {
    m_timeElapsed = seconds;
    if (m_isRealtime) m_realTimeStart = RealtimeSinceStartup() - seconds;
}

void InGameState::SetIsRealtime(bool isRealtime) {
    if (isRealtime == m_isRealtime) return;
    // The flag must change first, because the setters below place their anchors only on a
    // real-time clock. Switching it off keeps the seconds of the last sync.
    m_isRealtime = isRealtime;
    SetTimeElapsed(m_timeElapsed);
    SetTimeRemaining(m_timeRemaining);
}

void InGameState::SyncRealTime() {
    if (!m_isRealtime) return;
    const double now = RealtimeSinceStartup();
    m_timeElapsed = now - m_realTimeStart;
    // Only the remaining time stops at zero; the elapsed time keeps growing.
    m_timeRemaining = std::max(m_realtimeTimeEnd - now, 0.0);
}

}  // namespace Brim
