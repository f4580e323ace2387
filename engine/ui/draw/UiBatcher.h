#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawQueue.h"
#include "engine/render/KeptPicture.h"
#include "engine/render/RenderSettings.h"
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
    /// Of an overlay that covers the view, what the batches at the back that have stayed the same for a few frames
    /// drew is copied and kept, and from then on put back in their place: a screen at rest costs one copy, and one
    /// whose spinner turns that copy and the spinner.
    void Draw(bool depthTest);
    /// Lets go of the kept picture.
    void Forget();

private:
    struct Batch {
        Ref<Texture> texture;
        bool premultiplied = false;
        UiFeatures features;
        float pixels = 0;
        int firstIndex = 0;
        int firstVertex = 0;
        bool opaque = true;  ///< Every pixel that it draws is wholly opaque, so it is drawn without blending.
    };
    struct LocalClip;

    Matrix4 SnappedToPixels(const Matrix4& toClipSpace, Vector2 anchor) const;
    Vector2 ToPixels(const glm::vec4& clipSpace) const;
    /// Whether every pixel of the polygon comes out wholly opaque.
    static bool IsOpaque(std::span<const UiVertex> polygon, const UiQuad& quad, bool rounded, const Color& tint);
    bool CoversView(std::span<const UiVertex> polygon, const Matrix4& toClipSpace) const;
    /// Cuts a plain picture down to the cells of its texture that show, when it is mostly clear; false to draw it
    /// whole.
    static bool SplitIntoVisibleCells(const UiQuad& quad, const Matrix4& toClipSpace, float pixelScale,
                                      std::vector<UiQuad>& pieces);
    void AddQuad(const UiQuad& quad, std::span<const LocalClip> clips, const LocalClip* mask,
                 const Matrix4& toClipSpace, const Placement& placement, std::vector<UiVertex>& polygon);
    void JoinBatch(const UiQuad& quad, UiFeatures features, float pixels, bool opaque);
    void AddPolygon(std::span<const UiVertex> polygon, const UiShape& shape, bool textured, const LocalClip* mask,
                    const Matrix4& toClipSpace, const Placement& placement);

    /// How many frames before a picture is taken must have drawn the same.
    static constexpr std::size_t kFramesBeforeKeeping = 8;

    /// What a frame drew, to tell whether the next draws the same.
    struct Drawn {
        std::vector<UiGpuVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Batch> batches;
        std::vector<std::uint64_t> textureVersions;  ///< Of each batch's texture.
        Gpu::PixelRect viewport;
        int mipmapLimit = 0;
        eAnisotropicFiltering anisotropicFiltering{};
    };

    /// Whether what has been added could be drawn from a kept picture.
    bool CanKeepPicture() const;
    /// How many batches at the back are as the frame before drew them.
    std::size_t BatchesAsBefore() const;
    void Remember();
    void DrawBatches(std::size_t first, std::size_t end, bool depthTest);

    View m_view;
    std::vector<UiGpuVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
    Gpu::Geometry m_geometry;
    bool m_covers = false;
    Drawn m_drawn;
    bool m_geometrySet = false;  ///< Since Begin.
    /// What BatchesAsBefore found in the frames before, the last first.
    std::array<std::size_t, kFramesBeforeKeeping> m_sameBefore{};
    Gpu::KeptPicture m_picture;
    std::size_t m_kept = 0;  ///< How many batches at the back the picture holds.
};

}  // namespace Engine
