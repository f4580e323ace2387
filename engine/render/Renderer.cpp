#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/LodGroup.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine {
namespace {

Global<std::vector<Handle<Renderer>>> g_enabled;

}  // namespace

void Renderer::Describe(Type<Renderer>& type) {
    type.Property("materials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials)
        .Property(
            "material", [](Renderer& self) { return self.SharedMaterial(); },
            [](Renderer& self, Ref<Material> material) { self.SetSharedMaterial(std::move(material)); })
        .Field("color", &Renderer::color)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

const std::vector<Handle<Renderer>>& Renderer::Enabled() { return *g_enabled; }

Renderer::Renderer() : m_materials(1) {}
Renderer::~Renderer() = default;

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) { m_materials = std::move(materials); }

Ref<Material> Renderer::SharedMaterial(int slot) const {
    return slot >= 0 && slot < std::ssize(m_materials) ? m_materials[slot] : nullptr;
}

void Renderer::SetSharedMaterial(Ref<Material> material, int slot) {
    if (slot >= std::ssize(m_materials)) m_materials.resize(slot + 1);
    m_materials.at(slot) = std::move(material);
}

Ref<Material> Renderer::OwnMaterial(int slot) {
    Ref<Material>& material = m_materials.at(slot);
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

void Renderer::DrawWith(const Material& material, const View& view) {
    const Ref<Mesh> mesh = MeshFor(view);
    if (!mesh || !material.Use(view, Pose())) return;
    for (int part = 0; part < mesh->PartCount(); ++part) mesh->Draw(part);
}

void Renderer::OnEnable() {
    g_enabled->emplace_back(this);
    Graphics::Collecting().Add(this, &Renderer::Collect);
}

void Renderer::OnDisable() {
    std::erase(*g_enabled, this);
    Graphics::Collecting().Remove(this);
}

MeshPose Renderer::Pose() { return {}; }

void Renderer::Collect(const View& view, DrawQueue& queue) {
    if (!IsShownIn(view)) return;
    const Bounds bounds = WorldBounds();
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
        queue.Add({material->Queue(), sortingOrder, view.DepthOf(bounds.center)}, [&view, material, mesh, part, pose] {
            if (material->Use(view, pose)) mesh->Draw(part);
        });
    }
}

Ref<Material> Renderer::MaterialToDraw(int slot) {
    if (Ref<Material> material = SharedMaterial(slot)) return material;
    if (!m_defaultMaterial) m_defaultMaterial = Assets::Require<Material>(DefaultMaterial());
    return m_defaultMaterial;
}

}  // namespace Engine
