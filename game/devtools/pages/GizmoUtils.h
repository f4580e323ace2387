#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"

namespace KW::Shared {

/// Outlines and labels for the developers' views of a scene, drawn over it by the debug overlay. Outside an overlay
/// pass they draw nothing.
namespace GizmoUtils {

/// The corners of an oval of twelve straight sides on the horizontal plane through `pos`, the first repeated last.
std::array<Engine::Vector3, 13> OvalCorners(Engine::Vector3 pos, float width, float height);

void DrawCircle(Engine::Vector3 pos, float radius, Engine::Color color);
void DrawOval(Engine::Vector3 pos, float width, float height, Engine::Color color);
/// A label at a point of the world has no place in these views, and is not drawn.
void DrawDropShadowLabel(Engine::Vector3 worldPos, const std::string& label);
void DrawDropShadowLabel(Engine::Vector3 worldPos, const std::string& label, Engine::Vector2 screenOffset,
                         Engine::Color color);
/// Black at the rectangle, then in `color` a unit down and to the right. The rectangle is in the overlay's units.
void DrawDropShadowLabel(const Engine::Rect& screenRect, const std::string& label, Engine::Color color);
void DrawDropShadowLabel(const Engine::Rect& screenRect, const std::string& label);

}  // namespace GizmoUtils
}  // namespace KW::Shared
