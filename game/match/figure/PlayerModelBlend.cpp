#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/teams/PlayerStats.h"

using namespace Engine;

namespace Brim {

/// Gives the model the build of whoever it stands for, and thickens its outline, if it has one, with distance.
class PlayerModelBlend final : public Component {
public:
    static void Describe(Type<PlayerModelBlend>& type) {
        type.Field("m_modelRenderers", &PlayerModelBlend::m_modelRenderers)
            .Field("m_outlineRenderer", &PlayerModelBlend::m_outlineRenderer)
            .Field("m_distanceToOutline", &PlayerModelBlend::m_distanceToOutline)
            .Field("m_blendBodyTypes", &PlayerModelBlend::m_blendBodyTypes);
    }

private:
    static constexpr float FULL_WEIGHT = 100;
    static constexpr eBodyType OUTLINE_BODY_TYPES[] = {eBodyType::Broad, eBodyType::Thin, eBodyType::Big,
                                                       eBodyType::Regular};

    void Awake() override {
        m_player = GetComponent<Player>();
        m_player->m_onResetPlayer.Add(this, &PlayerModelBlend::OnResetPlayer);
    }

    void OnResetPlayer(bool, bool) {
        m_bodyType = m_player->Stats->m_bodyType;
        for (const Handle<SkinnedMeshRenderer>& renderer : m_modelRenderers)
            Shape(*renderer, m_blendBodyTypes, FULL_WEIGHT);
    }

    void LateUpdate() override {
        if (!m_outlineRenderer) return;
        const Handle<Camera> camera = Camera::Main();
        if (!camera) return;
        const float distance = Distance(camera->GetTransform()->Position(), m_player->Position());
        Shape(*m_outlineRenderer, OUTLINE_BODY_TYPES, m_distanceToOutline.Evaluate(distance * camera->fieldOfView));
    }

    void Shape(SkinnedMeshRenderer& renderer, std::span<const eBodyType> shapes, float weight) const {
        for (int shape = 0; shape < std::ssize(shapes); ++shape)
            renderer.SetBlendShapeWeight(shape, shapes[shape] == m_bodyType ? weight : 0);
    }

    std::vector<Handle<SkinnedMeshRenderer>> m_modelRenderers;
    Handle<SkinnedMeshRenderer> m_outlineRenderer;
    Curve m_distanceToOutline;  ///< From metres times the field of view to a weight.
    std::vector<eBodyType> m_blendBodyTypes{eBodyType::Broad, eBodyType::Thin, eBodyType::Big};

    PlayerHandle m_player;
    eBodyType m_bodyType = eBodyType::Regular;
};

ENGINE_REGISTER(PlayerModelBlend);

}  // namespace Brim
