/*
 * Keeps the match clock, which either follows real time or is spent at a scaled rate while a play
 * runs, with a lump taken off between plays. Two flags hold it: IsClockStopped halts the running
 * clock until the next live play, and TimerPaused blocks each deduction made through DecreaseTime.
 * Timeouts set both.
 */
#include "engine/core/Time.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using enum ePlayState;

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

bool IsPreparation(ePlayState state) { return state == Prep || state == GoalPrep || state == KickOffPrep; }

bool IsDecision(ePlayState state) {
    return state == ConversionChoice || state == FieldGoal4thDownChoice || state == Punt4thDownChoice ||
           state == FieldGoalOrPunt4thDownChoice;
}

// A return of a kick-off stops the clock however it ends; other live plays keep it going after a
// tackle, a sack or a plain end.
bool KeepsClockRunning(ePlayState liveState, ePlayState deadState) {
    return liveState != KickOffRunner && (deadState == Tackled || deadState == Sacked || deadState == EndOfPlay);
}

}  // namespace

bool Game::ShouldDecrementTimer() const {
    return !TimerPaused && m_debugState == eDebugState::Off && !KW::Shared::DebugMenu::IsShowing();
}

void Game::DecreaseTime(float deltaTime) {
    if (IsRealtime() || !ShouldDecrementTimer()) return;
    // The time gone takes the whole step, while the time left stops at 0.
    m_state.SetTimeElapsed(m_state.TimeElapsed() + deltaTime);
    m_state.SetTimeRemaining(Engine::MoveTowards(TimeRemaining(), 0, deltaTime));
}

void Game::DecreaseTimeForNewPlay() {
    // The first play after a timeout costs no time; it only ends the timeout. Late in the quarter
    // nothing is taken either.
    if (Timeout) {
        EndTimeout();
    } else if (TimeRemaining() > Config().m_timeSettings.m_minTimeToAllowPlaySeconds) {
        DecreaseTime(m_newPlaySeconds);
    }
}

void Game::StartQuarter(bool setTime) {
    if (setTime) m_state.SetTimeRemaining(Config().m_timeSettings.m_realtimeQuarterMinutes * 60);
    // Quarters count from 0, so 0 and 2 open the halves.
    if (Quarter() == 0 || Quarter() == 2) m_state.TimeoutsRemaining = TIMEOUTS_PER_HALF;
}

void Game::UpdateClock() {
    if (IsRealtime()) return m_state.SyncRealTime();
    if (IsClockStopped() || IsDecision(m_playState)) return;
    if (m_playState == KickOffKicked && Config().m_newKickoffRules) return;
    // Match seconds for each second of play: at a scale of 5, a step of 0.02 takes 0.1.
    DecreaseTime((IsPlayActive() ? m_inPlayTimeScale : m_prepTimeScale) * Engine::Time::FixedDeltaTime());
}

void Game::UpdateClockFlags() {
    if (IsClockStopped()) {
        if (Timeout) EndTimeout();
    } else if (IsPreparation(m_playState) && m_playState != m_lastPlayState) {
        DecreaseTimeForNewPlay();
    }

    if (IsPlayActive()) {
        // Conversions are played with the clock as it stands.
        if (!IsConversion()) m_state.IsClockStopped = false;
    } else if (IsLiveState(m_lastPlayState) && !KeepsClockRunning(m_lastPlayState, m_playState)) {
        m_state.IsClockStopped = true;
    }
}

void Game::CallTimeout() {
    // On the last down a timeout is allowed only before the snap.
    if (Timeout || TimeoutsRemaining() <= 0 || (Down() == LAST_DOWN && m_playState != Prep)) return;
    --m_state.TimeoutsRemaining;
    Timeout = true;
    GameUI::Instance()->ClearRouteLines();
    GameScreen::Instance()->SetTimeoutAsUsed();
    if (!IsClockStopped()) TimerPaused = m_state.IsClockStopped = true;

    // The rules count the down up when they set up the next play.
    if (YardsLeft() <= 0) {
        // Counted up, this becomes 0, a first down, because the target has been reached.
        m_state.Down = -1;
    } else if (m_playState == Prep) {
        // The waiting down has not been played, so it must come again: 2 becomes 1, and is counted
        // back to 2.
        --m_state.Down;
        ChangeState(ePlayState::Timeout);
    }
}

// IsClockStopped is left set, so the clock waits for the next live play.
void Game::EndTimeout() { Timeout = TimerPaused = false; }

}  // namespace Brim
