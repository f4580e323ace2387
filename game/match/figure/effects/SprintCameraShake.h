#pragma once

#include "engine/scene/Component.h"
#include "game/match/players/PlayerTypes.h"

namespace Brim {

/// Whether the tweaks list his card.
bool ShakesCameraWhenSprinting(const Player& player);

/// Shakes the camera, once for each sprint, when such a player bursts away.
class SprintCameraShake : public Engine::Component {
private:
    void Awake() override;
    void Update() override;
    void OnBoostRun();

    PlayerHandle m_player;
    bool m_shakeActive = false;
};

}  // namespace Brim
