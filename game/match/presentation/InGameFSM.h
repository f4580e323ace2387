#pragma once

#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class StateMachine;
}

namespace Brim {

class Game;

/// Tells the presentation graph what happens in the match. The graph starts the match and chooses its cameras.
class InGameFSM : public KW::SingletonComponent<InGameFSM> {
public:
    static void Describe(Engine::Type<InGameFSM>& type);

    /// False when the match has no opening shot.
    bool Intro();
    void MatchOver(bool won);
    /// Announces a state that the match is not in.
    void FakePlayState(ePlayState newPlayState);
    void OnTouchdownCamera(const std::string& cameraId);
    void OnTouchdownTimeline(const std::string& timelineId, const std::string& cameraId);

    Engine::Handle<Engine::StateMachine> m_inGamefsm;
    std::vector<ePlayState> IgnoredPlayStates;

private:
    void Start() override;
    Engine::Routine Subscribe();
    void OnPlayStateChanged(ePlayState lastPlayState, ePlayState newPlayState);
    void OnPreTackle();
    void OnSimulation();
    /// An empty camera leaves the variable as it is.
    void SendShot(const std::string& event, const char* cameraVariable, const std::string& camera);

    Engine::Handle<Game> m_game;
};

}  // namespace Brim
