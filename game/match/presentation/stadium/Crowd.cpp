/*
 * Shows or hides a part of the crowd as the play state changes, for the kinds other than Gameplay.
 * Start launches Subscribe, which waits for the Game to exist before it hooks OnPlayStateChanged.
 */
#include "game/match/presentation/stadium/Crowd.h"

#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/match/flow/Game.h"

namespace Brim {

ENGINE_REGISTER(Crowd);

void Crowd::Describe(Engine::Type<Crowd>& type) { type.Field("m_type", &Crowd::m_type); }

bool Crowd::OptimiseCrowd(ePlayState playState) {
    using enum ePlayState;
    switch (playState) {
        case Touchdown:
        case ConversionChoice:
        case EndOfQuarter:
        case EndOfPlay:
        case InterceptionEndOfPlay:
        case OvertimeSuccess:
        case EndOfGame: return false;
        // Relies on the order of ePlayState: the states from GoalPrep to FieldGoalFail, both
        // included, show the crowd, as do those listed above.
        default: return playState < GoalPrep || playState > FieldGoalFail;
    }
}

void Crowd::Awake() {
    if (m_type == eType::CinematicObject) return;
    for (const auto& particles : GetComponentsInChildren<Engine::ParticleSystem>()) particles->prewarm = false;
}

void Crowd::Start() {
    if (m_type != eType::Gameplay) StartRoutine(Subscribe());
}

Engine::Routine Crowd::Subscribe() {
    while (!Game::Instance()) co_await Engine::NextFrame();
    Game::Instance()->m_onPlayStateChanged.Add(this, &Crowd::OnPlayStateChanged);
}

void Crowd::OnPlayStateChanged(ePlayState, ePlayState state) { GetSceneObject()->SetActive(!OptimiseCrowd(state)); }

}  // namespace Brim
