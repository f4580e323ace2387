#pragma once

#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Handle.h"
#include "engine/render/Geometry.h"
#include "engine/render/Program.h"

struct ImGuiContext;

namespace Engine {
class DrawQueue;
class Texture;
struct View;
}  // namespace Engine

namespace KW::Shared {

/// Runs Dear ImGui on the engine's input, and draws it among the overlay canvases. It works headless too.
class ImGuiOverlay final : public Engine::Object {
public:
    /// The font is sharp at `scale` pixels to a unit.
    ImGuiOverlay(int sortingOrder, float scale);
    ~ImGuiOverlay() override;

    /// `build` makes the frame's windows, which are drawn until the next call.
    void RunFrame(float scale, Engine::FunctionRef<void()> build);

private:
    struct Batch {
        Engine::Gpu::PixelRect clip;
        int firstIndex = 0;
        int indexCount = 0;
    };

    void OnCreated() override;
    void TakeDrawData(float scale);
    void Collect(const Engine::View& view, Engine::DrawQueue& queue);
    void Draw();

    int m_sortingOrder;
    ImGuiContext* m_context;
    Engine::Ref<Engine::Texture> m_font;
    Engine::Gpu::Program m_program;
    Engine::Gpu::Geometry m_geometry;
    std::vector<Batch> m_batches;
    glm::vec2 m_size{1};  ///< In units.
};

}  // namespace KW::Shared
