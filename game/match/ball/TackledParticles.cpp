/*
 * Listens to the player's dive event and, for a special knockdown, plays a pooled effect chosen by
 * the kind of player named in the event. The component holds one burst at a time, so showing a new
 * one first hands back the last.
 */
#include "game/match/ball/TackledParticles.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "framework/core/pools/SceneObjectPoolController.h"
#include "game/match/ball/SpecialVisuals.h"
#include "game/match/players/Player.h"

namespace Brim {
namespace {

using namespace Engine;

struct Switch {
    bool isOn = true;
};
Global<Switch> g_effects;

const char* EffectOf(eSpecialPlayerType source) {
    // A kind whose knockdown effect is turned off in the tweaks is treated as None, so SnowMen
    // without it gives the plain "hit".
    switch (VisualsOf(source).m_enableKnockdown ? source : eSpecialPlayerType::None) {
        case eSpecialPlayerType::Luminous: return "hit_lum";
        case eSpecialPlayerType::SnowMen: return "hit_winter";
        case eSpecialPlayerType::Orvane: return "hit_orvane";
        case eSpecialPlayerType::Legends: return "hit_legends";
        case eSpecialPlayerType::Signature: return "hit_signature";
        default: return "hit";
    }
}

}  // namespace

void TackledParticles::Describe(Type<TackledParticles>& type) {
    type.Field("m_spawnPosition", &TackledParticles::m_spawnPosition);
}
ENGINE_REGISTER(TackledParticles);

bool& TackledParticles::EffectsEnabled() { return g_effects->isOn; }

void TackledParticles::Awake() { GetComponent<Player>()->m_onDive.Add(this, &TackledParticles::OnDive); }

void TackledParticles::OnDive(float, Vector3, eDive dive, eSpecialPlayerType source) {
    if (!IsSpecialKnockDown(dive) || !EffectsEnabled()) return;

    // m_particlesChild has room for one burst, and overwriting it would lose the handle needed to
    // return the earlier one.
    ReleaseParticles();
    const Handle<SceneObject> effect = KW::SceneObjectPoolController::Instance()->Instantiate(
        EffectOf(source), m_spawnPosition->Position(), NoRotation);
    // The handle is already empty here, so a pool that yields nothing leaves no stale burst
    // behind.
    if (!effect) return;
    effect->GetTransform()->SetParent(GetTransform());
    m_particlesChild = effect->GetComponent<ParticleSystem>();
    m_particlesChild->Play();
}

void TackledParticles::ReleaseParticles() {
    // The handle is emptied before the effect goes back, so a second call finds nothing and cannot
    // return it twice.
    const Handle<ParticleSystem> effect = std::exchange(m_particlesChild, nullptr);
    if (!effect) return;
    effect->Stop();
    KW::SceneObjectPoolController::Instance()->Destroy(effect->GetSceneObject());
}

}  // namespace Brim
