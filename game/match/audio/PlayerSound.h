#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/match/players/PlayerTypes.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Brim {

/// The sounds of the player on its object: tackles, jukes, sprints and grabs.
class PlayerSound final : public Engine::Component {
private:
    void Start() override;
    void OnDisable() override { EndSprint(); }
    void OnTackled(float speed, Engine::Vector3 dir, eDive diveType, eSpecialPlayerType source);
    void OnJuke(bool isLeft);
    void OnBoostRun();
    void OnGrab(bool startingGrab);
    Engine::Routine OnBoostLoop();
    void EndSprint();

    PlayerHandle m_player;
    bool m_isSprinting = false;  ///< The loop that is playing is this player's.
};

}  // namespace Brim
