#pragma once

#include "engine/core/Event.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// Fires all of the stadium's celebration effects at once.
class TouchdownParticlesManager : public KW::SingletonComponent<TouchdownParticlesManager> {
public:
    Engine::Event<> m_emit;
};

/// Makes its object's particle system one of the stadium's celebration effects.
class TouchdownParticles : public Engine::Component {
private:
    void Start() override;
    Engine::Routine Register();
};

}  // namespace Brim
