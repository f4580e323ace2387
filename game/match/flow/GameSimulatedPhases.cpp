/*
 * Runs the phases that are simulated rather than played out on the field. The start methods hide
 * the players and ball, then StartSimulation places the scrimmage, starts m_simulation and changes
 * the play state. After that, UpdateSimulation steps it with the clock, or SkipSimulationState
 * jumps ahead, and both pass each new state to the script through ProcessNewSimulationState.
 */
#include "engine/core/Time.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/rules/GameSimulation.h"

namespace Brim {
namespace {

constexpr int kKickOffScrimmage = -35;

}  // namespace

bool Game::IsSimulation() const { return m_simulation->IsActive(); }

std::string Game::SimulationCommentary() const { return m_simulation->Commentary(); }

eTeamCallout Game::SimulationTeamCallout() const { return m_simulation->TeamCallout(); }

void Game::HidePlayers() {
    for (const auto& player : m_players) player->GetSceneObject()->SetActive(false);
    // Clears the holder as well, so anything that needs the ball holder must be done before the
    // players are hidden.
    ClearBallHolder();
    m_ball->GetSceneObject()->SetActive(false);
    m_onPlayersHidden.Raise();
}

// The scrimmage is stored first because the ball is placed from it, and m_simulation is started
// before its callout is read. startSimulation only decides whether the event is raised: a punt
// passes false, yet its simulation starts all the same.
void Game::StartSimulation(ePlayState state, int scrimmage, bool startSimulation) {
    m_state.ScrimmageYards = scrimmage;
    m_simulation->StartSimulation(state, IsOvertime());
    m_ball->PlaceAt(PlayDirection * ScrimmageMetres());
    ChangeState(state, m_simulation->PlayerCallout());
    if (startSimulation) m_onSimulationStart.Raise();
}

void Game::StartSimulationKickOff() {
    HidePlayers();
    StartSimulation(ePlayState::SimulationKickoff, kKickOffScrimmage, true);
}

void Game::StartSimulationInterceptionTouchdown() {
    HidePlayers();
    StartSimulation(m_simulation->ConversionChoice(), -GOAL_LINE_YDS, true);
}

void Game::StartSimulationOvertime() { StartSimulationHandover(); }

void Game::StartSimulationHandover() {
    HidePlayers();
    StartSimulation(ePlayState::SimulationOpponentPossession, ScrimmageYards(), true);
}

void Game::StartSimulationPunt() {
    HidePlayers();
    StartSimulation(ePlayState::SimulationPlayerPunt, ScrimmageYards(), false);
}

// Does not change the play state itself. It leaves the new state in NewSimulationState, set before
// the script is told so that the script can read it.
void Game::ProcessNewSimulationState(ePlayState state, int scrimmage) {
    NewSimulationState = state;
    m_state.ScrimmageYards = scrimmage;
    ProcessScript(eScriptEvent::SimulationState);
}

void Game::DefenceTestResult(ePlayState state, const std::string& commentary, const Engine::Ref<PlayerStats>& player,
                             int scrimmage, int timeSpent, int yards) {
    m_simulation->UpdateDefenceTest(state, commentary, player, scrimmage, timeSpent, yards);
}

void Game::UpdateSimulation() {
    if (m_playState == ePlayState::EndOfQuarter) return;
    // The scale speeds up the match clock: at 10, a fixed step of 0.02 seconds takes 0.2 off it.
    DecreaseTime(m_simulation->TimeScale() * Engine::Time::FixedDeltaTime());
    ePlayState state{};
    int scrimmage = 0;
    // state and scrimmage are used only when the simulation reports a new state.
    if (m_simulation->UpdateSimulation(state, scrimmage)) ProcessNewSimulationState(state, scrimmage);
}

bool Game::CanSkipSimulationState() const {
    using enum ePlayState;
    return IsSimulation() && m_playState != EndOfQuarter && m_playState != DefenceTest && m_playState != EndOfGame;
}

void Game::SkipSimulationState() {
    // The clock jumps to the next state's time before GoToNextState moves the simulation on, as
    // the time asked for belongs to the state about to be entered.
    m_state.SetTimeRemaining(m_simulation->GetNextStateTime());
    ePlayState state{};
    int scrimmage = 0;
    m_simulation->GoToNextState(state, scrimmage);
    ProcessNewSimulationState(state, scrimmage);
}

}  // namespace Brim
