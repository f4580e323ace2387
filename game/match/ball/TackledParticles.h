#pragma once

#include "engine/scene/Transform.h"
#include "game/match/players/PlayerTypes.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Engine {
class ParticleSystem;
}

namespace Brim {

/// Shows a burst on the player of its object when a special move knocks him down.
class TackledParticles : public Engine::Component {
public:
    static void Describe(Engine::Type<TackledParticles>& type);
    /// The developers' switch for all players.
    static bool& EffectsEnabled();

    /// Returns the burst that is showing to its pool.
    void ReleaseParticles();

private:
    void Awake() override;
    void OnDive(float speed, Engine::Vector3 direction, eDive dive, eSpecialPlayerType source);

    Engine::Handle<Engine::Transform> m_spawnPosition;
    Engine::Handle<Engine::ParticleSystem> m_particlesChild;
};

}  // namespace Brim
