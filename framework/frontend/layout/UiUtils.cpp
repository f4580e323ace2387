/*
 * Small helpers around layout, screen geometry and localised text. The geometry ones go through
 * world space from a rectangle's own space to another's or to pixels, and the text ones pick the
 * newest version of a key before they look it up.
 */
#include "framework/frontend/layout/UiUtils.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/presentation/localisation/Localization.h"

namespace KW::Frontend::UiUtils {

using namespace Engine;

void ForceRebuildLayoutImmediate(const Handle<RectTransform>& target) {
    if (target) LayoutRebuilder::ForceRebuildImmediate(*target);
}

void ManualProcessContentSizeFitter(ContentSizeFitter& fitter) {
    fitter.SetLayoutVertical();
    fitter.SetLayoutHorizontal();
}

std::vector<Handle<RectTransform>> ActiveChildren(const Transform& parent) {
    std::vector<Handle<RectTransform>> active;
    for (const Handle<Transform>& child : parent.Children()) {
        if (child.Is<RectTransform>() && child->GetSceneObject()->ActiveSelf())
            active.push_back(child.As<RectTransform>());
    }
    return active;
}

Rect RectInSpaceOf(const RectTransform& rect, const RectTransform& space) {
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    // A negative scale between the spaces can swap the two corners, so the smaller and larger of
    // each coordinate are sorted out below.
    const Vector2 first = space.InverseTransformPoint(corners[0]);
    const Vector2 second = space.InverseTransformPoint(corners[2]);
    return Rect::FromCorners(glm::min(first, second), glm::max(first, second));
}

std::vector<Rect> TextLinesOnScreen(const Text& text, const Handle<Camera>& camera) {
    const RectTransform& own = text.GetRectTransform();
    const Rect rect = own.GetRect();
    const auto onScreen = [&](Vector2 local) -> Vector2 {
        const Vector3 world = own.TransformPoint({local, 0});
        return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
    };
    std::vector<Rect> lines;
    for (const TextLayout::Line& line : text.Layout().Lines()) {
        // Lines without width are left out, so an index in the result need not be the line's
        // number.
        if (line.width <= 0) continue;
        // Line tops are counted down from the rectangle's upper edge, while y rises. With that
        // edge at 50, a top of 10 and a height of 20, the line runs from y 20 to 40.
        const Vector2 low(rect.x + line.left, rect.Max().y - line.top - line.height);
        const Vector2 first = onScreen(low);
        const Vector2 second = onScreen(low + Vector2(line.width, line.height));
        lines.push_back(Rect::FromCorners(glm::min(first, second), glm::max(first, second)));
    }
    return lines;
}

Vector3 GetUIElementWorldPosition(const Transform& element) {
    const Handle<FELayer> layer = element.GetComponentInParent<FELayer>(true);
    const Handle<RectTransform> plane = layer ? layer->GetComponent<RectTransform>() : nullptr;
    if (!plane) return Vector3(0);
    // The position is passed as a screen point without a camera, so it is taken to be in pixels
    // already.
    return plane->ScreenPointToWorld(element.Position(), nullptr).value_or(Vector3(0));
}

std::string NewestKey(std::string_view id) {
    constexpr int LastVersion = 9;
    std::string key(id);
    for (int version = 2; version <= LastVersion; ++version) {
        std::string next = Format("{0}_V{1}", id, version);
        // The first gap ends the search: with _V2 and _V4 but no _V3, the result is _V2. Without
        // _V2 the plain key is returned unchecked.
        if (!Localization::Exists(next)) break;
        key = std::move(next);
    }
    return key;
}

std::string LocaliseGet(std::string_view id) { return Localization::Get(NewestKey(id)); }

}  // namespace KW::Frontend::UiUtils
