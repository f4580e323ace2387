#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Gpu.h"

namespace Engine::Gpu {

/// One input of a vertex shader. The n-th attribute of a layout feeds `layout(location = n)`.
struct Attribute {
    enum class eType { Float, NormalizedByte, Byte };

    eType type = eType::Float;
    int components = 0;
    std::size_t offset = 0;
};

/// Interleaved vertices and the triangles over them, uploaded at the first draw after a change.
class Geometry {
public:
    Geometry(std::size_t vertexSize, std::vector<Attribute> layout);

    template <class Vertex>
    void Set(const std::vector<Vertex>& vertices, std::span<const std::uint32_t> indices) {
        SetBytes(std::as_bytes(std::span(vertices)), indices);
    }

    /// One draw call, with the program in use and the current state.
    void Draw(int firstIndex, int indexCount);
    void Draw() { Draw(0, static_cast<int>(m_indices.size())); }

private:
    void SetBytes(std::span<const std::byte> vertices, std::span<const std::uint32_t> indices);
    void CreateBuffers();
    void Upload();

    std::size_t m_vertexSize;
    std::vector<Attribute> m_layout;
    std::vector<std::byte> m_vertices;
    std::vector<std::uint32_t> m_indices;
    bool m_changed = true;
    Name m_array;
    Name m_vertexBuffer;
    Name m_indexBuffer;
};

}  // namespace Engine::Gpu
