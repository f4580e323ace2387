#pragma once

#include <array>
#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Camera;

/// A rectangle that hangs in its parent's by two anchors, given as shares of the parent from its bottom left.
/// Its own space starts at its pivot. Axis 0 is horizontal and 1 vertical.
class RectTransform final : public Transform {
public:
    enum class eEdge { Left, Right, Top, Bottom };

    static void Describe(Type<RectTransform>& type);

    /// Raised for an active rectangle whose size, or whose graphic's preferred size, has changed.
    static Event<Handle<RectTransform>>& LayoutInvalidated();
    void InvalidateLayout();

    /// In its own space.
    const Rect& GetRect() const { return m_rect; }
    /// Empty when the parent is not a rectangle.
    Handle<RectTransform> ParentRect() const { return Parent().As<RectTransform>(); }

    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor) { Change(m_anchorMin, anchor); }
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor) { Change(m_anchorMax, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot) { Change(m_pivot, pivot); }
    /// From the point that the pivot marks between the anchors, to the pivot.
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { Change(m_anchoredPosition, position); }
    Vector3 AnchoredPosition3D() const { return {m_anchoredPosition, LocalPosition().z}; }
    void SetAnchoredPosition3D(Vector3 position);
    /// The size, less the distance between the anchors.
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 size) { Change(m_sizeDelta, size); }

    /// From the lower anchor to the bottom left corner, and from the upper anchor to the top right one.
    Vector2 OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    Vector2 OffsetMax() const { return OffsetMin() + m_sizeDelta; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Also moves both anchors to that edge.
    void SetInsetAndSizeFromParentEdge(eEdge edge, float inset, float size);
    /// Covers the parent exactly.
    void Stretch();
    void SetLocalPosition(Vector3 position) override;

    /// Clockwise from the bottom left.
    std::array<Vector3, 4> WorldCorners() const;

    // `camera` is the canvas's: empty for an overlay, whose world space is the screen's pixels.
    /// Where a screen point meets the rectangle's plane; nothing when it misses.
    std::optional<Vector3> ScreenPointToWorld(Vector2 screenPoint, const Camera* camera) const;
    std::optional<Vector2> ScreenPointToLocal(Vector2 screenPoint, const Handle<Camera>& camera) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Handle<Camera>& camera) const;
    /// The box around its corners, in pixels.
    Rect ScreenRect(const Handle<Camera>& camera) const;

private:
    void OnParentSet() override { Resolve(); }

    void Change(Vector2& field, Vector2 value);
    Rect ParentArea() const;
    Vector2 AnchorPoint(const Rect& parent) const;
    void Resolve() { Resolve(ParentArea()); }
    void Resolve(const Rect& parent);

    Vector2 m_anchorMin{0.5f};
    Vector2 m_anchorMax{0.5f};
    Vector2 m_pivot{0.5f};
    Vector2 m_anchoredPosition{0};
    Vector2 m_sizeDelta{100};
    Rect m_rect{-50, -50, 100, 100};
};

}  // namespace Engine
