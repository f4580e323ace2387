/*
 * Receives a player's stats through data binding, has LiveryCustomizer bake or look up his
 * numbered kit, and puts that one material on every listed renderer.
 */
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/match/figure/kits/LiveryCustomizer.h"
#include "game/matchsetup/teams/PlayerStats.h"

using namespace Engine;

namespace Brim {

/// Dresses a model, at each of its levels of detail, as the player whose stats it is given.
class DD_SetPlayerKit final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetPlayerKit>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_renderers", &DD_SetPlayerKit::m_renderers)
            .Field("m_materialIndex", &DD_SetPlayerKit::m_materialIndex);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        const Handle<PlayerStats> stats = val.AsHandle<PlayerStats>();
        // A value that holds no stats, an empty one included, is logged, and the model keeps what
        // it wore.
        if (!stats) return KW::Debug::LogErrorFormat("Trying to apply kit from non-stat object {0}", val);
        const Ref<Material> kit = LiveryCustomizer::Instance()->GenerateKit(*stats);
        // The renderers share the customizer's own cached material, so a change made to it would
        // show on everyone wearing that kit.
        for (const Handle<SkinnedMeshRenderer>& renderer : m_renderers)
            renderer->SetSharedMaterial(kit, m_materialIndex);
    }

    std::vector<Handle<SkinnedMeshRenderer>> m_renderers;
    // The slot that takes the kit, the same on each renderer.
    int m_materialIndex = 0;
};

ENGINE_REGISTER(DD_SetPlayerKit);

}  // namespace Brim
