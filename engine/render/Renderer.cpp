/*
 * Collects the enabled renderers' draws for each view. Enabling puts a renderer into one shared
 * list, which Graphics::Collecting is given a callback to walk; each renderer then checks layer,
 * level of detail and bounds before it queues one draw for each part of its mesh. Materials are
 * looked up by slot, with a default where a slot is empty, and nothing reaches the GPU until the
 * queue runs the draws.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/core/UnobservedException.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/LodGroup.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine {
namespace {}  // namespace

/// The enabled renderers in the order that they were enabled, which is the order that they are collected in. A
/// renderer knows its place, so that disabling one leaves a gap rather than searching the list (a match's players
/// disable and enable hundreds of them at each play); the gaps are closed up when they are many, or when the list is
/// read.
class EnabledRenderers : public Object {
public:
    EnabledRenderers() { Graphics::Collecting().Add(this, &EnabledRenderers::Collect); }

    void Add(Renderer& renderer) {
        // Closing up walks the whole list, so it waits until gaps are over half of it: 65 gaps
        // close in a list of 129, but not in one of 130. This comes before the place is taken
        // below, since it moves the places.
        if (m_gaps > kFewGaps && m_gaps * 2 > m_renderers.size()) CloseGaps();
        renderer.m_enabledAt = m_renderers.size();
        m_renderers.emplace_back(&renderer);
    }
    void Remove(const Renderer& renderer) {
        const std::size_t at = renderer.m_enabledAt;
        // The entry must still be this renderer, so removing it twice neither clears another's
        // place nor counts a second gap.
        if (at < m_renderers.size() && m_renderers[at] == &renderer) {
            m_renderers[at] = nullptr;
            ++m_gaps;
        }
    }
    const std::vector<Handle<Renderer>>& All() {
        CloseGaps();
        return m_renderers;
    }

private:
    static constexpr std::size_t kFewGaps = 64;

    void CloseGaps() {
        // During a walk, erasing would shift entries under the loop's index, so the gaps stay
        // until a later call.
        if (m_walking || m_gaps == 0) return;
        std::erase_if(m_renderers, [](const Handle<Renderer>& renderer) { return !renderer; });
        // Each renderer moved must learn its new place, or Remove would miss it: when A, gap, B
        // closes up, B goes from 2 to 1.
        for (std::size_t at = 0; at < m_renderers.size(); ++at) m_renderers[at]->m_enabledAt = at;
        m_gaps = 0;
    }

    void Collect(const View& view, DrawQueue& queue) {
        // Those enabled meanwhile wait for the next view; those disabled meanwhile are passed over.
        ++m_walking;
        for (std::size_t at = 0, count = m_renderers.size(); at < count; ++at) {
            const Handle<Renderer>& renderer = m_renderers[at];
            if (!renderer) continue;
            try {
                renderer->Collect(view, queue);
            } catch (...) {
                // One renderer that throws is logged and the rest are still collected; m_walking
                // also comes back down.
                Log::UnobservedException(renderer.Get());
            }
        }
        --m_walking;
    }

    std::vector<Handle<Renderer>> m_renderers;
    std::size_t m_gaps = 0;
    // A count rather than a flag, so that the end of a walk within another does not let gaps close
    // under the outer one.
    int m_walking = 0;
};

namespace {

Global<EnabledRenderers> g_enabled;

}  // namespace

void Renderer::Describe(Type<Renderer>& type) {
    type.Property("materials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials)
        .Property(
            "material", [](Renderer& self) { return self.SharedMaterial(); },
            [](Renderer& self, Ref<Material> material) { self.SetSharedMaterial(std::move(material)); })
        .Field("color", &Renderer::color)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

const std::vector<Handle<Renderer>>& Renderer::Enabled() { return g_enabled->All(); }

// One empty slot from the start, so that slot 0 can be reached by OwnMaterial before any material
// is set.
Renderer::Renderer() : m_materials(1) {}
Renderer::~Renderer() = default;

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }

Ref<Material> Renderer::SharedMaterial(int slot) const {
    return slot >= 0 && slot < std::ssize(m_materials) ? m_materials[slot] : nullptr;
}

// Slots skipped over are left empty: setting slot 3 of a single one makes four, with 1 and 2 drawn
// in the default. A negative slot throws from at.
void Renderer::SetSharedMaterial(Ref<Material> material, int slot) {
    if (slot >= std::ssize(m_materials)) m_materials.resize(slot + 1);
    m_materials.at(slot) = std::move(material);
}

// Copies the slot's material the first time and puts the copy in the slot, so later calls return
// the same one. A material that another renderer owns is not in this list and is copied as well. A
// slot past the end throws.
Ref<Material> Renderer::OwnMaterial(int slot) {
    Ref<Material>& material = m_materials.at(slot);
    // Must come before the search: an empty slot would otherwise match an empty handle, and null
    // would be returned instead of a copy of the default.
    std::erase(m_ownMaterials, nullptr);
    if (std::ranges::find(m_ownMaterials, Handle(material)) == m_ownMaterials.end()) {
        material = Make<Material>(*MaterialToDraw(slot));
        m_ownMaterials.emplace_back(material);
    }
    return material;
}

bool Renderer::IsShownIn(const View& view) const {
    return view.camera && view.Shows(GetSceneObject()->Layer()) &&
           (!m_lodGroup || m_lodGroup->LevelFor(*view.camera) == m_lodLevel);
}

// Draws at once, with one material for all parts, without testing layer or bounds. The renderer's
// own colour is not applied here, unlike in Collect.
void Renderer::DrawWith(const Material& material, const View& view) {
    const Ref<Mesh> mesh = MeshFor(view);
    if (!mesh || !material.Use(view, Pose())) return;
    for (int part = 0; part < mesh->PartCount(); ++part) mesh->Draw(part);
}

void Renderer::OnEnable() { g_enabled->Add(*this); }

void Renderer::OnDisable() { g_enabled->Remove(*this); }

MeshPose Renderer::Pose() { return {}; }

void Renderer::Collect(const View& view, DrawQueue& queue) {
    if (!IsShownIn(view)) return;
    const Bounds bounds = WorldBounds();
    // Only renderers that fail this test count as culled, not those hidden by layer or level of
    // detail.
    if (!view.Sees(bounds)) {
        ++Gpu::Stats().culledRenderers;
        return;
    }
    const Ref<Mesh> mesh = MeshFor(view);
    if (!mesh || mesh->Data().indices.empty()) return;

    MeshPose pose = Pose();
    pose.tint = color;
    for (int part = 0; part < mesh->PartCount(); ++part) {
        const Ref<Material> material = MaterialToDraw(part);
        // The draw runs later. It holds the mesh and material by Ref, but the view by reference
        // and the pose's bones as a span, so the view and the bones must last until the queue has
        // run.
        queue.Add({material->Queue(), sortingOrder, view.DepthOf(bounds.center)}, [&view, material, mesh, part, pose] {
            if (material->Use(view, pose)) mesh->Draw(part);
        });
    }
}

// The default is loaded when a slot is first found empty, then kept. It is not written into the
// slot, so SharedMaterial still returns null there.
Ref<Material> Renderer::MaterialToDraw(int slot) {
    if (Ref<Material> material = SharedMaterial(slot)) return material;
    if (!m_defaultMaterial) m_defaultMaterial = Assets::Require<Material>(DefaultMaterial());
    return m_defaultMaterial;
}

}  // namespace Engine
