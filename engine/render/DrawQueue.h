#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Gpu.h"
#include "engine/render/LayerMask.h"

namespace Engine {

class Camera;

/// The light in a view. The default stands in where there is no Light.
struct Lighting {
    Vector3 toSun{-0.36f, 0.8f, -0.48f};
    Vector3 sun{0.62f, 0.6f, 0.55f};
    Vector3 sky{0.52f, 0.55f, 0.64f};     ///< Falls on what faces up.
    Vector3 ground{0.32f, 0.34f, 0.38f};  ///< Falls on what faces down.
    Vector3 rim{0.22f, 0.3f, 0.42f};
};

/// What is being drawn: one camera's picture, or the overlay that follows all cameras.
struct View {
    /// Null for the overlay, whose matrices take screen pixels from the bottom left.
    Camera* camera = nullptr;
    Matrix4 viewProjection{1.0f};
    Vector3 position{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Gpu::PixelRect viewport;
    LayerMask cullingMask = AllLayers;
    Lighting lighting;

    bool Shows(int layer) const { return HasLayer(cullingMask, layer); }
    /// False only for a box that lies wholly out of sight.
    bool Sees(const Bounds& bounds) const;
    float DepthOf(const Vector3& point) const { return glm::dot(point - position, forward); }
};

/// The usual values of a material's queue. Lower queues are drawn first.
namespace RenderQueue {
constexpr int Opaque = 2000;
constexpr int Sky = 2500;  ///< The last queue that counts as opaque.
constexpr int Transparent = 3000;
}  // namespace RenderQueue

/// The draws of one view. Opaque ones run first, by queue and then near to far; the others by
/// sorting order, then queue, then far to near. Ties keep the order in which they were added.
class DrawQueue {
public:
    struct Order {
        int queue = RenderQueue::Transparent;
        int sortingOrder = 0;
        float depth = 0.0f;
    };

    /// Each draw sets its own program and state, and starts without a scissor. One that `covers` fills the whole view
    /// with opaque pixels, and the draws that would run before it are left out.
    void Add(const Order& order, std::function<void()> draw, bool covers = false);
    /// Whether a draw added since the last Run covers the whole view.
    bool IsCovered() const { return m_covered; }
    void Run();

private:
    struct Entry {
        Order order;
        std::function<void()> draw;
        bool covers = false;
    };

    std::vector<Entry> m_entries;
    bool m_covered = false;
};

}  // namespace Engine
