#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Transform.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Engine {
class ParticleSystem;
class TrailRenderer;
}  // namespace Engine

namespace Brim {

class Player;

/// The match ball: held, on the tee, in flight or bouncing. The match steps it. Its object needs the children "Model"
/// and "Shadow". Throw angles are radians above the ground.
class Ball : public Engine::Component {
public:
    using Vector3 = Engine::Vector3;

    ENGINE_ENUM(eTrailState, Off, On, ForceOn);

    /// What all throws share.
    struct Settings {
        eTrailState FireTrailEnableState = eTrailState::On;
        eTrailState StandardTrailEnableState = eTrailState::On;
        float MinThrowAngle = 30 * Engine::DegToRad;
        float MaxThrowAngle = 43 * Engine::DegToRad;
    };

    /// A pass as the aiming display shows it and ThrowAtAngle then makes it.
    struct ThrowStats {
        float horizSpeed = 0;
        float vertSpeed = 0;
        float angle = 0;
        float time = 0;
        float gravity = 0;
    };

    static constexpr float RADIUS = 0.22f;

    static void Describe(Engine::Type<Ball>& type);
    static Settings& Shared();

    /// Takes the range of throw angles from the match's configuration.
    void Init();

    /// Hides it there.
    void PlaceAt(Vector3 pos);
    void PlaceForKick(Vector3 groundPos, float ballRadius);
    void GiveTo(const Engine::Handle<Engine::Transform>& holder);
    void Drop(Vector3 velocity);

    // Each leaves from `heightOffset` above the ground under the ball. A flight that cannot be solved is logged, and
    // becomes a short lob.
    /// Falls short of a target that is out of reach at this speed.
    void ThrowAt(Vector3 heightOffset, Vector3 targetCatchPos, float throwSpeed, float gravity, bool showTrail,
                 eSpecialPlayerType specialPlayerType);
    /// The only flight that the wind blows off course.
    void ThrowAtAngle(Vector3 heightOffset, Vector3 targetCatchPos, float rawAngle, float gravity, bool showTrail,
                      eSpecialPlayerType specialPlayerType);
    /// `throwSpeed` is the speed over the ground.
    void KickAt(Vector3 heightOffset, Vector3 groundPos, float throwSpeed, float gravity);

    void UpdateScale();
    void UpdatePosition();

    /// Draws the ball off its flight and into a catcher's hands, over twice `lerpTime`.
    void SetLerp(const Engine::Handle<Engine::Transform>& catchPos, float lerpTime, bool isJumping);
    void KillAllLerps() { m_lerpTarget = nullptr; }
    /// Lets the flight go on from where the ball is seen.
    void MatchArcToPosition() { m_arcPosition = Position(); }

    Vector3 Position() const { return GetTransform()->Position(); }
    const Engine::Handle<Engine::Transform>& Model() const { return m_model; }
    /// Leaves out the wind.
    Vector3 CalculateFuturePosition(float time, float gravity) const;
    /// 0 at the release and 1 above CatchPos; not clamped.
    float GetProgressToCatchPos() const;

    /// The flatter angle that carries a ball over `delta` and back to its height; -1 when there is none.
    static float GetAngle(Vector3 delta, float speed, float gravity);
    static Vector3 CalculateVelocity(Vector3 groundDelta, float angle, float gravity);
    /// The speed that would carry `maxDist` at the angle that suits `distance`.
    static float GetThrowSpeed(float distance, float maxDist, float gravity);
    static ThrowStats GetThrowStats(Vector3 toTarget, const Player& player);
    /// The later time at which a body with speed `u` and acceleration `a` has moved by `s`; 0 if it never does.
    static float SolveTime(float u, float a, float s);

    void Shockwave();
    void JumpCatchEffect();
    void StartParticles(bool isSpecialTrail, eSpecialPlayerType specialPlayerType);
    void StopParticles();

    Engine::Event<> m_onGetBallThrownDistance;  ///< A pass or a snap has been released.
    Engine::Event<> m_onJumpCatchEffect;
    Engine::Event<> m_onShockwave;

    // The present or the last flight.
    Vector3 Velocity{0};
    Vector3 FromPos{0};   ///< On the ground.
    Vector3 CatchPos{0};  ///< On the ground.
    Vector3 WindAcceleration{0};
    float Gravity = 0;
    bool HasBounced = false;
    bool IsKicked = false;

private:
    using Particles = Engine::Handle<Engine::ParticleSystem>;

    void Awake() override;
    void Detach(Vector3 pos, const Engine::Quaternion& rotation);
    void BeginLaunch(Vector3 heightOffset, Vector3 target, float gravity);
    void EndLaunch(bool isKicked, bool showTrail, eSpecialPlayerType specialPlayerType);
    void EnsureThrowIsSound(const char* operation, Vector3 heightOffset, Vector3 target, float angle);
    void LobShort();
    void ApplyWind();
    void Bounce();
    void PlanTurnToRest();
    Vector3 BlendIntoHands(float dt);
    void TurnModel(float dt);
    void UpdateShadow();

    void ApplySkin();
    void ReplaceMaterial(const std::string& skin);
    void ReplaceFireTrail(const std::string& trail);
    void ShowWind();

    Particles m_fireParticles;
    Particles m_luminousFireParticles;
    Particles m_snowMenFireParticles;
    Particles m_orvaneFireParticles;
    Particles m_legendsParticles;
    Particles m_signatureTrail;
    Particles m_standardTrail;
    Engine::Handle<Engine::TrailRenderer> m_flightStreak;  ///< Drawn behind the ball in flight, under any trail.
    Particles m_shockwave;
    Particles m_jumpCatchEffect;
    Particles m_windParticles;
    float m_spinFactor = 1;      ///< Degrees of roll a metre, after a bounce.
    float m_kickSpinFactor = 2;  ///< Degrees of tumble a metre.
    float m_inAirScale = 1;
    float m_heldScale = 0.7f;

    Engine::Handle<Engine::Transform> m_model;
    Engine::Handle<Engine::Transform> m_shadow;
    float m_targetScale = 0;
    Vector3 m_arcPosition{0};  ///< Where the flight has it, which is not where it is seen on its way into the hands.

    bool m_rotateToRest = false;
    Vector3 m_rotateToRestAxis{0};  ///< In the model's own frame.
    float m_rotateToRestSpeed = 0;  ///< Degrees a second.

    Engine::Handle<Engine::Transform> m_lerpTarget;
    Vector3 m_startPosition{0};
    float m_lerpTime = 0;
    float m_curLerpTime = 0;  ///< Progress, from 0.
    bool m_isJumping = false;
};

}  // namespace Brim
