/*
 * Turns meshes of quads into a few draws and reuses a picture of the leading ones while they stay
 * the same from frame to frame. A frame runs `Begin`, then `Add` for the meshes from back to
 * front, then `Draw`. `Add` snaps a mesh to the pixels, drops the clear parts of its pictures and
 * cuts it by its clips; `JoinBatch` and `AddPolygon` then append what is left to lists that the
 * whole frame shares. `Draw` compares those lists with copies of what it drew before, which
 * `Begin` leaves alone, and sends only the batches that the kept picture doesn't hold.
 */
#include "engine/ui/draw/UiBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

/// Shading more pixels than this with a feature that they do not need costs more than another draw.
constexpr float kPixelsWorthADraw = 100'000;
// Stands in for the half size of a shape or mask that a quad lacks: its points are then sent as 0,
// which lies this far from every side.
constexpr float kFarInside = 1e4f;

/// For points with z = 0, which is all of a mesh.
glm::vec4 Apply(const Matrix4& matrix, Vector2 point) { return matrix[0] * point.x + matrix[1] * point.y + matrix[3]; }

// Rounds to the nearest step, so `IsOpaque` takes an alpha of 0.999 (254.7) for 255, but not one
// of 0.99 (252.45).
Pixel ToPixel(const Color& color) {
    const auto byte = [](float channel) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

/// How the four corners of a quad lie against the box from `low` to `high`.
enum class eOverlap { Outside, Partly, Inside };

// Compares bounding boxes, so a turned quad that only passes near a corner of the box may count as
// `Partly`, but one that overlaps it doesn't count as `Outside`. Merely touching a side is
// `Outside`, as no area would show.
eOverlap Overlap(const std::array<Vector2, 4>& corners, Vector2 low, Vector2 high) {
    const Vector2 min = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const Vector2 max = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    if (max.x <= low.x || max.y <= low.y || min.x >= high.x || min.y >= high.y) return eOverlap::Outside;
    return min.x >= low.x && min.y >= low.y && max.x <= high.x && max.y <= high.y ? eOverlap::Inside : eOverlap::Partly;
}

}  // namespace

/// A clip as seen from one mesh.
struct UiBatcher::LocalClip {
    // The radius is held to half the shorter side: a clip of 100 by 20 with a radius of 30 gets
    // 10. This reads `halfSize`, so that must stay declared before `radius`.
    LocalClip(const UiClip& clip, const Matrix4& toWorld)
        : fromMesh(clip.fromWorld * toWorld),
          centre(clip.rect.Center()),
          halfSize(clip.rect.Size() / 2.0f),
          radius(std::min({clip.radius, halfSize.x, halfSize.y})) {}

    // Takes a point of the mesh to the clip's own space, measured from the clip's centre, where
    // the clip is simply the range from `-halfSize` to `halfSize`. There is no division by w, so
    // the matrices are taken to be without perspective.
    Vector2 FromCentre(Vector2 point) const { return Vector2(Apply(fromMesh, point)) - centre; }

    // The corners come by value because they are overwritten with their places in the clip's
    // space; the caller's stay in the mesh's.
    eOverlap OverlapOf(std::array<Vector2, 4> corners) const {
        for (Vector2& corner : corners) corner = FromCentre(corner);
        return Overlap(corners, -halfSize, halfSize);
    }

    // Cuts by one side at a time, with a function that is positive within that side and zero on
    // it. With a half width of 50, a point at 60 gives 50 - 60 = -10 for the right side and 50 +
    // 60 = 110 for the left one. The radius plays no part here; rounding is left to the shading.
    void Cut(std::vector<UiVertex>& polygon) const {
        for (const int axis : {0, 1}) {
            for (const float side : {-1.0f, 1.0f})
                ClipPolygon(polygon, [&](Vector2 point) { return halfSize[axis] + side * FromCentre(point)[axis]; });
        }
    }

    Matrix4 fromMesh;
    Vector2 centre;
    Vector2 halfSize;
    float radius;
};

UiBatcher::UiBatcher() : m_geometry(sizeof(UiGpuVertex), UiGpuVertex::Layout()) {}

// Clears only what belongs to one frame. `m_drawn`, `m_sameBefore`, `m_kept` and the picture must
// outlive it, since `Draw` compares the new frame with them.
void UiBatcher::Begin(const View& view) {
    m_view = view;
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_covers = false;
    m_geometrySet = false;
}

// Looks at the polygon after cutting. Checking the corners is enough, as colours between them are
// blends of theirs. A rounded mask or a soft edge leaves partly clear pixels, whatever the colours
// are.
bool UiBatcher::IsOpaque(std::span<const UiVertex> polygon, const UiQuad& quad, bool rounded, const Color& tint) {
    if (rounded || quad.shape.softness > 0) return false;
    if (quad.texture && !quad.texture->IsOpaque()) return false;
    return std::ranges::all_of(polygon, [&](const UiVertex& vertex) { return ToPixel(vertex.color * tint).a == 255; });
}

bool UiBatcher::CoversView(std::span<const UiVertex> polygon, const Matrix4& toClipSpace) const {
    // Only the overlay: a camera's canvas may lie behind what its depth test keeps.
    if (m_view.camera) return false;
    // In clip space after the division by w, the view is the square from -1 to 1. A corner with w
    // at or below 0 has no place there, so such a polygon is taken not to cover.
    std::vector<Vector2> corners;
    corners.reserve(polygon.size());
    for (const UiVertex& vertex : polygon) {
        const glm::vec4 point = Apply(toClipSpace, vertex.position);
        if (point.w <= 0) return false;
        corners.push_back(Vector2(point) / point.w);
    }
    // Each of the view's corners must lie inside the polygon, which is convex: on the same side of every edge.
    float turn = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector2 edge = corners[(i + 1) % corners.size()] - corners[i];
        for (const Vector2& viewCorner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
            const Vector2 to = viewCorner - corners[i];
            const float side = edge.x * to.y - edge.y * to.x;
            // `side` divided by the edge's length is the distance from the edge's line. A view
            // corner within 1e-5 of it counts as on the edge, so a quad that fits the view exactly
            // still covers it despite rounding.
            if (std::abs(side) < 1e-5f * glm::length(edge)) continue;
            // The first clear side sets the direction, so polygons that run either way round are
            // accepted.
            if (turn == 0) turn = side;
            if (side * turn < 0) return false;
        }
    }
    // Still 0 when every corner lay on every edge's line, as with a polygon shrunk to a point:
    // that covers nothing.
    return turn != 0;
}

// Pixels from the viewport's own corner: -1 becomes 0 and 1 the full width or height. Needs a w
// other than 0.
Vector2 UiBatcher::ToPixels(const glm::vec4& clipSpace) const {
    return (Vector2(clipSpace) / clipSpace.w + 1.0f) * Vector2(m_view.viewport.width, m_view.viewport.height) / 2.0f;
}

// The pixels that one unit of the mesh spans at its origin, along the longer of its two axes; 0
// when the origin isn't in front of the eye. With 960 units across a viewport of 1920 pixels, a
// step is 2/960 of clip space and a clip unit is 960 pixels, which gives 2.
float UiBatcher::PixelScale(const Matrix4& toWorld) const {
    const glm::vec4 origin = m_view.viewProjection * toWorld[3];
    if (origin.w <= 0) return 0;
    const Vector2 pixelsPerClipUnit = Vector2(m_view.viewport.width, m_view.viewport.height) / (2 * origin.w);
    const auto along = [&](int axis) {
        const glm::vec4 step = m_view.viewProjection * toWorld[axis];
        // How fast x/w and y/w change along the axis: the second term takes off what the change of
        // w does in perspective, and is 0 without it.
        return glm::length((Vector2(step) - Vector2(origin) * (step.w / origin.w)) * pixelsPerClipUnit);
    };
    return std::max(along(0), along(1));
}

// Errs towards true: a rectangle refused here has no part in view, while one let through may still
// turn out to be hidden.
bool UiBatcher::CanShow(const Rect& rect, float margin, const Matrix4& toWorld, std::span<const UiClip> clips) const {
    const Vector2 low = rect.Min() - margin;
    const Vector2 high = rect.Max() + margin;
    std::array<Vector2, 4> corners{low, {low.x, high.y}, high, {high.x, low.y}};
    for (const UiClip& clip : clips) {
        if (LocalClip(clip, toWorld).OverlapOf(corners) == eOverlap::Outside) return false;
    }
    const Matrix4 toClipSpace = m_view.viewProjection * toWorld;
    // Overwrites the corners with their places in the view, so the clips, which need them in the
    // mesh's space, have to be tested first.
    for (Vector2& corner : corners) {
        const glm::vec4 point = Apply(toClipSpace, corner);
        // A corner behind the eye can't be projected, and the rest may still be in view.
        if (point.w <= 0) return true;
        corner = Vector2(point) / point.w;
    }
    return Overlap(corners, Vector2(-1), Vector2(1)) != eOverlap::Outside;
}

// Moves the whole mesh by less than a pixel so that `anchor` falls on a whole one. Only the
// translation changes, so sizes and the distances within the mesh stay as they are.
Matrix4 UiBatcher::SnappedToPixels(const Matrix4& toClipSpace, Vector2 anchor) const {
    constexpr float kUpright = 1e-4f;
    const glm::vec4& x = toClipSpace[0];
    const glm::vec4& y = toClipSpace[1];
    // Turned or tilted meshes are left alone. The limit is relative to the horizontal scale, so it
    // works alike for large and small canvases; a quarter turn makes that scale 0 and fails too.
    const bool isUpright = std::abs(x.y) + std::abs(x.w) + std::abs(y.x) + std::abs(y.w) < kUpright * std::abs(x.x);
    if (!isUpright) return toClipSpace;

    const glm::vec4 point = Apply(toClipSpace, anchor);
    // An anchor at 10.5 gives floor(10.99) = 10 and moves back by 0.5; one at 10.6 gives
    // floor(11.09) = 11 and moves on by 0.4.
    const Vector2 pixels = ToPixels(point);
    // Just under a half, so that things centred on a pixel's middle all round the same way.
    const Vector2 shift = glm::floor(pixels + 0.49f) - pixels;
    Matrix4 snapped = toClipSpace;
    // From pixels back to clip units, which are 2 across the viewport. The factor w makes up for
    // the division by w that follows.
    snapped[3] += glm::vec4(shift * 2.0f * point.w / Vector2(m_view.viewport.width, m_view.viewport.height), 0, 0);
    return snapped;
}

void UiBatcher::Add(const UiMesh& mesh, const Placement& placement) {
    const Matrix4 toClipSpace = SnappedToPixels(m_view.viewProjection * placement.toWorld, placement.anchor);
    std::vector<LocalClip> clips;
    // `mask` points into this vector, so it must not grow beyond what is reserved here.
    clips.reserve(placement.clips.size());
    const LocalClip* mask = nullptr;
    for (const UiClip& clip : placement.clips) {
        clips.emplace_back(clip, placement.toWorld);
        // A vertex has room for one rounded mask, and the last rounded clip gets it. Other rounded
        // clips cut with their straight sides in `AddQuad`.
        if (clip.radius > 0) mask = &clips.back();
    }

    std::vector<UiVertex> polygon;
    std::vector<UiQuad> pieces;
    for (const UiQuad& whole : mesh) {
        pieces.clear();
        // False means that the quad is to be drawn whole. True with no pieces means that nothing
        // of it shows, so nothing is added.
        if (!SplitIntoVisibleCells(whole, toClipSpace, placement.pixelScale, pieces)) pieces.push_back(whole);
        for (const UiQuad& quad : pieces) AddQuad(quad, clips, mask, toClipSpace, placement, polygon);
    }
}

// Replaces a picture by the parts of it that aren't clear, which saves shading empty pixels.
// Returns false, with `pieces` untouched, wherever the cut could change what is seen.
bool UiBatcher::SplitIntoVisibleCells(const UiQuad& quad, const Matrix4& toClipSpace, float pixelScale,
                                      std::vector<UiQuad>& pieces) {
    // Only a plain picture on a rectangle, whose texture coordinates run along its sides and whose colour is even: a
    // shape's border shows where the picture is clear, and a gradient would change as it is cut. Turned or seen in
    // perspective, the pieces' edges would meet where one's corner lies on another's side, which may leave a crack.
    if (!quad.texture || quad.shape.softness > 0) return false;
    if (toClipSpace[0][1] != 0 || toClipSpace[1][0] != 0 || toClipSpace[0][3] != 0 || toClipSpace[1][3] != 0)
        return false;
    const Texture::Cells& cells = quad.texture->VisibleCells();
    if (cells.shows.empty()) return false;
    Vector2 low = quad.corners[0].position, high = low;
    for (const UiVertex& corner : quad.corners) {
        low = glm::min(low, corner.position);
        high = glm::max(high, corner.position);
    }
    if (high.x <= low.x || high.y <= low.y) return false;
    // The texture coordinates at the low and the high side of each axis.
    Vector2 uvLow{}, uvHigh{};
    // Checks that each texture coordinate depends on one axis alone: every corner must lie at the
    // low or the high side, and corners at the same side must agree. `uvLow` may be the greater
    // one, when the picture is flipped. Both sides must differ, since `at` divides by the
    // difference.
    for (int axis = 0; axis < 2; ++axis) {
        bool lowSet = false, highSet = false;
        for (const UiVertex& corner : quad.corners) {
            const bool atLow = corner.position[axis] == low[axis];
            if (!atLow && corner.position[axis] != high[axis]) return false;
            float& uv = atLow ? uvLow[axis] : uvHigh[axis];
            bool& set = atLow ? lowSet : highSet;
            if (set && uv != corner.uv[axis]) return false;
            uv = corner.uv[axis];
            set = true;
        }
        if (!lowSet || !highSet || uvLow[axis] == uvHigh[axis]) return false;
    }
    for (const UiVertex& corner : quad.corners) {
        if (corner.color != quad.corners[0].color) return false;
        // Cells describe the texture once, from 0 to 1; coordinates beyond that have no cell.
        if (corner.uv.x < 0 || corner.uv.x > 1 || corner.uv.y < 0 || corner.uv.y > 1) return false;
    }
    // Far smaller than its texels, a smaller level's samples would reach beyond what a cell takes in around it.
    const Vector2 texels(quad.texture->Width(), quad.texture->Height());
    // 256 texels across 100 units at a scale of 1 give 0.39 pixels per texel, so that picture is
    // drawn whole; across 200 units they give 0.78 and it may be split.
    const Vector2 pixelsPerTexel = (high - low) * pixelScale / (glm::abs(uvHigh - uvLow) * texels);
    if (pixelsPerTexel.x < 0.5f || pixelsPerTexel.y < 0.5f) return false;

    const Vector2 uvMin = glm::min(uvLow, uvHigh), uvMax = glm::max(uvLow, uvHigh);
    const float cellU = Texture::Cells::Side / texels.x, cellV = Texture::Cells::Side / texels.y;
    const int firstColumn = std::clamp(static_cast<int>(uvMin.x / cellU), 0, cells.columns - 1);
    // Rounding up and taking one off leaves out a cell that the picture only touches: an end at
    // 3.0 cells gives column 2, one at 3.2 gives column 3.
    const int lastColumn = std::clamp(static_cast<int>(std::ceil(uvMax.x / cellU)) - 1, firstColumn, cells.columns - 1);
    const int firstRow = std::clamp(static_cast<int>(uvMin.y / cellV), 0, cells.rows - 1);
    const int lastRow = std::clamp(static_cast<int>(std::ceil(uvMax.y / cellV)) - 1, firstRow, cells.rows - 1);
    // The way back from texture coordinates to places. Neighbouring pieces compute their shared
    // side from the same coordinate, so they meet exactly.
    const auto at = [&](Vector2 uv) { return low + (uv - uvLow) / (uvHigh - uvLow) * (high - low); };
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (!cells.Shows(column, row)) continue;
            // The cells that show side by side in the row are drawn as one.
            int end = column + 1;
            while (end <= lastColumn && cells.Shows(end, row)) ++end;
            // The outer cells may reach beyond the part of the texture that the quad shows, so the
            // piece is held to that part.
            const Vector2 from = glm::max(uvMin, Vector2(column * cellU, row * cellV));
            const Vector2 to = glm::min(uvMax, Vector2(end * cellU, (row + 1) * cellV));
            UiQuad piece = quad;
            for (UiVertex& corner : piece.corners) {
                for (int axis = 0; axis < 2; ++axis) {
                    const bool atLow = corner.position[axis] == low[axis];
                    // In a flipped picture the low side holds the greater coordinate, so there the
                    // low corners take `to` instead of `from`.
                    const bool towardsMin = (uvLow[axis] < uvHigh[axis]) == atLow;
                    corner.uv[axis] = towardsMin ? from[axis] : to[axis];
                }
                // Only after both axes are done, because the loop above still compares the old
                // position with `low`.
                corner.position = at(corner.uv);
            }
            pieces.push_back(std::move(piece));
            // The loop's own step then passes `end` as well, which is either a cell that doesn't
            // show or beyond the last column.
            column = end;
        }
    }
    return true;
}

// `polygon` is only scratch space, handed in so that its memory serves all quads of a mesh.
void UiBatcher::AddQuad(const UiQuad& quad, std::span<const LocalClip> clips, const LocalClip* mask,
                        const Matrix4& toClipSpace, const Placement& placement, std::vector<UiVertex>& polygon) {
    {
        const std::array corners{quad.corners[0].position, quad.corners[1].position, quad.corners[2].position,
                                 quad.corners[3].position};
        polygon.assign(quad.corners.begin(), quad.corners.end());
        for (const LocalClip& clip : clips) {
            // The mask isn't cut here, as the shading applies it with its round corners. Quads
            // wholly inside a clip skip the cut.
            if (&clip != mask && clip.OverlapOf(corners) != eOverlap::Inside) clip.Cut(polygon);
        }
        if (polygon.size() < 3) return;

        const bool opaque = IsOpaque(polygon, quad, mask != nullptr, placement.tint);
        // Batches, indices and vertices go together, since the batches hold positions in the other
        // two. `m_covers` stays set for the rest of the frame: what comes later is drawn on top.
        if (opaque && CoversView(polygon, toClipSpace)) {
            // Nothing added before it would show.
            m_vertices.clear();
            m_indices.clear();
            m_batches.clear();
            m_covers = true;
        }
        // The area before cutting, from two opposite corners: 200 by 50 units at a scale of 2
        // count as 400 * 100 = 40,000 pixels.
        const Vector2 diagonal = (corners[2] - corners[0]) * placement.pixelScale;
        const UiFeatures features{static_cast<bool>(quad.texture), quad.shape.softness > 0, mask != nullptr};
        // Must come before `AddPolygon`: a new batch starts at the present ends of the lists.
        JoinBatch(quad, features, std::abs(diagonal.x * diagonal.y), opaque);
        AddPolygon(polygon, quad.shape, features.texture, mask, toClipSpace, placement);
    }
}

// Only the last batch is considered, because joining an earlier one would draw the quad beneath
// what was added in between.
void UiBatcher::JoinBatch(const UiQuad& quad, UiFeatures features, float pixels, bool opaque) {
    const auto accepts = [&](const Batch& batch) {
        if (features.texture && batch.features.texture && batch.texture != quad.texture) return false;
        const UiFeatures both = batch.features | features;
        // Pixels that would be shaded with a feature they don't use: the quad's if the batch has
        // more features, the batch's if the quad brings a new one. A plain quad of 60,000 pixels
        // joins a textured batch; a small glyph doesn't join a plain batch of 300,000, which would
        // all become textured.
        const float wasted = (both == features ? 0 : pixels) + (both == batch.features ? 0 : batch.pixels);
        return wasted < kPixelsWorthADraw;
    };
    if (m_batches.empty() || !accepts(m_batches.back()))
        m_batches.push_back(
            {.firstIndex = static_cast<int>(m_indices.size()), .firstVertex = static_cast<int>(m_vertices.size())});

    Batch& batch = m_batches.back();
    batch.features = batch.features | features;
    batch.pixels += pixels;
    // One quad that needs blending makes the whole batch blend.
    batch.opaque = batch.opaque && opaque;
    // A quad without a texture must not overwrite the one that others in the batch use.
    if (!features.texture) return;
    batch.texture = quad.texture;
    batch.premultiplied = quad.premultiplied;
}

void UiBatcher::AddPolygon(std::span<const UiVertex> polygon, const UiShape& shape, bool textured,
                           const LocalClip* mask, const Matrix4& toClipSpace, const Placement& placement) {
    const bool shaped = shape.softness > 0;
    // Lengths of the shape are sent in units of its softness, so that its soft edge has the same
    // width for every shape.
    const float shapeScale = shaped ? 1 / shape.softness : 0;
    // Pixels per unit of the clip: with 2 pixels per unit of the mesh, and half a clip unit per
    // unit of the mesh, it is 4.
    const float maskScale = mask ? placement.pixelScale / glm::length(Vector2(mask->fromMesh[0])) : 0;
    const Vector2 centre = shape.rect.Center();
    const Vector2 halfSize = shaped ? shape.rect.Size() / 2.0f * shapeScale : Vector2(kFarInside);

    UiGpuVertex vertex;
    vertex.borderColor = ToPixel(shape.borderColor * placement.tint);
    vertex.halfSizes = {halfSize, mask ? mask->halfSize * maskScale : Vector2(kFarInside)};
    vertex.parameters = {std::min({shape.radius * shapeScale, halfSize.x, halfSize.y}),
                         mask ? mask->radius * maskScale : 0,
                         shape.borderWidth > 0 ? shape.borderWidth * shapeScale : -kFarInside, shape.inverted ? -1 : 1};

    const auto first = static_cast<std::uint32_t>(m_vertices.size());
    for (const UiVertex& corner : polygon) {
        vertex.position = Apply(toClipSpace, corner.position);
        vertex.color = ToPixel(corner.color * placement.tint);
        // Marks a quad without a texture, which may share a batch with textured ones.
        vertex.uv = textured ? corner.uv : UiGpuVertex::kUntextured;
        vertex.points = {(corner.position - centre) * shapeScale,
                         mask ? mask->FromCentre(corner.position) * maskScale : Vector2(0)};
        m_vertices.push_back(vertex);
    }
    // A fan from the first corner, which suits convex polygons: five corners give 0-1-2, 0-2-3 and
    // 0-3-4. Indices count from the start of the frame's vertices, not the batch's.
    for (std::uint32_t last = first + 2; last < m_vertices.size(); ++last)
        m_indices.insert(m_indices.end(), {first, last - 1, last});
}

void UiBatcher::Draw(bool depthTest) {
    if (m_batches.empty()) return;
    if (!CanKeepPicture()) {
        Forget();
        return DrawBatches(0, m_batches.size(), depthTest);
    }
    // If the last of 10 batches changes in each frame, this is 9. Once all of `m_sameBefore` holds
    // 9 too, the first 9 are drawn and taken as a picture, and later frames put it back and draw
    // only the tenth.
    const std::size_t same = BatchesAsBefore();
    // Taking a picture waits for the driver to draw all that came before it, and its first copies make programs of
    // their own: it pays only for what stays for a while.
    std::size_t stable = same;
    for (const std::size_t before : m_sameBefore) stable = std::min(stable, before);
    // Drops the oldest count and puts this frame's first. After `Forget` the counts are 0, so no
    // picture is taken until all of them have been replaced.
    std::ranges::rotate(m_sameBefore, m_sameBefore.end() - 1);
    m_sameBefore.front() = same;
    // A picture that includes a changed batch, or was taken for another viewport, can't be used.
    if (m_kept > same || !m_picture.Holds(m_view.viewport)) m_kept = 0;
    // Must follow the comparison, which needs the old copies. When all is the same, the copying is
    // spared.
    if (same < m_batches.size() || m_batches.size() != m_drawn.batches.size()) Remember();
    std::size_t first = 0;
    if (stable > m_kept) {
        // Taken from what is drawn for the view, so that the picture is that to the last bit.
        DrawBatches(0, stable, depthTest);
        m_picture.Take(m_view.viewport);
        m_kept = first = stable;
    } else if (m_kept > 0) {
        m_picture.PutBack();
        first = m_kept;
    }
    DrawBatches(first, m_batches.size(), depthTest);
}

void UiBatcher::Forget() {
    m_drawn = {};
    m_sameBefore = {};
    m_kept = 0;
    m_picture.Release();
}

bool UiBatcher::CanKeepPicture() const {
    // What covers the view is opaque, so the picture holds all that shows of what it was drawn from, whatever lay
    // under it.
    if (!m_covers || m_view.camera || !Gpu::KeptPicture::CanKeepBound()) return false;
    // One batch with a `RenderTexture`, wherever it stands, rules out the picture for the whole
    // frame.
    return std::ranges::none_of(m_batches, [](const Batch& batch) {
        return batch.texture && dynamic_cast<const RenderTexture*>(batch.texture.Get());
    });
}

// Counts the leading batches that would draw just what they drew before. It stops at the first
// difference, because later batches lie on top of it.
std::size_t UiBatcher::BatchesAsBefore() const {
    const RenderSettings& settings = RenderSettings::Get();
    // These settings affect how textures are sampled, so a change leaves no batch the same even
    // where the lists are equal.
    if (m_view.viewport != m_drawn.viewport || settings.textureMipmapLimit != m_drawn.mipmapLimit ||
        settings.anisotropicFiltering != m_drawn.anisotropicFiltering)
        return 0;
    // A batch ends where the next begins, and the last one at the end of the list.
    const auto end = [](const auto& batches, std::size_t i, auto member, std::size_t size) {
        return i + 1 < batches.size() ? static_cast<std::size_t>(batches[i + 1].*member) : size;
    };
    const auto sameRange = [](const auto& now, const auto& before, std::size_t first, std::size_t nowEnd,
                              std::size_t beforeEnd) {
        // One `first` serves both lists, so the caller compares the batches' starts beforehand.
        // The lengths are compared first, which keeps `memcmp` within both.
        return nowEnd == beforeEnd &&
               std::memcmp(now.data() + first, before.data() + first, (nowEnd - first) * sizeof(now[0])) == 0;
    };
    const std::size_t count = std::min(m_batches.size(), m_drawn.batches.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Batch& batch = m_batches[i];
        const Batch& before = m_drawn.batches[i];
        // The version catches a texture whose contents changed while the object stayed the same.
        if (batch.texture != before.texture || batch.premultiplied != before.premultiplied ||
            batch.features != before.features || batch.opaque != before.opaque ||
            batch.firstIndex != before.firstIndex || batch.firstVertex != before.firstVertex ||
            (batch.texture && batch.texture->Version() != m_drawn.textureVersions[i]))
            return i;
        if (!sameRange(m_indices, m_drawn.indices, batch.firstIndex,
                       end(m_batches, i, &Batch::firstIndex, m_indices.size()),
                       end(m_drawn.batches, i, &Batch::firstIndex, m_drawn.indices.size())) ||
            !sameRange(m_vertices, m_drawn.vertices, batch.firstVertex,
                       end(m_batches, i, &Batch::firstVertex, m_vertices.size()),
                       end(m_drawn.batches, i, &Batch::firstVertex, m_drawn.vertices.size())))
            return i;
    }
    return count;
}

// Copies rather than moves, since `DrawBatches` still needs the lists in this frame.
// `textureVersions` gets one entry per batch, 0 without a texture, to keep the indices in step.
void UiBatcher::Remember() {
    const RenderSettings& settings = RenderSettings::Get();
    m_drawn.vertices = m_vertices;
    m_drawn.indices = m_indices;
    m_drawn.batches = m_batches;
    m_drawn.textureVersions.clear();
    for (const Batch& batch : m_batches)
        m_drawn.textureVersions.push_back(batch.texture ? batch.texture->Version() : 0);
    m_drawn.viewport = m_view.viewport;
    m_drawn.mipmapLimit = settings.textureMipmapLimit;
    m_drawn.anisotropicFiltering = settings.anisotropicFiltering;
}

void UiBatcher::DrawBatches(std::size_t first, std::size_t end, bool depthTest) {
    if (first >= end) return;
    // `Draw` may call this twice in a frame; the whole frame's geometry is sent the first time,
    // whichever batches are asked for.
    if (!m_geometrySet) m_geometry.Set(m_vertices, m_indices);
    m_geometrySet = true;
    for (std::size_t i = first; i < end; ++i) {
        const Batch& batch = m_batches[i];
        // Blending a wholly opaque colour over what is there gives that colour, and the driver need not read it.
        Gpu::SetState(
            {.blend = batch.opaque ? Gpu::eBlend::Opaque : Gpu::eBlend::Premultiplied, .depthTest = depthTest});
        Gpu::Program& program = UiProgram(batch.features);
        // A batch whose program can't be used is left out, and the others are still drawn.
        if (!program.Use()) continue;
        if (batch.features.texture) {
            program.SetTexture("u_texture", 0, batch.texture.Get());
            program.Set("u_premultiplied", batch.premultiplied ? 1.0f : 0.0f);
        }
        const int last = i + 1 < m_batches.size() ? m_batches[i + 1].firstIndex : static_cast<int>(m_indices.size());
        m_geometry.Draw(batch.firstIndex, last - batch.firstIndex);
    }
}

}  // namespace Engine
