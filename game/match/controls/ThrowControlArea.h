#pragma once

#include <optional>

#include "engine/core/Curve.h"
#include "engine/core/Global.h"
#include "game/match/controls/ControlPad.h"

namespace Brim {

class Player;

/// The quarterback's pad. A drag moves a target over the field, which wanders more the harder the throw is; lifting
/// the finger throws to a point scattered around it.
class ThrowControlArea final : public ControlPad {
public:
    ENGINE_ENUM(eState, Ready, Aiming, Thrown);

    struct Tunables {
        // Where the pad stays when it does not follow the finger, as shares of the screen from its bottom right.
        float BUTTON_X = 0.25f;
        float BUTTON_Y = 0.5f;
        bool ENABLE_DYNAMIC_POSITIONING = true;
        float THROW_SENSITIVITY = 15;  ///< Metres for an inch of drag, times the pad's scale.
    };

    /// The share of the scatter that widens the ring; the rest makes it wander.
    static constexpr float OFFSET_LERP = 0.25f;
    /// How far ahead of the quarterback an aim starts, in metres.
    static constexpr float THROW_ORIGIN_LEAD = 5;
    static inline Engine::Global<Tunables> g_tunables;

    static void Describe(Engine::Type<ThrowControlArea>& type);

    ThrowControlArea() : ControlPad(eHalf::Right) {}

    /// How far the target moves for a pixel of drag.
    float MetresPerPixel() const;
    /// The way that a pass strays from its aim, in radians from +x towards +z on the ground: `chance` turned by the
    /// share `difficulty` of the shorter way towards the receiver nearest the aim when it is below 0, and away from
    /// him when above, passing aside of a receiver who stands in the line of the throw. The offsets are from the aim.
    static float ScatterAngle(float chance, float difficulty, Engine::Vector3 toReceiver, Engine::Vector3 toPasser);

    std::optional<Engine::Vector3> TargetAimPos;  ///< A lesson's: a throw that could not reach it is refused.
    Engine::Event<> m_onBadThrowAttempt;          ///< The finger lifted without having aimed forwards.

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ReadThrowScheme();

    /// From the target towards the quarterback, in pixels, whichever the scheme.
    Engine::Vector2 Drag() const;
    bool IsFarEnoughToAim() const;
    void UpdatePress();
    void ShowShortThrowHint(bool show);
    void StartAim();
    void CancelAim();
    void MoveTarget();
    void ShowAimLine(Engine::Vector2 drag);
    Engine::Vector3 QuarterbackShift(const Player& qb);
    void AimAt(const Engine::Handle<Player>& qb, Engine::Vector3 target);
    /// Returns how far the present step of the wander has gone, from 0 to 1.
    float AdvanceWander(float difficulty);
    void Throw();

    Engine::Handle<Engine::Transform> m_aimLine;
    Engine::Handle<Engine::SceneObject> m_aimingInstructions;
    Engine::Handle<Engine::Transform> m_shakePivot;
    // Amplitudes by difficulty.
    Engine::Curve m_pivotShake;
    Engine::Curve m_targetShake;
    // Seconds for a step of the wander, at full difficulty and at none.
    float m_minShakeIterval = 0.05f;
    float m_maxShakeInterval = 0.3f;

    eState m_state = eState::Ready;
    bool m_repositionOnTouch = true;
    bool m_areControlsInverted = true;  ///< Pull back to throw, rather than push.
    bool m_isPressing = false;
    bool m_hasAimedThisPress = false;
    bool m_wasPrep = false;
    bool m_isHikePress = false;        ///< The finger that hiked the ball is still down.
    float m_shortThrowHintUntil = -1;  ///< Unscaled time.
    Engine::Vector3 m_throwOrigin{0};
    std::optional<Engine::Vector3> m_qbOrigin;  ///< Set once he has left his route, and the aim moves with him.
    Engine::Vector3 m_aimPos{0};
    float m_throwOffset = 0;  ///< Metres of scatter.
    float m_throwAngle = 0;
    float m_gravity = 0;
    float m_oldAngle = 0;
    float m_newAngle = 0;
    float m_shakeTime = 0;
};

}  // namespace Brim
