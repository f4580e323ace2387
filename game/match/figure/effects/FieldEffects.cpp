#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/DrawnOnly.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"

using namespace Engine;

namespace Brim {

/// Keeps its object's forward axis pointing away from the camera, so that a flat picture, such as a floodlight's
/// halo, is always seen face on.
class FaceCamera final : public Component {
    void LateUpdate() override {
        // Only seen: a match played without drawing leaves it as it was, until a drawn frame.
        if (!Frame::IsDrawing()) return Frame::PauseLateUpdatesUntilDrawn(*this);
        const auto cameras = KW::CameraManager::CameraManager::Instance();
        const Handle<Camera> camera = cameras ? cameras->Camera() : nullptr;
        if (camera)
            GetTransform()->SetRotation(LookRotation(GetTransform()->Position() - camera->GetTransform()->Position()));
    }
};

ENGINE_REGISTER(FaceCamera);

/// Blows its object's particles along with the match's wind: their drift, as authored for a wind of one metre a second
/// along the object's forward axis, is scaled by the wind's speed, and the object turns to the wind's direction.
class AlignWindParticles final : public Component {
    void Start() override {
        m_particleSystem = GetComponent<ParticleSystem>();
        m_drift = m_particleSystem->drift;
        Game::Instance()->m_onPlayStateChanged.Add(this, [this](ePlayState, ePlayState) { Refresh(); });
        Refresh();
    }

    void Refresh() {
        const Game& game = *Game::Instance();
        m_particleSystem->drift = m_drift * (game.WindSpeed * Field::Instance()->YardsToMetres());
        GetTransform()->SetRotation(AngleAxis(game.WindDirection, Axis::Up));
    }

    Handle<ParticleSystem> m_particleSystem;
    Vector3 m_drift{0};
};

ENGINE_REGISTER(AlignWindParticles);

}  // namespace Brim
