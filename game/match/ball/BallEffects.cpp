/*
 * Dresses the ball and runs its effects. ApplySkin swaps the material and the fire trail once,
 * when the ball awakes; StartParticles picks the trails for a flight, and StopParticles ends them
 * together with the wind. Every effect is optional, so each handle is tested before use. Shockwave
 * and JumpCatchEffect also raise the events to which the gameplay sounds listen.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/SpecialVisuals.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using namespace Engine;

// ForceOn plays the trail even when this flight does not call for it, On follows the flight, and
// Off plays nothing.
void StartTrail(const Handle<ParticleSystem>& trail, bool isDesired, Ball::eTrailState state) {
    if (trail && (state == Ball::eTrailState::ForceOn || (state == Ball::eTrailState::On && isDesired))) trail->Play();
}

}  // namespace

void Ball::ApplySkin() {
    const StadiumParams::BallSkin* skin = StadiumParams::Instance()->FindBallSkin(
        InGameModeSetup::Current().m_stadiumSetup.m_scene, KW::SyncedTime::GetCurrentTimeInSeconds());
    // No skin for this scene at this time leaves the ball as it was built. A skin may also name
    // just one of the two parts.
    if (!skin) return;
    if (!skin->m_skin.empty()) ReplaceMaterial(skin->m_skin);
    if (!skin->m_trail.empty()) ReplaceFireTrail(skin->m_trail);
}

void Ball::ReplaceMaterial(const std::string& skin) {
    const auto material = Assets::Load<Material>("Materials/Ball/" + skin);
    if (!material) return KW::Debug::LogError("Failed to load material " + skin);
    m_model->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
}

void Ball::ReplaceFireTrail(const std::string& trail) {
    const Particles original = Assets::Load<ParticleSystem>("Vfx/Ball/" + trail);
    // Checked before the old trail is destroyed, so a failed load leaves the ball with the fire it
    // had.
    if (!original) return KW::Debug::LogError("Failed to load particles " + trail);

    // The parent is taken from the old trail while that still exists; the new one then hangs in
    // the same place.
    const Handle<Transform> parent = m_fireParticles ? m_fireParticles->GetTransform()->Parent() : GetTransform();
    if (m_fireParticles) m_fireParticles->GetSceneObject()->Destroy();
    m_fireParticles = Instantiate(original, parent, Placement{parent->Position(), parent->Rotation()});
}

void Ball::StartParticles(bool isSpecialTrail, eSpecialPlayerType specialPlayerType) {
    using enum eSpecialPlayerType;
    // Special trails can be disabled for a type, which then counts as None and gets the ordinary
    // fire.
    const bool hasOwnTrail = isSpecialTrail && VisualsOf(specialPlayerType).m_enableBallTrail;
    const eSpecialPlayerType own = hasOwnTrail ? specialPlayerType : None;
    // These three take the place of the fire, while Legends and Signature are added to it. With
    // the state On, a special throw by Luminous plays one trail and one by Legends plays two.
    const bool replacesFire = own == Luminous || own == SnowMen || own == Orvane;

    const eTrailState state = Shared().FireTrailEnableState;
    StartTrail(m_fireParticles, isSpecialTrail && !replacesFire, state);
    StartTrail(m_luminousFireParticles, own == Luminous, state);
    StartTrail(m_snowMenFireParticles, own == SnowMen, state);
    StartTrail(m_orvaneFireParticles, own == Orvane, state);
    StartTrail(m_legendsParticles, own == Legends, state);
    StartTrail(m_signatureTrail, own == Signature, state);
    StartTrail(m_standardTrail, !isSpecialTrail, Shared().StandardTrailEnableState);
    if (m_flightStreak) {
        // Drops the points of the last flight, so that no streak is drawn from there to the new
        // start.
        m_flightStreak->Clear();
        m_flightStreak->emitting = true;
    }
}

void Ball::StopParticles() {
    for (const Particles* trail : {&m_fireParticles, &m_luminousFireParticles, &m_snowMenFireParticles,
                                   &m_orvaneFireParticles, &m_legendsParticles, &m_signatureTrail, &m_standardTrail}) {
        if (*trail) (*trail)->Stop();
    }
    if (m_flightStreak) m_flightStreak->emitting = false;
    // Leaves early when the wind is not showing, so the steps for the other effects have to stand
    // above it.
    if (!m_windParticles || !m_windParticles->GetSceneObject()->ActiveSelf()) return;
    m_windParticles->GetSceneObject()->SetActive(false);
    m_windParticles->Stop();
    // Particles in local space are carried along with the ball, so those still alive are removed;
    // in world space they stay where they were emitted.
    if (m_windParticles->space == ParticleSystem::eSpace::Local) m_windParticles->Clear();
}

void Ball::ShowWind() {
    // Without wind there is no direction to turn the effect to.
    if (!m_windParticles || IsZero(WindAcceleration)) return;
    // One number drives both the scrolling and the particles: a wind of (3, 0, 4) gives 5.
    const float strength = Length(WindAcceleration);
    m_windParticles->GetSceneObject()->SetActive(true);
    m_windParticles->GetTransform()->SetRotation(LookRotation(WindAcceleration));
    if (const auto streaks = m_windParticles->GetComponentInChildren<MeshRenderer>())
        streaks->OwnMaterial()->SetFloat("_ScrollSpeed", strength);
    for (const Particles& system : m_windParticles->GetComponentsInChildren<ParticleSystem>())
        system->speedModifier = strength;
    m_windParticles->Play();
}

void Ball::Shockwave() {
    if (m_shockwave) m_shockwave->Play();
    // Raised even when the ball has no such effect, so the sound does not depend on it.
    m_onShockwave.Raise();
}

void Ball::JumpCatchEffect() {
    if (m_jumpCatchEffect) {
        m_jumpCatchEffect->GetTransform()->SetPosition(Position());
        // Switching the object off first makes a repeated catch activate it anew; it may still be
        // active from the last one.
        m_jumpCatchEffect->GetSceneObject()->SetActive(false);
        m_jumpCatchEffect->GetSceneObject()->SetActive(true);
    }
    m_onJumpCatchEffect.Raise();
}

}  // namespace Brim
