#pragma once

#include <optional>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {

class RectTransform;
class Scrollbar;

/// Moves a content rectangle within a viewport, by drags, the wheel and scrollbars, with inertia and a spring at the
/// ends.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ENGINE_ENUM(eMovementType, Unrestricted, Elastic, Clamped);
    /// AutoHide shows a scrollbar only while the content is larger than the viewport.
    ENGINE_ENUM(eScrollbarVisibility, Permanent, AutoHide);

    static void Describe(Type<ScrollView>& type);

    /// The rectangle that the content is seen through: `viewport`, or else the object's own.
    RectTransform& ViewRect() const;
    /// Active, enabled, and with content.
    bool IsActive() const;

    /// 0 with the content's left or bottom edge in view, 1 with its right or top edge.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPositionAlong(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPositionAlong(1, position); }

    void StopMovement() { velocity = {}; }
    /// Turns the way it scrolls to the canvas's shape, if it turns upright. Every frame does this before moving.
    void FollowUpright();

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    /// Whether the view scrolls the other way while its canvas is taller than wide, as the row or column of its content
    /// turns there: `horizontal` and `vertical` trade places.
    bool turnsUpright = false;
    eMovementType movementType = eMovementType::Elastic;
    float elasticity = 0.1f;  ///< The spring's smoothing time, in seconds.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< The share of the speed that is left after a second.
    float scrollSensitivity = 60;     ///< Units for each notch of the wheel.
    eScrollbarVisibility horizontalScrollbarVisibility = eScrollbarVisibility::AutoHide;
    eScrollbarVisibility verticalScrollbarVisibility = eScrollbarVisibility::AutoHide;
    Vector2 velocity{0};  ///< Of the content, in units a second.

    /// Raised with the normalised position, in the late update of a frame in which the content or viewport changed.
    Event<Vector2> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Coasts and springs, then calls ReportChanges.
    void LateUpdate() override;

    /// Brings the scrollbars and the listeners up to date, without moving anything.
    void ReportChanges();
    /// In the view rectangle's space.
    std::optional<Vector2> LocalPointer(const PointerEventData& event) const;

private:
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    /// In the view rectangle's space. Content smaller than the view is grown to its size, about the content's pivot.
    Rect ContentBounds() const;
    /// How far the content would be past its end after this move.
    Vector2 Overshoot(Vector2 move = {}) const;
    void MoveContentTo(Vector2 position);
    void MoveContentAlong(int axis, float distance);
    void SetNormalizedPositionAlong(int axis, float position);
    void Coast(float deltaTime);
    void UpdateScrollbar(int axis);

    Handle<Scrollbar> m_horizontalScrollbar;
    Handle<Scrollbar> m_verticalScrollbar;

    std::optional<int> m_dragPointer;
    Vector2 m_dragPointerStart{0};
    Vector2 m_dragContentStart{0};
    Vector2 m_lastPosition{0};
    Rect m_lastContentBounds;
    Rect m_lastViewBounds;
    bool m_turned = false;
};

}  // namespace Engine
