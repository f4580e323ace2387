/*
 * Each effect waits for the manager to exist and then adds a callback to its event, so that
 * raising m_emit plays them all. An object without a particle system adds nothing.
 */
#include "game/match/ball/TouchdownParticles.h"

#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Brim {

ENGINE_REGISTER(TouchdownParticlesManager);
ENGINE_REGISTER(TouchdownParticles);

void TouchdownParticles::Start() { StartRoutine(Register()); }

Engine::Routine TouchdownParticles::Register() {
    while (!TouchdownParticlesManager::Instance()) co_await Engine::NextFrame();
    if (const auto particles = GetComponent<Engine::ParticleSystem>())
        TouchdownParticlesManager::Instance()->m_emit.Add(&*particles, [particles] { particles->Play(); });
}

}  // namespace Brim
