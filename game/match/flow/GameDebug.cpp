/*
 * Forces the match into a chosen situation for testing. SetDebugState and SetDebugPlayValues end a
 * running simulation, overwrite parts of the match state, and then hand over to the ordinary setup
 * methods, ResetPlay or ChangeState. Those read the state just written, so the writes have to come
 * first.
 */
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/rules/GameSimulation.h"

namespace Brim {

void Game::SetDebugState(eDebugState state) {
    // The new state is stored before the switch because DebugForceEnd reads m_debugState. Choosing
    // the current state again does nothing.
    if (std::exchange(m_debugState, state) == state) return;
    m_simulation->EndSimulation();
    m_state.IsConversion = false;
    switch (state) {
        case eDebugState::Off: return;
        case eDebugState::FirstDown: return SetupFirstDown();
        case eDebugState::Conversions: return ChangeState(ePlayState::ConversionChoice);
        case eDebugState::KickOff: return SetupKickoff();
        case eDebugState::EndGame:
        case eDebugState::Win:
        case eDebugState::Lose: return DebugForceEnd();
        case eDebugState::Overtime:
            m_state.Quarter = LAST_QUARTER;
            m_state.SetTimeRemaining(3);
            m_state.SetPlayerScore(OpponentScore());
            SetupKickoff();
            // Back to Off, so that choosing Overtime a second time counts as a change and gets
            // past the test at the top.
            m_debugState = eDebugState::Off;
    }
}

void Game::DebugForceEnd() {
    m_state.Quarter = LAST_QUARTER;
    m_state.SetTimeRemaining(0);
    m_asyncOpponent->Stop();
    // With the player on 10 and the opponent on 14, Win gives the player 15 and Lose gives the
    // opponent 11. EndGame leaves both scores alone.
    if (m_debugState == eDebugState::Lose) m_state.SetOpponentScore(PlayerScore() + 1);
    if (m_debugState == eDebugState::Win) m_state.SetPlayerScore(OpponentScore() + 1);
    m_rules->ClearPlaysRemaining();
    ChangeState(ePlayState::EndOfPlay);
    ProcessScript(eScriptEvent::DebugForceEnd);
}

void Game::SetDebugPlayValues(const DebugPlayValues& values) {
    m_simulation->EndSimulation();
    m_state.SetPlayerScore(values.playerScore);
    m_state.SetOpponentScore(values.opponentScore);
    m_state.UnbankedPlayerPoints = values.playerUnbanked;
    m_state.UnbankedOpponentPoints = values.opponentUnbanked;
    m_state.Quarter = values.quarter;
    m_state.Down = values.down;
    m_state.ScrimmageYards = m_state.ScoreLineYards = values.scrimmage;
    m_state.TargetYards = values.target;
    m_state.SetTimeRemaining(values.time);
    m_state.IsConversion = m_state.IsOvertime = false;
    m_state.IsClockStopped = true;
    // Quarter 3 gives -1 and quarter 4 gives 1. It is set before ResetPlay, which lays the plays
    // out along it.
    PlayDirection = {0, 0, values.quarter % 2 == 0 ? 1 : -1};
    ResetPlay(true, false, false);
}

}  // namespace Brim
