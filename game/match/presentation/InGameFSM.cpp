/*
 * Turns signals and requests from the match into named events and variables on the state machine
 * in m_inGamefsm. Start runs a routine that waits for the game and then subscribes to its play
 * state, tackle and simulation signals, which the handlers forward. Variables are written before
 * the event goes out, so a state that the event leads to finds the new values. The events and
 * cameras for the opening and closing shots come from the camera setup of the current
 * InGameModeSetup.
 */
#include "game/match/presentation/InGameFSM.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

ENGINE_REGISTER(InGameFSM);

void InGameFSM::Describe(Engine::Type<InGameFSM>& type) {
    type.Field("m_inGamefsm", &InGameFSM::m_inGamefsm).Field("IgnoredPlayStates", &InGameFSM::IgnoredPlayStates);
}

bool InGameFSM::Intro() {
    const auto& cameras = InGameModeSetup::Current().m_cameraSetup;
    if (cameras.m_introEvent.empty()) return false;
    SendShot(cameras.m_introEvent, "intro_camera", cameras.m_introCamera);
    return true;
}

// With no event set up for this result, the plain ON_MATCHOVER goes out and outro_camera keeps its
// value.
void InGameFSM::MatchOver(bool won) {
    const auto& cameras = InGameModeSetup::Current().m_cameraSetup;
    const std::string& event = won ? cameras.m_outroWinEvent : cameras.m_outroLoseEvent;
    if (event.empty())
        m_inGamefsm->SendEvent("ON_MATCHOVER");
    else
        SendShot(event, "outro_camera", won ? cameras.m_outroWinCamera : cameras.m_outroLoseCamera);
}

// The enumerator's name in capitals makes the event, so Touchdown goes out as ON_TOUCHDOWN.
// Renaming an enumerator therefore changes what the graph must listen for.
void InGameFSM::FakePlayState(ePlayState newPlayState) {
    m_inGamefsm->SendEvent("ON_" + Engine::ToUpper(Engine::EnumName(newPlayState)));
}

void InGameFSM::OnTouchdownCamera(const std::string& cameraId) {
    m_inGamefsm->Variables().Set("touchdown_camera", cameraId);
    m_inGamefsm->SendEvent("ON_TOUCHDOWN_CAMERA");
}

void InGameFSM::OnTouchdownTimeline(const std::string& timelineId, const std::string& cameraId) {
    m_inGamefsm->Variables().Set("touchdown_camera", cameraId);
    m_inGamefsm->Variables().Set("touchdown_timeline", timelineId);
    m_inGamefsm->SendEvent("ON_TOUCHDOWN_TIMELINE");
}

void InGameFSM::Start() { StartRoutine(Subscribe()); }

Engine::Routine InGameFSM::Subscribe() {
    while (!Game::Instance()) co_await Engine::NextFrame();
    // Set before subscribing, because OnPlayStateChanged uses m_game without a check.
    m_game = Game::Instance();
    m_game->m_onPlayStateChanged.Add(this, &InGameFSM::OnPlayStateChanged);
    m_game->m_onBallCarrierTackled.Add(this, &InGameFSM::OnPreTackle);
    m_game->m_onSimulationStart.Add(this, &InGameFSM::OnSimulation);
}

void InGameFSM::OnPlayStateChanged(ePlayState, ePlayState newPlayState) {
    // An ignored state sends no event and leaves is_celebration_dive as it was.
    if (std::ranges::count(IgnoredPlayStates, newPlayState) > 0) return;
    const PlayerHandle& holder = m_game->BallHolder();
    // Worked out afresh for each announced state, so a dive's true does not outlast the touchdown.
    // The ball may have no holder, which counts as no dive.
    const bool isCelebrationDive = newPlayState == ePlayState::Touchdown && holder && holder->IsDiving() &&
                                   holder->DiveType == eDive::CelebrationDive;
    m_inGamefsm->Variables().Set("is_celebration_dive", isCelebrationDive);
    FakePlayState(newPlayState);
}

void InGameFSM::OnPreTackle() { m_inGamefsm->SendEvent("ON_PRE_TACKLE"); }

void InGameFSM::OnSimulation() { m_inGamefsm->SendEvent("ON_SIMULATION_START"); }

void InGameFSM::SendShot(const std::string& event, const char* cameraVariable, const std::string& camera) {
    if (!camera.empty()) m_inGamefsm->Variables().Set(cameraVariable, camera);
    m_inGamefsm->SendEvent(event);
}

}  // namespace Brim
