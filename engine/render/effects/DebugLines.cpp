/*
 * Keeps a list of timed lines and turns them into camera-facing strips whenever the main camera's
 * view is collected. The free functions pass everything to one global LineSet, which drops expired
 * lines before it adds, counts or collects. For each view it builds up to two meshes, one for
 * lines that test depth and one for lines that do not, and queues their draws.
 */
#include "engine/render/effects/DebugLines.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine::DebugLines {
namespace {

constexpr float kWidthInPixels = 3;
/// After everything else, so that a line over the scene is not covered by what is drawn later.
constexpr int kQueue = RenderQueue::Transparent + 1000;

class LineSet : public Object {
public:
    LineSet() { Graphics::Collecting().Add(this, &LineSet::Collect); }

    void Add(const Line& line) {
        // Expiring here too keeps the list from growing when no view is ever collected.
        Expire();
        m_lines.push_back(line);
    }
    std::size_t Count() {
        Expire();
        return m_lines.size();
    }
    void Clear() { m_lines.clear(); }

private:
    void Expire() {
        const float now = Time::Now();
        const int frame = Time::FrameCount();
        // A line added with no duration has until equal to now, and only its frame number keeps it
        // for the rest of that frame. In the next frame it goes even if game time stands still.
        std::erase_if(m_lines, [&](const Line& line) { return line.frame != frame && now >= line.until; });
    }

    void Collect(const View& view, DrawQueue& queue) {
        Expire();
        // The height is a divisor in Strips, so an empty viewport must stop here.
        if (m_lines.empty() || !view.camera || view.camera != Camera::Main().Get() || view.viewport.height <= 0) return;
        for (const bool depthTest : {true, false}) {
            MeshData data = Strips(view, depthTest);
            if (data.indices.empty()) continue;
            // The draws run after this loop, so each group needs a mesh of its own; a shared one
            // would be refilled before the first draw. Slots are made on first use, so the
            // material is not asked for until there is a line to draw.
            Slot& slot = depthTest ? m_tested : m_over;
            if (!slot.mesh) slot = MakeSlot(depthTest);
            slot.mesh->SetData(std::move(data));
            // The mesh and material are held by reference count, but the view by plain reference,
            // so it must outlive the queued draw.
            queue.Add({kQueue, 0, 0}, [&view, material = slot.material, mesh = slot.mesh] {
                if (material->Use(view, {})) mesh->Draw();
            });
        }
    }

    /// Each line as a strip of a few pixels facing the camera, its edges softened by the line shader.
    MeshData Strips(const View& view, bool depthTest) const {
        MeshData data;
        for (const Line& line : m_lines) {
            if (line.depthTest != depthTest) continue;
            const Vector3 along = line.end - line.start;
            // A line this short has no usable direction to build a strip from.
            if (Length(along) < 1e-5f) continue;
            const Pixel color = ToPixel(line.color);
            const auto edge = [&](Vector3 at) {
                // An end at or behind the camera would give no width or a negative one, so depth
                // stops at the near plane.
                const float depth = std::max(view.DepthOf(at), view.camera->nearClipPlane);
                const float perPixel = view.camera->VisibleHeightAt(depth) / static_cast<float>(view.viewport.height);
                // The cross product is at right angles to both the line and the way to the camera,
                // so the strip faces the viewer. If 10 units fill 1000 pixels at this depth, a
                // pixel is 0.01 and each side moves out by 0.015.
                return Normalized(glm::cross(along, view.position - at)) * (perPixel * kWidthInPixels / 2);
            };
            const Vector3 atStart = edge(line.start);
            const Vector3 atEnd = edge(line.end);
            const auto first = static_cast<std::uint32_t>(data.vertices.size());
            data.vertices.push_back({line.start - atStart, Axis::Up, {0, 0}, color});
            data.vertices.push_back({line.start + atStart, Axis::Up, {0, 1}, color});
            data.vertices.push_back({line.end - atEnd, Axis::Up, {1, 0}, color});
            data.vertices.push_back({line.end + atEnd, Axis::Up, {1, 1}, color});
            // Two triangles share the diagonal from the first start corner to the last end corner.
            data.indices.insert(data.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
        }
        return data;
    }

    struct Slot {
        Ref<Mesh> mesh;
        Ref<Material> material;
    };

    static Slot MakeSlot(bool depthTest) {
        // A copy, so that the depth settings below do not alter the shared asset.
        Ref<Material> material = Make<Material>(*Assets::Require<Material>("Materials/Line"));
        material->depthTest = depthTest;
        material->depthWrite = false;
        return {Make<Mesh>(), std::move(material)};
    }

    std::vector<Line> m_lines;
    Slot m_tested;
    Slot m_over;
};

Global<LineSet> g_lines;

}  // namespace

void Add(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    // A negative duration counts as zero.
    g_lines->Add({start, end, color, Time::Now() + std::max(duration, 0.0f), Time::FrameCount(), depthTest});
}

std::size_t Count() { return g_lines->Count(); }

void Clear() { g_lines->Clear(); }

}  // namespace Engine::DebugLines
