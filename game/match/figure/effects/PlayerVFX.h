#pragma once

#include <vector>

#include "engine/scene/Transform.h"
#include "game/match/players/PlayerTypes.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Brim {

/// Shows the skids, grapples, exhaustion and collisions of the player beside it, and the glow of a signature card.
class PlayerVFX : public Engine::Component {
public:
    static constexpr float SHARP_TURN_MINIMUM_ANGLE = 45;
    /// Seconds within which a turn counts as one.
    static constexpr float MAXIMUM_AGE = 0.5f;

    static void Describe(Engine::Type<PlayerVFX>& type);

    // The developers' switches, which keep an effect playing while the debug menu calls PlaySwitchedEffects.
    bool ShowSkid = false;
    bool ShowGrapple = false;
    bool ShowStamina = false;
    bool ShowCollision = false;

    /// Once a frame, for the switches above.
    void PlaySwitchedEffects();

private:
    using Particles = Engine::Handle<Engine::ParticleSystem>;

    struct TimeDirectionSnapshot {
        Engine::Vector3 m_dir;
        float m_time;
    };

    void Awake() override;
    void Start() override;
    void StopAll();
    void OnResetPlayer(bool isGoal, bool isKickOff);
    void FollowWhilePlaying(Engine::ParticleSystem& effect);
    void ListenToMoves();
    void OnPreUpdate();
    void OnPostMove();
    void OnDive(float speed, Engine::Vector3 direction, eDive dive, eSpecialPlayerType source);
    void OnPlayStateChanged(ePlayState lastState, ePlayState newState);
    void OnDirectionUpdated();
    void CheckSignatureSeries();

    Particles m_skidRPrefab, m_skidLPrefab, m_grapplingPrefab, m_staminaPrefab, m_collisionPrefab;
    Engine::Handle<Engine::Transform> m_skeleRootPosition;
    float m_groundOffset = 0;
    Engine::Handle<Engine::SkinnedMeshRenderer> m_signatureGlow;

    PlayerHandle m_player;
    Particles m_skidOnTurnR, m_skidOnTurnL, m_onGrappling, m_onStaminaDepletion, m_onCollision;
    std::vector<TimeDirectionSnapshot> m_timeDirectionSnapshots;  ///< Oldest first.
    bool m_followsBody = false;  ///< Listening to each step's start, to keep the exhaustion on his body.
    bool m_listensToMoves = false;
};

}  // namespace Brim
