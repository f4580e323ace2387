#pragma once

#include <string>

#include "engine/scene/Transform.h"
#include "game/match/players/PlayerTypes.h"

namespace Engine {
class ParticleSystem;
}

namespace Brim {

/// Leaves a trail, in the style of his card, and puffs of turf behind a ball carrier who sprints.
class FootstepTrail : public Engine::Component {
public:
    /// The developers' switches for all players.
    struct Switches {
        bool IsTrailEnabled = true;
        bool IsFootstepEnabled = false;
    };

    static void Describe(Engine::Type<FootstepTrail>& type);
    static Switches& Shared();
    /// After the footsteps' switch is turned on, since the feet of a player without the ball are otherwise left.
    static void FollowAllFeet();

    /// Returns the trail to its pool.
    void ReleaseParticles();
    /// Turns over at each footfall that puffs, whichever foot it was.
    bool IsLeftFoot() const { return m_isLeftFoot; }

private:
    using Particles = Engine::Handle<Engine::ParticleSystem>;

    struct Foot {
        Engine::Handle<Engine::Transform> m_transform;
        Particles m_particles;
        Engine::Vector3 m_lastPos{0};
        float m_minHeight = 1000;  ///< A little above the lowest that it has been.
        bool m_primed = false;     ///< It has come down from above that.
    };

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    Foot MakeFoot(const char* bone, const Particles& prefab);
    void UpdateFoot(Foot& foot);
    void Puff(const Foot& foot);
    bool ShouldBeActive() const;
    void Switch(bool isActive);
    void SetFootstepsActive(bool isActive);
    void StartTrail();
    const char* TrailId() const;

    Particles m_particlesLeftFootPrefab, m_particlesRightFootPrefab;
    Particles m_trailLegendsScreenEffect;  ///< Optional.

    PlayerHandle m_player;
    Foot m_left, m_right;
    Particles m_trail;
    std::string m_lastTrailType;
    bool m_isLeftFoot = false;
    bool m_isActive = true;  ///< So that the first frame switches everything off.
};

}  // namespace Brim
