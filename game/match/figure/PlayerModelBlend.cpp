#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/scene/DrawnOnly.h"
#include "engine/scene/Frame.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/teams/PlayerStats.h"

using namespace Engine;

namespace Brim {

namespace {

constexpr float FULL_WEIGHT = 100;

/// `shapes` names the build of each of the renderer's blend shapes; only that of `bodyType` weighs anything.
void ShapeFor(SkinnedMeshRenderer& renderer, std::span<const eBodyType> shapes, eBodyType bodyType, float weight) {
    for (int shape = 0; shape < std::ssize(shapes); ++shape)
        renderer.SetBlendShapeWeight(shape, shapes[shape] == bodyType ? weight : 0);
}

}  // namespace

/// Gives the model the build of whoever it stands for.
class PlayerModelBlend final : public Component {
public:
    static void Describe(Type<PlayerModelBlend>& type) {
        type.Field("m_modelRenderers", &PlayerModelBlend::m_modelRenderers)
            .Field("m_blendBodyTypes", &PlayerModelBlend::m_blendBodyTypes);
    }

private:
    void Awake() override {
        m_player = GetComponent<Player>();
        m_player->m_onResetPlayer.Add(this, &PlayerModelBlend::OnResetPlayer);
    }

    void OnResetPlayer(bool, bool) {
        for (const Handle<SkinnedMeshRenderer>& renderer : m_modelRenderers)
            ShapeFor(*renderer, m_blendBodyTypes, m_player->Stats->m_bodyType, FULL_WEIGHT);
    }

    std::vector<Handle<SkinnedMeshRenderer>> m_modelRenderers;
    std::vector<eBodyType> m_blendBodyTypes{eBodyType::Broad, eBodyType::Thin, eBodyType::Big};

    PlayerHandle m_player;
};

/// Thickens the outline of a model that has one with distance, in the build of whoever it stands for. A component of
/// its own, since it follows the camera in every frame, which a figure without an outline has no need of.
class PlayerOutlineBlend final : public Component {
public:
    static void Describe(Type<PlayerOutlineBlend>& type) {
        type.Field("m_outlineRenderer", &PlayerOutlineBlend::m_outlineRenderer)
            .Field("m_distanceToOutline", &PlayerOutlineBlend::m_distanceToOutline);
    }

private:
    static constexpr eBodyType OUTLINE_BODY_TYPES[] = {eBodyType::Broad, eBodyType::Thin, eBodyType::Big,
                                                       eBodyType::Regular};

    void Awake() override {
        m_player = GetComponent<Player>();
        m_player->m_onResetPlayer.Add(this, [this](bool, bool) { m_bodyType = m_player->Stats->m_bodyType; });
    }

    void LateUpdate() override {
        // The outline is only seen: a match played without drawing leaves it as it was, until a drawn frame.
        if (!m_outlineRenderer) return;
        if (!Frame::IsDrawing()) return Frame::PauseLateUpdatesUntilDrawn(*this);
        const Handle<Camera> camera = Camera::Main();
        if (!camera) return;
        const float distance = Distance(camera->GetTransform()->Position(), m_player->Position());
        const float weight = m_distanceToOutline.Evaluate(distance * camera->fieldOfView);
        if (weight == m_weight && m_bodyType == m_shapedBodyType) return;
        m_weight = weight;
        m_shapedBodyType = m_bodyType;
        ShapeFor(*m_outlineRenderer, OUTLINE_BODY_TYPES, m_bodyType, weight);
    }

    Handle<SkinnedMeshRenderer> m_outlineRenderer;
    Curve m_distanceToOutline;  ///< From metres times the field of view to a weight.

    PlayerHandle m_player;
    eBodyType m_bodyType = eBodyType::Regular;
    /// What the outline's shapes were last given; a weight no curve gives, so that the first frame gives them.
    float m_weight = -1;
    eBodyType m_shapedBodyType = eBodyType::Regular;
};

ENGINE_REGISTER(PlayerModelBlend);
ENGINE_REGISTER(PlayerOutlineBlend);

}  // namespace Brim
