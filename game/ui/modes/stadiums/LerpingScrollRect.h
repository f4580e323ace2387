#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/controls/ScrollView.h"

// Scroll views for horizontal carousels, such as the stadiums', and a swipe detector.
namespace Brim {

/// How a fling becomes a number of items: the speeds at which the view moves one item further, as ratios of the
/// greatest speed.
class LerpingScrollRectData final : public Engine::Component {
public:
    static void Describe(Engine::Type<LerpingScrollRectData>& type);

    int m_maxVelocity = 3000;  ///< Units a second.
    std::vector<float> m_thresholds{0.1f, 0.4f, 0.7f, 1.0f};
    bool m_enableLogging = false;
};

/// A scroll view whose content always comes to rest with one item of its content centred. A fling moves a number of
/// items chosen by its speed; the content then eases there. Reports which item is nearest the centre.
class LerpingScrollRect final : public Engine::ScrollView {
public:
    static void Describe(Engine::Type<LerpingScrollRect>& type);

    bool IsDragging() const { return m_isDragging; }
    void SetIsDragging(bool dragging) { m_isDragging = dragging; }
    bool Primed() const { return m_primed; }
    void SetPrimed(bool primed) { m_primed = primed; }
    int ClosestIndex() const { return m_closest; }

    /// Eases to the item, stopping any easing under way.
    void StartLerping(int index);
    /// Ends the easing under way, if any, and goes back to the item nearest the centre at the last touch.
    void OnFocus(bool initial);
    /// The child of the content nearest the centre of the view; -1 without children.
    int GetClosestItem() const;
    /// Where a fling that has just ended should come to rest.
    int GetScrollIndex();

    void OnInitializePotentialDrag(Engine::PointerEventData& event) override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;

    Engine::Event<int> m_onNewItemClosestToCenter;

private:
    void Awake() override;
    void LateUpdate() override;
    void UpdateVelocity(const Engine::PointerEventData& event);
    Engine::Routine LerpToIndex(int index);
    Engine::Vector2 TargetFor(int index) const;

    Engine::Handle<LerpingScrollRectData> m_data;
    bool m_isDragging = false;
    bool m_primed = false;
    Engine::Vector3 m_startPosition{0};
    int m_currentIndex = -1;
    int m_closest = -1;
    Engine::RoutineHandle m_lerpRoutine;
    Engine::Vector2 m_lastCursorPos{0};
    Engine::Vector2 m_velocity{0};  ///< Of the pointer, in local units a second.
};

/// A scroll view that only code moves: drags and the wheel do nothing.
class LockedScrollRect final : public Engine::ScrollView {
public:
    static void Describe(Engine::Type<LockedScrollRect>& type);

    void OnInitializePotentialDrag(Engine::PointerEventData& event) override { event.useDragThreshold = false; }
    void OnBeginDrag(Engine::PointerEventData&) override {}
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override {}
    void OnScroll(Engine::PointerEventData&) override {}
};

/// Turns a horizontal drag over a control into a swipe: right raises `onSwipeLeft`, as the content moves that way.
class DragButton final : public Engine::Component,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    static void Describe(Engine::Type<DragButton>& type);

    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData& event) override;

    Engine::Event<> onSwipeLeft;
    Engine::Event<> onSwipeRight;
    float minSwipeDistance = 50;  ///< Screen units.

private:
    Engine::Vector2 m_dragStartPosition{0};
    bool m_isDragging = false;
};

}  // namespace Brim
