/*
 * Runs an opponent possession as a defence test, from setting up the scenario to acting on its
 * outcome. StartDefenceTest stores the scrimmage and game time that belong to the introduction,
 * and IntroduceDefenceTest either leads to the test screen or resolves the test on the spot.
 * ShowDefenceTest holds the simulation, UpdateDefenceTest releases it and stores the result, and
 * EndDefenceTest turns that result into the next match state.
 */
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/Commentator.h"
#include "game/match/rules/GameSimulation.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

// A shadow player still goes into the commentary text, but the line itself then carries no player.
void GameSimulation::CallOutDefence(const std::string& key, const Engine::Ref<PlayerStats>& player, int yards,
                                    eTeamCallout team) {
    m_nextLine = {Commentator::GenerateDefenceCommentary(key, player, yards),
                  player && !player->IsShadowPlayer ? player : nullptr, team};
}

GameSimulation::Duration GameSimulation::StartDefenceTest() {
    const Brim::DefenceTest::Intro intro = m_defenceTest.InitScenario(*m_ingameState);
    const Duration duration{m_timings.m_possession, intro.timeSpent};
    m_nextStateScrimmage = intro.scrimmage;
    // Without a test, the time and scrimmage from the scenario still count and the opponent's
    // possession simply goes on.
    if (!intro.hasTest) return Then(ePlayState::SimulationOpponentPossession, duration);

    CallOutDefence(intro.commentary.key, intro.commentary.focusPlayer, 0, eTeamCallout::Opponent);
    m_nextStateGameTimeDelta = static_cast<float>(intro.nextTimeSpent);
    return Then(ePlayState::DefenceTestIntro, duration);
}

GameSimulation::Duration GameSimulation::IntroduceDefenceTest() {
    // Taken before UpdateDefenceTest, which overwrites m_nextStateGameTimeDelta with the time of
    // the result. Read any later, this state would spend the wrong time.
    const Duration duration{m_timings.m_possession, m_nextStateGameTimeDelta};
    if (InGameModeSetup::Current().GameplayConfig->m_simulationSettings.m_showDefenceTestScreen)
        return Then(ePlayState::DefenceTest, duration);

    // With the screen off the test resolves here, chances first, then the roll, then the result.
    // UpdateDefenceTest chooses the next state, so the duration is returned without Then.
    m_defenceTest.UpdateChances();
    m_defenceTest.CalculateRoll();
    const Brim::DefenceTest::Result result = m_defenceTest.GetResult(*m_ingameState);
    UpdateDefenceTest(result.targetState, result.commentary.key, result.commentary.focusPlayer, result.scrimmage,
                      result.timeSpent, result.yards);
    return duration;
}

void GameSimulation::ShowDefenceTest() {
    // The hold lasts until UpdateDefenceTest clears it.
    m_holdInState = true;
    m_timeRemaining = m_timeScale = 0;
    m_nextState = ePlayState::DefenceTest;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DEFENCE_TEST");
}

void GameSimulation::UpdateDefenceTest(ePlayState state, const std::string& commentary,
                                       const Engine::Ref<PlayerStats>& player, int scrimmage, int timeSpent,
                                       int yards) {
    m_holdInState = false;
    m_nextState = ePlayState::DefenceTestOutro;
    CallOutDefence(commentary, player, yards,
                   player && player->m_isPlayerTeam ? eTeamCallout::Player : eTeamCallout::Opponent);
    m_nextStateScrimmage = scrimmage;
    m_nextStateGameTimeDelta = static_cast<float>(timeSpent);
    // Kept apart from m_nextState because the outro comes first, and EndDefenceTest needs the
    // outcome after it.
    m_defenceTestResult = state;
}

void GameSimulation::EndDefenceTest() {
    switch (m_defenceTestResult) {
        case ePlayState::SimulationTouchdown:
            m_nextStateScrimmage = -Game::GOAL_LINE_YDS;
            return Announce(m_defenceTestResult, eTeamCallout::Opponent);
        case ePlayState::SimulationHandover:
            m_nextStateRealtime = m_timings.m_handover;
            return Announce(m_defenceTestResult, eTeamCallout::Player);
        case ePlayState::SimulationPunt: return EvaluatePunt();
        case ePlayState::SimulationFieldGoal: return EvaluateFieldGoal();
        case ePlayState::SimulationInterception:
        case ePlayState::SimulationRunDownClock:
            // The line tells what the defence did, though the player takes the ball at once.
            Announce(m_defenceTestResult, eTeamCallout::None);
            // Written after Announce so that Prep is the state that stands.
            m_nextState = ePlayState::Prep;
            return;
        default:
            KW::Debug::LogErrorFormat("Unhandled Defence Test result {0}", m_defenceTestResult);
            return Announce(m_defenceTestResult, eTeamCallout::None);
    }
}

}  // namespace Brim
