/*
 * Projects flat outlines from the world on to ImGui's foreground list, and writes shadowed labels
 * there. A circle is an oval with equal radii; its corners are worked out in world space, then
 * each side is projected through the main camera and drawn as a line. The canvas is asked for on
 * each call and nothing is kept between calls, so a shape has to be drawn again in each frame that
 * should show it.
 */
#include "game/devtools/pages/GizmoUtils.h"

#include <imgui.h>

#include <numbers>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace KW::Shared::GizmoUtils {
namespace {

using Engine::Color;
using Engine::Vector3;

// OvalCorners is declared with 13 corners, which is this number plus the repeated one, so the two
// must change together.
constexpr int kSides = 12;

ImU32 ToImGui(Color color) { return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a}); }

/// The list that is drawn over everything in this pass of the overlay, or null outside one.
ImDrawList* Canvas() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    // A frame count of zero means that ImGui has not begun its first frame. The height is checked
    // because OnOverlay divides by it.
    if (!context || ImGui::GetFrameCount() == 0 || ImGui::GetIO().DisplaySize.y <= 0) return nullptr;
    return ImGui::GetForegroundDrawList();
}

/// From the main camera to the overlay's units, from the top left; none behind the camera.
std::optional<ImVec2> OnOverlay(const Engine::Handle<Engine::Camera>& camera, Vector3 world) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0) return std::nullopt;
    // Screen points count up from the bottom in pixels, the overlay down from the top in its own
    // units. With a screen 1080 high and an overlay 540 high the scale is 2, and the point (400,
    // 880) lands at (200, 100).
    const float scale = Engine::Screen::Size().y / ImGui::GetIO().DisplaySize.y;
    return ImVec2(screen.x / scale, (Engine::Screen::Size().y - screen.y) / scale);
}

void DrawOutline(const std::array<Vector3, kSides + 1>& corners, Color color) {
    ImDrawList* canvas = Canvas();
    const auto camera = Engine::Camera::Main();
    if (!canvas || !camera) return;
    for (int k = 0; k < kSides; ++k) {
        const auto from = OnOverlay(camera, corners[k]);
        const auto to = OnOverlay(camera, corners[k + 1]);
        // A side with one end behind the camera is dropped whole, not clipped, so an outline close
        // to the camera can show gaps.
        if (from && to) canvas->AddLine(*from, *to, ToImGui(color));
    }
}

}  // namespace

// Width and height are reaches from the centre, not full extents: a width of 2 spans from pos.x -
// 2 to pos.x + 2. Corners lie 30 degrees apart, starting on the x axis, and corner 3 is at pos.z +
// height.
std::array<Vector3, 13> OvalCorners(Vector3 pos, float width, float height) {
    std::array<Vector3, kSides + 1> corners;
    for (int k = 0; k <= kSides; ++k) {
        const double angle = 2 * std::numbers::pi * k / kSides;
        corners[k] = {pos.x + width * static_cast<float>(std::cos(angle)), pos.y,
                      pos.z + height * static_cast<float>(std::sin(angle))};
    }
    return corners;
}

void DrawCircle(Vector3 pos, float radius, Color color) { DrawOutline(OvalCorners(pos, radius, radius), color); }

void DrawOval(Vector3 pos, float width, float height, Color color) {
    DrawOutline(OvalCorners(pos, width, height), color);
}

void DrawDropShadowLabel(Vector3, const std::string&) {}

void DrawDropShadowLabel(Vector3, const std::string&, Engine::Vector2, Color) {}

void DrawDropShadowLabel(const Engine::Rect& screenRect, const std::string& label, Color color) {
    ImDrawList* canvas = Canvas();
    if (!canvas) return;
    // The black copy goes first, so the coloured one lies over it.
    canvas->AddText({screenRect.x, screenRect.y}, ToImGui(Color::Black()), label.c_str());
    canvas->AddText({screenRect.x + 1, screenRect.y + 1}, ToImGui(color), label.c_str());
}

void DrawDropShadowLabel(const Engine::Rect& screenRect, const std::string& label) {
    DrawDropShadowLabel(screenRect, label, Color::White());
}

}  // namespace KW::Shared::GizmoUtils
