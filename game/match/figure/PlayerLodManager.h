#pragma once

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

/// Holds every player at a coarse level of detail, except the ball carrier while the camera is close on him.
class PlayerLodManager : public Engine::Component {
private:
    enum class eState { None, Gameplay, Cutscenes };

    void Awake() override;
    void Start() override;
    void OnPlayStateChanged(ePlayState lastState, ePlayState newState);

    eState m_state = eState::None;
    int m_gameplayLod = 0;
    int m_cutsceneLod = 0;
};

}  // namespace Brim
