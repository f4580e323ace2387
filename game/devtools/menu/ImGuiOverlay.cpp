/*
 * Wraps one Dear ImGui context. RunFrame passes the screen size, time and input in, lets the
 * caller build the windows, and copies the result into one geometry and a list of batches. The
 * engine calls Collect, which queues Draw to replay those batches, so drawing needs nothing of
 * ImGui's own data. ImGui works in units from the top left, and the scale converts them to the
 * engine's pixels from the bottom left.
 */
#include "game/devtools/menu/ImGuiOverlay.h"

#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace KW::Shared {

using namespace Engine;

namespace {

constexpr float FontSize = 13;
constexpr float ShortestFrame = 1e-4f;

// Maps units to clip space and turns the vertical axis over: with a size of 400 by 200, the point
// (100, 50) lands at (-0.5, 0.5).
constexpr const char* VertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 color;
uniform vec2 size;
out vec2 uv;
out vec4 tint;
void main() {
    uv = texCoord;
    tint = color;
    gl_Position = vec4((position / size * 2.0 - 1.0) * vec2(1.0, -1.0), 0.0, 1.0);
})";

// Filled shapes sample a white spot of the font's atlas, so one shader and one texture serve both
// shapes and text.
constexpr const char* FragmentShader = R"(
uniform sampler2D font;
in vec2 uv;
in vec4 tint;
out vec4 result;
void main() { result = tint * texture(font, uv); })";

// The only keys ImGui hears of besides Control and Shift; they serve moving and editing in text
// fields, with A for select all.
constexpr std::pair<ImGuiKey, eKey> Keys[] = {
    {ImGuiKey_Tab, eKey::Tab},
    {ImGuiKey_LeftArrow, eKey::Left},
    {ImGuiKey_RightArrow, eKey::Right},
    {ImGuiKey_UpArrow, eKey::Up},
    {ImGuiKey_DownArrow, eKey::Down},
    {ImGuiKey_Home, eKey::Home},
    {ImGuiKey_End, eKey::End},
    {ImGuiKey_Delete, eKey::Delete},
    {ImGuiKey_Backspace, eKey::Backspace},
    {ImGuiKey_Enter, eKey::Return},
    {ImGuiKey_A, eKey::A},
};

Ref<Texture> BuildFont(ImGuiIO& io, float scale) {
    ImFontConfig font;
    font.SizePixels = FontSize * scale;
    io.Fonts->AddFontDefault(&font);
    // Undoes the enlargement in layout: at scale 2 the glyphs are baked at 26 pixels and still
    // measure 13 units.
    io.FontGlobalScale = 1 / scale;

    unsigned char* pixels = nullptr;
    int width = 0, height = 0, bytesPerPixel = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height, &bytesPerPixel);
    return Texture::FromRawData(width, height, eTextureFormat::RGBA32, false,
                                {pixels, pixels + width * height * bytesPerPixel});
}

void FeedInput(ImGuiIO& io, float scale) {
    const Vector2 pointer = Input::PointerPosition();
    io.MousePos = {pointer.x / scale, (Screen::Size().y - pointer.y) / scale};
    io.MouseDown[0] = Input::IsPrimaryHeld();
    io.MouseWheel = Input::Wheel().y;
    io.KeyCtrl = Input::IsKeyHeld(eKey::Control);
    io.KeyShift = Input::IsKeyHeld(eKey::Shift);
    for (const auto& [guiKey, key] : Keys) {
        // KeysDown is indexed by the engine's own key codes, so these must fit within that array.
        io.KeyMap[guiKey] = static_cast<int>(key);
        // A key pressed and let go within one frame is no longer held, but still counts as down
        // for this pass.
        io.KeysDown[io.KeyMap[guiKey]] = Input::IsKeyHeld(key) || Input::WasKeyPressed(key);
    }
    // Typed characters arrive apart from the keys above, which insert no text.
    for (const KeyStroke& stroke : Input::KeyStrokes()) io.AddInputCharactersUTF8(stroke.text.c_str());
}

// The clip holds left, top, right and bottom. At scale 2 on a screen 600 high, (10, 20, 110, 70)
// becomes x 20, y 600 - 140 = 460, width 200 and height 100. An inverted clip gives a size of 0
// rather than a negative one.
Gpu::PixelRect PixelsOf(const ImVec4& clip, float scale) {
    return {RoundToInt(clip.x * scale), Screen::Height() - RoundToInt(clip.w * scale),
            std::max(RoundToInt((clip.z - clip.x) * scale), 0), std::max(RoundToInt((clip.w - clip.y) * scale), 0)};
}

}  // namespace

ImGuiOverlay::ImGuiOverlay(int sortingOrder, float scale)
    : m_sortingOrder(sortingOrder),
      m_context(ImGui::CreateContext()),
      m_program("ImGui", VertexShader, FragmentShader),
      m_geometry(sizeof(ImDrawVert), {{Gpu::Attribute::eType::Float, 2, offsetof(ImDrawVert, pos)},
                                      {Gpu::Attribute::eType::Float, 2, offsetof(ImDrawVert, uv)},
                                      {Gpu::Attribute::eType::NormalizedByte, 4, offsetof(ImDrawVert, col)}}) {
    // CreateContext makes the new context current only if there was none.
    ImGui::SetCurrentContext(m_context);
    // Keeps ImGui from saving window positions to a file.
    ImGui::GetIO().IniFilename = nullptr;
    m_font = BuildFont(ImGui::GetIO(), scale);
}

ImGuiOverlay::~ImGuiOverlay() { ImGui::DestroyContext(m_context); }

void ImGuiOverlay::OnCreated() { Graphics::Collecting().Add(this, &ImGuiOverlay::Collect); }

void ImGuiOverlay::RunFrame(float scale, FunctionRef<void()> build) {
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    m_size = Screen::Size() / scale;
    io.DisplaySize = {m_size.x, m_size.y};
    // ImGui asserts that the step is above zero, and a frame's measured time may be zero.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), ShortestFrame);
    FeedInput(io, scale);

    ImGui::NewFrame();
    build();
    ImGui::Render();
    // ImGui's draw data holds only until its next NewFrame, so it is copied out now.
    TakeDrawData(scale);
}

void ImGuiOverlay::TakeDrawData(float scale) {
    std::vector<ImDrawVert> vertices;
    std::vector<std::uint32_t> indices;
    m_batches.clear();
    const ImDrawData& data = *ImGui::GetDrawData();
    for (const ImDrawList* list : std::span(data.CmdLists, data.CmdListsCount)) {
        for (const ImDrawCmd& command : list->CmdBuffer) {
            // Must precede appending this list's indices, as their count so far is where the list
            // begins: after 150 indices, an offset of 6 becomes 156.
            m_batches.push_back({PixelsOf(command.ClipRect, scale),
                                 static_cast<int>(indices.size() + command.IdxOffset),
                                 static_cast<int>(command.ElemCount)});
        }
        // Each list numbers its vertices from 0, so its indices shift by the vertices already
        // gathered, and the list's own vertices go in afterwards. The wider type leaves room for
        // the sum, as ImGui's indices are 16 bits by default.
        for (const ImDrawIdx index : list->IdxBuffer)
            indices.push_back(static_cast<std::uint32_t>(vertices.size() + index));
        vertices.insert(vertices.end(), list->VtxBuffer.begin(), list->VtxBuffer.end());
    }
    m_geometry.Set(vertices, indices);
}

void ImGuiOverlay::Collect(const View& view, DrawQueue& queue) {
    // Only the view without a camera gets the overlay, once, at its place in the sorting order.
    if (!view.camera && !m_batches.empty()) queue.Add({.sortingOrder = m_sortingOrder}, [this] { Draw(); });
}

void ImGuiOverlay::Draw() {
    if (!m_program.Use()) return;
    Gpu::SetState({.blend = Gpu::eBlend::Alpha});
    m_program.Set("size", m_size);
    m_program.SetTexture("font", 0, m_font.Get());
    // Keeps ImGui's order, since later batches lie over earlier ones, and sets each one's clip
    // before drawing it.
    for (const Batch& batch : m_batches) {
        Gpu::SetScissor(batch.clip);
        m_geometry.Draw(batch.firstIndex, batch.indexCount);
    }
}

}  // namespace KW::Shared
