#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawQueue.h"
#include "engine/scene/Component.h"

namespace Engine {

class EnabledRenderers;
class LodGroup;
class Material;
class Mesh;
struct MeshPose;

/// A component that shows a mesh to the cameras that see its layer, with a material for each part of the mesh.
class Renderer : public Component {
public:
    static void Describe(Type<Renderer>& type);
    static const std::vector<Handle<Renderer>>& Enabled();

    Renderer();
    ~Renderer() override;

    const std::vector<Ref<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    /// Empty for a slot that there is not.
    Ref<Material> SharedMaterial(int slot = 0) const;
    /// Adds slots up to this one if need be.
    void SetSharedMaterial(Ref<Material> material, int slot = 0);
    /// The slot's material for this renderer alone to change: the first call replaces it with a copy.
    Ref<Material> OwnMaterial(int slot = 0);

    virtual Bounds WorldBounds() = 0;
    /// Whether the view shows its layer and its level of detail.
    bool IsShownIn(const View& view) const;
    /// Draws every part now with another material. Needs a GL context.
    void DrawWith(const Material& material, const View& view);

    Color color = Color::White();  ///< Multiplies the main colour of each material.
    int sortingOrder = 0;          ///< Among transparent things, higher is drawn later.

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// What to draw in this view, or nothing.
    virtual Ref<Mesh> MeshFor(const View& view) = 0;
    /// The default leaves the mesh where it is, in the world's space.
    virtual MeshPose Pose();
    /// The asset that fills empty slots.
    virtual const char* DefaultMaterial() const = 0;

private:
    friend class EnabledRenderers;
    friend class LodGroup;

    void Collect(const View& view, DrawQueue& queue);
    Ref<Material> MaterialToDraw(int slot);

    std::vector<Ref<Material>> m_materials;
    std::vector<Handle<Material>> m_ownMaterials;
    Ref<Material> m_defaultMaterial;
    Handle<LodGroup> m_lodGroup;
    int m_lodLevel = 0;
    std::size_t m_enabledAt = 0;  ///< Where it lies among the enabled renderers while it is one of them.
};

}  // namespace Engine
