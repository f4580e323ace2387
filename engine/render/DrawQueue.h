#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Gpu.h"

namespace Engine {

class Camera;

/// What is being drawn: one camera's picture, or the overlay that follows all cameras.
struct View {
    /// Null for the overlay, whose matrices take screen pixels from the bottom left.
    Camera* camera = nullptr;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    Gpu::PixelRect viewport;
    std::uint32_t cullingMask = ~0u;

    bool Shows(int layer) const { return (cullingMask >> layer & 1u) != 0; }
    float DepthOf(const glm::vec3& point) const { return glm::dot(point - position, forward); }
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

    /// Each draw sets its own program and state, and starts without a scissor.
    void Add(const Order& order, std::function<void()> draw);
    void Run();

private:
    struct Entry {
        Order order;
        std::function<void()> draw;
    };

    std::vector<Entry> m_entries;
};

}  // namespace Engine
