/*
 * Holds the ball's placing, its motion and its look from step to step. The placing methods attach
 * it to a holder or detach it, and clear the trails and any blend left from before. UpdatePosition
 * then advances the flight in m_arcPosition by the fixed time step, bounces it, and derives the
 * shown position, the model's rotation and the shadow, in that order. Shown and flown positions
 * part while a blend into a catcher's hands is running.
 */
#include "game/match/ball/Ball.h"

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "framework/core/utils/MathUtils.h"
#include "game/match/Ground.h"

namespace Brim {
namespace {

using namespace Engine;

Global<Ball::Settings> g_settings;

/// The squared speed below which a bouncing ball turns to lie flat.
constexpr float ROTATE_TO_REST_THRESHOLD = 9;
// Above 1, so that the turn is complete before the hop ends: after 1 / 1.2, or about 0.83 of it.
constexpr float ROTATE_TO_REST_OVERSHOOT = 1.2f;
/// The share of its speed that a ball keeps in a bounce.
constexpr float kRestitution = 0.5f;

constexpr float kShadowHeight = 0.01f;
constexpr float kShadowThickness = 0.1f;
/// Metres up at which the shadow has shrunk to half its size.
constexpr float kSmallestShadowAltitude = 10;

}  // namespace

void Ball::Describe(Type<Ball>& type) {
    type.Field("m_fireParticles", &Ball::m_fireParticles)
        .Field("m_luminousFireParticles", &Ball::m_luminousFireParticles)
        .Field("m_snowMenFireParticles", &Ball::m_snowMenFireParticles)
        .Field("m_orvaneFireParticles", &Ball::m_orvaneFireParticles)
        .Field("m_legendsParticles", &Ball::m_legendsParticles)
        .Field("m_signatureTrail", &Ball::m_signatureTrail)
        .Field("m_standardTrail", &Ball::m_standardTrail)
        .Field("m_flightStreak", &Ball::m_flightStreak)
        .Field("m_shockwave", &Ball::m_shockwave)
        .Field("m_jumpCatchEffect", &Ball::m_jumpCatchEffect)
        .Field("m_windParticles", &Ball::m_windParticles)
        .Field("m_spinFactor", &Ball::m_spinFactor)
        .Field("m_kickSpinFactor", &Ball::m_kickSpinFactor)
        .Field("m_inAirScale", &Ball::m_inAirScale)
        .Field("m_heldScale", &Ball::m_heldScale);
}
ENGINE_REGISTER(Ball);

Ball::Settings& Ball::Shared() { return *g_settings; }

// The model must be found before ApplySkin, which may put a new material on it.
void Ball::Awake() {
    m_model = GetTransform()->Find("Model");
    m_shadow = GetTransform()->Find("Shadow");
    if (m_jumpCatchEffect) m_jumpCatchEffect->GetSceneObject()->SetActive(false);
    ApplySkin();
}

void Ball::PlaceAt(Vector3 pos) {
    GetSceneObject()->SetActive(false);
    Detach(pos, NoRotation);
    StopParticles();
}

// The scale is set at once as well as targeted, so the ball does not shrink visibly on the tee.
// Its object's forward axis is turned to point straight up.
void Ball::PlaceForKick(Vector3 groundPos, float ballRadius) {
    m_targetScale = m_heldScale;
    m_model->SetLocalScale(Vector3(m_heldScale));
    GetSceneObject()->SetActive(true);
    Detach(groundPos + Axis::Up * ballRadius, LookRotation(Axis::Up, Axis::Forward));
    StopParticles();
}

void Ball::GiveTo(const Handle<Transform>& holder) {
    m_targetScale = m_heldScale;
    GetSceneObject()->SetActive(true);
    Transform& transform = *GetTransform();
    transform.SetParent(holder, false);
    transform.SetLocalPosition(Vector3(0));
    transform.SetLocalRotation(NoRotation);
    transform.SetLocalScale(Vector3(1));
    Velocity = Vector3(0);
    m_model->SetLocalRotation(NoRotation);
    StopParticles();
    m_shadow->GetSceneObject()->SetActive(false);
    KillAllLerps();
}

void Ball::Drop(Vector3 velocity) {
    // The position is read while the ball still has its parent, so it starts to fall from where it
    // was held.
    Detach(Position(), NoRotation);
    Velocity = velocity;
    IsKicked = false;
    m_model->SetRotation(LookRotation(velocity));
    StopParticles();
    m_shadow->GetSceneObject()->SetActive(true);
}

void Ball::Detach(Vector3 pos, const Quaternion& rotation) {
    Transform& transform = *GetTransform();
    transform.SetParent(nullptr, false);
    transform.SetLocalPosition(pos);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(Vector3(1));
    // The flight must restart from the new place, or the next UpdatePosition would show the ball
    // back on its old arc.
    m_arcPosition = pos;
    KillAllLerps();
}

// Eases the size by one unit a second: a change from 0.7 to 1 takes 0.3 seconds.
void Ball::UpdateScale() {
    const float scale = m_model->LocalScale().x;
    if (scale != m_targetScale)
        m_model->SetLocalScale(Vector3(MoveTowards(scale, m_targetScale, Time::FixedDeltaTime())));
}

void Ball::UpdatePosition() {
    const float dt = Time::FixedDeltaTime();
    const Vector3 acceleration(WindAcceleration.x, -Gravity, WindAcceleration.z);
    // Half a step of acceleration makes the move exact while the acceleration is constant. With a
    // fall of 5, a gravity of 10 and a step of 0.02, the ball drops 5.1 * 0.02 = 0.102, and its
    // fall becomes 5.2. The velocity has to be updated after this line.
    m_arcPosition += (Velocity + acceleration * dt / 2.0f) * dt;
    Velocity += acceleration * dt;
    if (m_arcPosition.y < RADIUS && Velocity.y < 0) Bounce();

    // Comes after the bounce, which drops the blend, so a ball that has touched the ground is
    // shown on its arc.
    GetTransform()->SetPosition(m_lerpTarget ? BlendIntoHands(dt) : m_arcPosition);
    TurnModel(dt);
    UpdateShadow();
}

void Ball::Bounce() {
    m_arcPosition.y = RADIUS;
    HasBounced = true;
    Velocity = Vector3(Velocity.x, -Velocity.y, Velocity.z) * kRestitution;
    WindAcceleration = Vector3(0);
    StopParticles();
    KillAllLerps();
    // Compared after the loss of speed: a landing at (4, -4, 0) leaves at (2, 2, 0), whose square
    // is 8, so the turn to rest begins.
    m_rotateToRest = SqrLength(Velocity) < ROTATE_TO_REST_THRESHOLD;
    if (m_rotateToRest) PlanTurnToRest();
}

void Ball::PlanTurnToRest() {
    const Quaternion lying = LookRotation(Normalized(Flat(m_model->Forward())), m_model->Up());
    // The turn is expressed in the model's own frame, which is why TurnModel multiplies it on the
    // right.
    const Quaternion turn = glm::normalize(glm::conjugate(m_model->Rotation()) * lying);
    const float hopTime = SolveTime(Velocity.y, -Gravity, 0);
    m_rotateToRestAxis = glm::axis(turn);
    // DeltaAngle takes the short way round, so 270 degrees become -90. A rise of 2 under a gravity
    // of 10 gives a hop of 0.4 seconds, and 90 degrees are then turned at 90 / 0.4 * 1.2 = 270 a
    // second. Without a hop the speed is 0 and the model keeps its rotation.
    m_rotateToRestSpeed =
        hopTime > 0 ? DeltaAngle(0, glm::angle(turn) * RadToDeg) / hopTime * ROTATE_TO_REST_OVERSHOOT : 0;
}

void Ball::SetLerp(const Handle<Transform>& catchPos, float lerpTime, bool isJumping) {
    m_lerpTarget = catchPos;
    m_lerpTime = 2 * lerpTime;
    m_curLerpTime = 0;
    m_startPosition = Position();
    m_isJumping = isJumping;
}

Vector3 Ball::BlendIntoHands(float dt) {
    // Progress, not seconds: a `lerpTime` of 0.25 is stored as 0.5, so a step of 0.02 adds 0.04. A
    // time of zero goes straight to the hands.
    m_curLerpTime = m_lerpTime > 0 ? m_curLerpTime + dt / m_lerpTime : 1;
    Vector3 shown = Lerp(m_arcPosition, m_lerpTarget->Position(), m_curLerpTime);
    // A jumping catcher's hands draw the ball sideways only; its height stays that of the flight.
    if (m_isJumping) shown.y = m_arcPosition.y;
    // It must not seem to speed up on its way in.
    return m_startPosition + ClampLength(shown - m_startPosition, Distance(m_startPosition, m_arcPosition));
}

void Ball::TurnModel(float dt) {
    Transform& model = *m_model;
    // Spin follows the distance covered, so a slower ball turns more slowly: 20 metres a second
    // over 0.02 seconds is 0.4 metres, or 0.8 degrees at a factor of 2.
    const float travelled = Length(Velocity) * dt;
    if (!HasBounced && IsKicked) {
        model.SetRotation(AngleAxis(m_kickSpinFactor * travelled, glm::cross(Velocity, Axis::Up)) * model.Rotation());
    } else if (!HasBounced) {
        model.SetRotation(LookRotation(Velocity));
    } else if (!m_rotateToRest) {
        model.SetRotation(model.Rotation() * AngleAxis(-m_spinFactor * travelled, GetTransform()->Right()));
    } else if (m_rotateToRestSpeed != 0) {
        model.SetRotation(model.Rotation() * AngleAxis(m_rotateToRestSpeed * dt, m_rotateToRestAxis));
    }
}

void Ball::UpdateShadow() {
    const Vector3 pos = Position();
    const Vector3 modelScale = m_model->LocalScale();
    // Full size at ground level, 0.75 at 5 metres and 0.5 at 10.
    const float size = Lerp(1, 0.5f, pos.y / kSmallestShadowAltitude);
    // Set in world space in each step, because the shadow is a child of the ball and would
    // otherwise rise with it.
    m_shadow->SetPosition({pos.x, kShadowHeight, pos.z});
    m_shadow->SetLocalScale(Vector3(modelScale.x, kShadowThickness, modelScale.z) * size);
    m_shadow->GetChild(0)->SetRotation(LookRotation(Flat(m_model->Forward())));
}

// Starts from the shown position, and takes gravity as a positive number: a rise of 10 for 1
// second under a gravity of 10 ends 5 higher.
Vector3 Ball::CalculateFuturePosition(float time, float gravity) const {
    return Position() + Velocity * time - Axis::Up * (gravity * time * time / 2);
}

float Ball::GetProgressToCatchPos() const {
    return KW::MathUtils::GetNormalisedDistanceAlong(FromPos, CatchPos, Position());
}

}  // namespace Brim
