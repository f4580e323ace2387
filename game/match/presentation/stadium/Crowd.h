#pragma once

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

/// A part of the crowd. The cinematic kinds are only there while the cameras look up from the play.
class Crowd : public Engine::Component {
public:
    ENGINE_ENUM(eType, Gameplay, Cinematic, CinematicObject);

    static void Describe(Engine::Type<Crowd>& type);
    /// Whether the cinematic kinds are hidden.
    static bool OptimiseCrowd(ePlayState playState);

private:
    void Awake() override;
    void Start() override;
    Engine::Routine Subscribe();
    void OnPlayStateChanged(ePlayState lastState, ePlayState state);

    eType m_type = eType::Gameplay;
};

}  // namespace Brim
