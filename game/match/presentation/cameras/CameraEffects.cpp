/*
 * Camera behaviours that shake a virtual camera, run a tween on it, take an effect away after a
 * time, or show an object while the camera is active. The timed ones reset their clock on
 * activation and add each update's time step to it. Two reach beyond the camera: one sends an
 * event to the graph held by InGameFSM, and one asks the camera manager to remove an effect.
 */
#include "game/match/presentation/cameras/CameraEffects.h"

#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/presentation/InGameFSM.h"

namespace Brim {

using KW::CameraManager::VirtualCamera;

ENGINE_REGISTER(ShakeCamera);
ENGINE_REGISTER(TweenCamera);
ENGINE_REGISTER(RemoveCameraEffectAfterTime);
ENGINE_REGISTER(ActivateVfxForCamera);

void ShakeCamera::Describe(Engine::Type<ShakeCamera>& type) {
    type.Field("ScaleFactor", &ShakeCamera::ScaleFactor)
        .Field("m_decay", &ShakeCamera::m_decay)
        .Field("m_duration", &ShakeCamera::m_duration)
        .Field("m_maxAngle", &ShakeCamera::m_maxAngle)
        .Field("m_oscillations", &ShakeCamera::m_oscillations)
        .Field("m_maxHeight", &ShakeCamera::m_maxHeight)
        .Field("m_heightOscillations", &ShakeCamera::m_heightOscillations)
        .Field("m_oldStyle", &ShakeCamera::m_oldStyle);
}

void ShakeCamera::UpdateCameraBehaviour(VirtualCamera& camera, float dt) {
    m_elapsedTime += dt;
    // A duration of zero or less means no shake, and also keeps the division below from being by
    // zero. Without decay the shake runs on past the duration at full strength.
    if (m_duration <= 0 || (m_decay && m_elapsedTime > m_duration)) return;

    const float progress = m_elapsedTime / m_duration;
    // Fades in a straight line: half a second into a 2 second shake, progress is 0.25 and three
    // quarters of ScaleFactor is left.
    const float strength = ScaleFactor * (m_decay ? 1 - progress : 1);
    Engine::Transform& transform = *camera.GetTransform();
    if (m_oldStyle) {
        // A random angle in the plane of this object's up and right axes gives a direction of
        // length 1, so each jolt is exactly as long as the strength. It is added to the position
        // itself, not to the camera's offsets.
        const float angle = Engine::Random::Shared().Range(0.0f, 2 * Engine::Pi);
        const auto jolt = std::cos(angle) * GetTransform()->Up() + std::sin(angle) * GetTransform()->Right();
        transform.SetPosition(transform.Position() + strength * jolt);
        return;
    }
    // Phase runs from 0 to pi over the duration, so whole numbers of oscillations end level. With
    // the defaults, progress 0.125 puts the height at its first crest: 0.875 * 0.5 = 0.4375.
    const float phase = progress * Engine::Pi;
    camera.PositionOffset = transform.Up() * (strength * m_maxHeight * std::sin(phase * m_heightOscillations));
    camera.RotationOffset = Engine::Euler({0, 0, strength * m_maxAngle * std::sin(phase * m_oscillations)});
}

void TweenCamera::Describe(Engine::Type<TweenCamera>& type) {
    type.Field("m_tweenEndIngameEvent", &TweenCamera::m_tweenEndIngameEvent);
}

void TweenCamera::Awake() { m_tweener = GetComponent<KW::Frontend::BaseTweener>(); }

void TweenCamera::CameraActivated(VirtualCamera&) {
    m_tweener->Play(true);
    m_waitForEnd = true;
}

void TweenCamera::UpdateCameraBehaviour(VirtualCamera&, float) {
    // The tweener no longer being enabled is taken as its end. The flag limits the event to one
    // for each activation.
    if (!m_waitForEnd || m_tweener->IsEnabled()) return;
    m_waitForEnd = false;
    InGameFSM::Instance()->m_inGamefsm->SendEvent(m_tweenEndIngameEvent);
}

void RemoveCameraEffectAfterTime::Describe(Engine::Type<RemoveCameraEffectAfterTime>& type) {
    type.Field("m_duration", &RemoveCameraEffectAfterTime::m_duration);
}

void RemoveCameraEffectAfterTime::CameraActivated(VirtualCamera&) {
    // An effect that is activated again gets its full time, and a removal still pending from
    // before is dropped.
    m_elapsedTime = 0;
    m_removeOnUpdate = false;
}

void RemoveCameraEffectAfterTime::UpdateCameraBehaviour(VirtualCamera&, float dt) {
    m_elapsedTime += dt;
    if (m_elapsedTime > m_duration) m_removeOnUpdate = true;
}

void RemoveCameraEffectAfterTime::Update() {
    // The removal goes by this object's name, which must be the name the manager knows the effect
    // by.
    if (std::exchange(m_removeOnUpdate, false))
        KW::CameraManager::CameraManager::Instance()->RemoveCameraEffect(GetName());
}

void ActivateVfxForCamera::Describe(Engine::Type<ActivateVfxForCamera>& type) {
    type.Field("m_vfx", &ActivateVfxForCamera::m_vfx);
}

}  // namespace Brim
