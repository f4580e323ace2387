/*
 * Moves the match from one play state to the next and tells everything that depends on it.
 * ChangeState is the single path here: it logs the change, picks the player to call out, sets the
 * wind, stores the new state, and then notifies the script, the listeners and the players in a
 * fixed order. The check for submitting results also runs from here.
 */
#include "engine/core/Time.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/Debug.h"
#include "game/app/live/PhotonManager.h"
#include "game/match/flow/CompressedMatchLog.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

// Entering the current state again still restarts the state timers, clears IsDanger and raises
// both events. Only the wind and the breadcrumb need a real change.
void Game::ChangeState(ePlayState state, Engine::Ref<PlayerStats> playerCallout) {
    const ePlayState lastState = m_playState;
    m_matchLog->TrackChangeState(state, ScrimmageYards(), TimeRemaining(), PlayerScore(), OpponentScore());
    m_playerCallout = CalloutFor(state, std::move(playerCallout));
    if (state != lastState) {
        ChangeWind(state);
        KW::Breadcrumbs::Add({Engine::Format("{0} -> {1}", lastState, state), "game.play_state"});
    }

    m_lastPlayState = lastState;
    // Stored before the script and the events run, so that their handlers already read the new
    // state.
    m_playState = m_state.PlayState = state;
    m_stateTime = Engine::Time::LevelNow();
    m_stateRealTime = static_cast<float>(Engine::Time::LevelRealtime());
    IsDanger = false;
    if (state == ePlayState::Prep) m_isAiming = false;
    UpdateClockFlags();
    if (state == ePlayState::EndOfGame) TellSessionFinished();
    ProcessScript(eScriptEvent::ChangeState);

    if (!IsPlayActive()) {
        for (const auto& player : m_offensivePlayers)
            if (player->Grab) player->BreakGrab(true);
    }
    m_onPlayStateChangedPreFinish.Raise(lastState, state);
    // Sits between the two events, so pre-finish listeners can still act before the results go
    // out.
    CheckForSubmitResults();
    // Goes through a copy, so a player's reaction may rebuild m_players without upsetting the
    // loop.
    for (const auto& player : PlayerList(m_players)) player->GameStateChange(*this);
    m_onPlayStateChanged.Raise(lastState, state);
}

void Game::TellSessionFinished() {
    const auto live = PhotonManager::Instance();
    const auto local = live ? live->GetLocalPlayer() : Engine::Handle<PhotonPlayerInfo>();
    if (local && !local->HasFinished()) live->SetLocalPlayerState(PhotonPlayerInfo::eState::Finished);
}

void Game::ChangeWind(ePlayState state) {
    if (state == ePlayState::Prep) {
        int speed = 0;
        int direction = 0;
        InGameModeSetup::Current().m_gameplayMods.GetWind(speed, direction);
        WindSpeed = static_cast<float>(speed);
        WindDirection = static_cast<float>(direction);
    } else if (state == ePlayState::GoalPrep || state == ePlayState::KickOffPrep) {
        // Kicks are set up without wind. States other than these and Prep keep the wind last set,
        // so it holds through the play.
        WindSpeed = WindDirection = 0;
    }
}

Engine::Ref<PlayerStats> Game::CalloutFor(ePlayState state, Engine::Ref<PlayerStats> given) const {
    switch (state) {
        case ePlayState::Touchdown:
        case ePlayState::TwoPointConversionSuccess:
        case ePlayState::OvertimeSuccess:
            // The scorer is whoever holds the ball now, in place of any player given, so the
            // holder must not be cleared before the change of state.
            if (m_ballHolder) return m_ballHolder->Stats;
            KW::Debug::LogErrorFormat("Null ball holder in state {0}", state);
            LogBallHolderClear();
            return nullptr;
        case ePlayState::OnePointConversionSuccess:
        case ePlayState::FieldGoalSuccess:
            if (const Engine::Handle<Player> kicker = GetPlayer(eRole::k)) return kicker->Stats;
            KW::Debug::LogErrorFormat("Null kicker in state {0}", state);
            return nullptr;
        default: return given;
    }
}

}  // namespace Brim
