/*
 * Keeps vertices and indices in memory and copies them into GL buffers only when a draw finds them
 * changed or the buffers gone. Setting data makes no GL call, so it can come before there is a
 * context. Draw then creates, binds, uploads and draws, in that order.
 */
#include "engine/render/Geometry.h"

#include <utility>

#include "engine/render/Gl.h"

namespace Engine::Gpu {
namespace {

/// GL takes an offset into the bound buffer in place of a pointer.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

template <class T>
void Fill(GLenum target, const Name& buffer, const std::vector<T>& items) {
    glBindBuffer(target, *buffer);
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_DYNAMIC_DRAW);
}

}  // namespace

Geometry::Geometry(std::size_t vertexSize, std::vector<Attribute> layout)
    : m_vertexSize(vertexSize), m_layout(std::move(layout)) {}

void Geometry::SetBytes(std::span<const std::byte> vertices, std::span<const std::uint32_t> indices) {
    m_vertices.assign(vertices.begin(), vertices.end());
    m_indices.assign(indices.begin(), indices.end());
    m_changed = true;
}

void Geometry::Draw(int firstIndex, int indexCount) {
    if (indexCount <= 0) return;
    // The name is false before the first draw and once its context has ended. The copies in memory
    // are enough to rebuild the buffers.
    if (!m_array) CreateBuffers();
    glBindVertexArray(*m_array);
    // Must follow the binding above: the vertex array records which index buffer Upload binds.
    if (m_changed) Upload();

    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, BufferOffset(firstIndex * sizeof(std::uint32_t)));
    ++Stats().drawCalls;
    Stats().triangles += indexCount / 3;
}

void Geometry::CreateBuffers() {
    m_array = Name(Name::eKind::VertexArray);
    m_vertexBuffer = Name(Name::eKind::Buffer);
    m_indexBuffer = Name(Name::eKind::Buffer);
    // New buffers are empty, so the data has to go up again even if it has not changed.
    m_changed = true;

    glBindVertexArray(*m_array);
    glBindBuffer(GL_ARRAY_BUFFER, *m_vertexBuffer);
    for (GLuint location = 0; location < m_layout.size(); ++location) {
        const auto [type, components, offset] = m_layout[location];
        glEnableVertexAttribArray(location);
        // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so it is bound first. A
        // byte of 255 reaches the shader as 1.0 if normalized, and as 255.0 if not.
        glVertexAttribPointer(location, components, type == Attribute::eType::Float ? GL_FLOAT : GL_UNSIGNED_BYTE,
                              type == Attribute::eType::NormalizedByte, static_cast<GLsizei>(m_vertexSize),
                              BufferOffset(offset));
    }
}

void Geometry::Upload() {
    Fill(GL_ARRAY_BUFFER, m_vertexBuffer, m_vertices);
    Fill(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer, m_indices);
    m_changed = false;
    ++Stats().bufferUploads;
}

}  // namespace Engine::Gpu
