/*
 * Derives each rectangle from its parent's rectangle, its own anchors, pivot, anchored position
 * and size delta. Those five values are the source; the local position's x and y and m_rect follow
 * from them in Resolve, which passes a changed rectangle down through the children. Setting the
 * local position works the other way and recovers the anchored position. The screen functions at
 * the end cast a ray onto the rectangle's plane, or project its corners.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Cast.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {

Global<Event<Handle<RectTransform>>> g_layoutInvalidated;

}  // namespace

ENGINE_REGISTER(RectTransform);

void RectTransform::Describe(Type<RectTransform>& type) {
    type.Base<Transform>()
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

Event<Handle<RectTransform>>& RectTransform::LayoutInvalidated() { return *g_layoutInvalidated; }

void RectTransform::InvalidateLayout() {
    // An inactive rectangle, or one without a scene object, raises nothing.
    if (GetSceneObject() && GetSceneObject()->ActiveInHierarchy()) LayoutInvalidated().Raise(this);
}

void RectTransform::Change(Vector2& field, Vector2 value) {
    // An equal value stops here, so repeated sets cost no walk through the children.
    if (std::exchange(field, value) != value) Resolve();
}

Rect RectTransform::ParentArea() const {
    const auto* parent = CachedCast<const RectTransform>(Parent().Get());
    // Under a parent that is not a rectangle the area is empty at the origin, so the anchors add
    // nothing and the size is the size delta alone.
    return parent ? parent->m_rect : Rect{};
}

Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
    // With anchors at 0.25 and 0.75 and a pivot of 0.5, this is the middle of the parent.
    return parent.Min() + parent.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::Resolve(const Rect& parent) {
    // Only x and y come from the anchors; z is kept as it was.
    Transform::SetLocalPosition({AnchorPoint(parent) + m_anchoredPosition, LocalPosition().z});
    // In a parent 200 wide, anchors at 0.25 and 0.75 with a delta of 20 give 200 * 0.5 + 20 = 120;
    // at a pivot of 0.5 the rectangle then starts at x = -60.
    const Vector2 size = parent.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    const Rect before = std::exchange(m_rect, {-size.x * m_pivot.x, -size.y * m_pivot.y, size.x, size.y});
    // Children depend on this rectangle in its own space, so a mere move ends here and they follow
    // through the transform.
    if (before == m_rect) return;

    for (const Handle<Transform>& child : Children()) {
        if (auto* rect = CachedCast<RectTransform>(child.Get())) rect->Resolve(m_rect);
    }
    // A new pivot shifts the rectangle and the children without changing the size, and so asks for
    // no layout.
    if (before.Size() != size) InvalidateLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Resolve();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    // z goes in first and directly, because the call below does nothing when x and y are
    // unchanged, and Resolve keeps whatever z it finds.
    Transform::SetLocalPosition({Vector2(LocalPosition()), position.z});
    SetAnchoredPosition(position);
}

void RectTransform::SetLocalPosition(Vector3 position) {
    // The reverse of the sum in Resolve. The size does not depend on the position, so nothing
    // needs resolving.
    m_anchoredPosition = Vector2(position) - AnchorPoint(ParentArea());
    Transform::SetLocalPosition(position);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    m_sizeDelta = max - min;
    // Between stretched anchors, offsets of 10 and -10 give a delta of -20 and, at a pivot of 0.5,
    // a position of 10 - 10 = 0: a margin of 10 on both sides.
    m_anchoredPosition = min + m_sizeDelta * m_pivot;
    Resolve();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 delta = m_sizeDelta;
    delta[axis] = size - ParentArea().Size()[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(eEdge edge, float inset, float size) {
    const int axis = edge == eEdge::Top || edge == eEdge::Bottom;
    const bool fromHighEnd = edge == eEdge::Top || edge == eEdge::Right;
    // Both anchors become 1 for the top or right edge and 0 for the others, so the parent's size
    // no longer adds to this one's.
    m_anchorMin[axis] = m_anchorMax[axis] = fromHighEnd;
    m_sizeDelta[axis] = size;
    // From the right edge, an inset of 10 and a size of 100 at a pivot of 0.5 put the pivot at -10
    // - 50 = -60.
    m_anchoredPosition[axis] = fromHighEnd ? -inset - size * (1 - m_pivot[axis]) : inset + size * m_pivot[axis];
    Resolve();
}

void RectTransform::Stretch() {
    m_anchorMin = Vector2(0);
    m_anchorMax = Vector2(1);
    SetOffsets({}, {});
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Vector2 min = m_rect.Min();
    const Vector2 max = m_rect.Max();
    return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
            TransformPoint({max.x, min.y, 0})};
}

std::optional<Vector3> RectTransform::ScreenPointToWorld(Vector2 screenPoint, const Camera* camera) const {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, 0}, Axis::Forward};
    const Vector3 normal = Forward();
    const float approach = glm::dot(ray.direction, normal);
    // The ray runs along the plane, and dividing by this would give a useless distance.
    if (std::abs(approach) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(Position() - ray.origin, normal) / approach;
    // Behind the camera counts as a miss. Without a camera the ray starts at z = 0, and the plane
    // may lie on either side of it.
    if (camera && distance < 0) return std::nullopt;
    return ray.PointAt(distance);
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screenPoint, const Handle<Camera>& camera) const {
    const std::optional<Vector3> world = ScreenPointToWorld(screenPoint, camera.Get());
    return world ? std::optional<Vector2>(InverseTransformPoint(*world)) : std::nullopt;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Handle<Camera>& camera) const {
    // A rectangle scaled to nothing would find every point at its pivot.
    const Vector3 scale = WorldScale();
    if (scale.x == 0 || scale.y == 0) return false;
    const std::optional<Vector2> local = ScreenPointToLocal(screenPoint, camera);
    return local && m_rect.Contains(*local);
}

Rect RectTransform::ScreenRect(const Handle<Camera>& camera) const {
    Vector2 min(std::numeric_limits<float>::max());
    // The box starts inside out, so the first corner replaces both ends.
    Vector2 max = -min;
    for (const Vector3& corner : WorldCorners()) {
        const Vector2 point = camera ? camera->WorldToScreenPoint(corner) : corner;
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromCorners(min, max);
}

}  // namespace Engine
