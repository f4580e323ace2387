#pragma once

#include <span>
#include <vector>

#include "engine/render/DrawQueue.h"
#include "engine/ui/draw/UiMesh.h"
#include "engine/ui/draw/UiProgram.h"

namespace Engine {

/// Gathers meshes, back to front, into one vertex stream and as few draws as their textures allow.
/// Clipping is done here and in the shader, so masks cost no draws.
class UiBatcher {
public:
    /// Where and how one mesh is drawn.
    struct Placement {
        Matrix4 toWorld;
        Vector2 anchor;        ///< The point of the mesh that is moved onto a pixel's corner.
        float pixelScale = 1;  ///< Pixels to one unit of the mesh.
        Color tint;
        std::span<const UiClip> clips;  ///< Outermost first. Only the last rounded one keeps its corners.
    };

    UiBatcher();

    void Begin(const View& view);
    /// Pixels to one unit of the space that `toWorld` starts from; 0 when it is behind the camera.
    float PixelScale(const Matrix4& toWorld) const;
    /// Whether any of the rectangle, widened by `margin`, can show.
    bool CanShow(const Rect& rect, float margin, const Matrix4& toWorld, std::span<const UiClip> clips) const;
    void Add(const UiMesh& mesh, const Placement& placement);
    /// Whether a quad added since Begin fills the whole of an overlay's view with opaque pixels. What was added before
    /// that quad is dropped, as none of it would show.
    bool Covers() const { return m_covers; }
    void Draw(bool depthTest);

private:
    struct Batch {
        Ref<Texture> texture;
        bool premultiplied = false;
        UiFeatures features;
        float pixels = 0;
        int firstIndex = 0;
    };
    struct LocalClip;

    Matrix4 SnappedToPixels(const Matrix4& toClipSpace, Vector2 anchor) const;
    Vector2 ToPixels(const glm::vec4& clipSpace) const;
    bool CoversView(std::span<const UiVertex> polygon, const UiQuad& quad, bool rounded, const Matrix4& toClipSpace,
                    const Color& tint) const;
    /// Cuts a plain picture down to the cells of its texture that show, when it is mostly clear; false to draw it
    /// whole.
    static bool SplitIntoVisibleCells(const UiQuad& quad, const Matrix4& toClipSpace, float pixelScale,
                                      std::vector<UiQuad>& pieces);
    void AddQuad(const UiQuad& quad, std::span<const LocalClip> clips, const LocalClip* mask,
                 const Matrix4& toClipSpace, const Placement& placement, std::vector<UiVertex>& polygon);
    void JoinBatch(const UiQuad& quad, UiFeatures features, float pixels);
    void AddPolygon(std::span<const UiVertex> polygon, const UiShape& shape, bool textured, const LocalClip* mask,
                    const Matrix4& toClipSpace, const Placement& placement);

    View m_view;
    std::vector<UiGpuVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
    Gpu::Geometry m_geometry;
    bool m_covers = false;
};

}  // namespace Engine
