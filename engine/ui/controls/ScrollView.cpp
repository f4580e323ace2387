/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbar or its own momentum. The
 * handlers place the content directly; LateUpdate() then either measures the speed of a drag or
 * lets Coast() carry on with velocity, and ReportChanges() brings scrollbars and listeners up to
 * date. All of them measure through ContentBounds(), which gives the content in the view's space,
 * and Overshoot(), which says how far a move would go past an end. Layout has to be rebuilt before
 * these are read for a new position, or they would work from old sizes.
 */
#include "engine/ui/controls/ScrollView.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/events/UiEvents.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {
namespace {

/// In units, and units a second.
constexpr float Tolerance = 0.01f;
// A slower speed is set to 0, because a speed that only shrinks by a share each frame would creep
// on for long.
constexpr float RestSpeed = 1;
/// How quickly, per second, the velocity follows a drag.
constexpr float DragSpeedResponse = 10;

/// How far the content follows a pull past its end: ever less, and never as far as the view is long.
float RubberBand(float pull, float viewSize) {
    // The share of a very small pull that the content follows. In a view of 400, a pull of 100
    // moves it about 48 and a pull of 1000 about 232.
    constexpr float give = 0.55f;
    return viewSize > 0 ? Sign(pull) * viewSize * (1 - 1 / (std::abs(pull) * give / viewSize + 1)) : 0;
}

/// How far a speed that decays from one value to the other within the frame carries the content.
float CoastedDistance(float from, float to, float deltaTime) {
    // Both speeds must be other than 0 and have the same sign. Slowing from 1000 to 500 within 0.1
    // seconds gives a decay of -0.693 and a distance of about 72. Without decay the division would
    // be by 0, so the plain product is used.
    const float decay = std::log(to / from);
    return std::abs(decay) > 1e-6f ? (to - from) * deltaTime / decay : from * deltaTime;
}

}  // namespace

ENGINE_REGISTER(ScrollView);

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("turnsUpright", &ScrollView::turnsUpright)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("m_horizontalScrollbar", &ScrollView::m_horizontalScrollbar)
        .Field("m_verticalScrollbar", &ScrollView::m_verticalScrollbar)
        .Field("horizontalScrollbarVisibility", &ScrollView::horizontalScrollbarVisibility)
        .Field("verticalScrollbarVisibility", &ScrollView::verticalScrollbarVisibility)
        .Field("onValueChanged", &ScrollView::onValueChanged);
}

RectTransform& ScrollView::ViewRect() const { return viewport ? *viewport : *GetTransform().As<RectTransform>(); }

bool ScrollView::IsActive() const { return IsActiveAndEnabled() && content; }

Vector2 ScrollView::NormalizedPosition() const {
    Vector2 position;
    if (!content) return position;
    const Rect view = ViewRect().GetRect();
    const Rect bounds = ContentBounds();
    for (int axis : {0, 1}) {
        const float hidden = (bounds.Size() - view.Size())[axis];
        const float passed = (view.Min() - bounds.Min())[axis];
        // With 600 of the content hidden and 150 of it before the view, this is 0.25. When nothing
        // is hidden there is nothing to divide by, and the answer is just one end or the other.
        position[axis] = hidden > Tolerance ? passed / hidden : passed > Tolerance ? 1 : 0;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    for (int axis : {0, 1}) SetNormalizedPositionAlong(axis, position[axis]);
}

void ScrollView::FollowUpright() {
    // A view that is still turned goes on even when turnsUpright has been switched off, so that
    // the swap below is undone.
    if (!turnsUpright && !m_turned) return;
    const Handle<Canvas> canvas = GetComponentInParent<Canvas>();
    const bool upright = turnsUpright && canvas && canvas->IsUpright();
    if (upright == m_turned) return;
    m_turned = upright;
    std::swap(horizontal, vertical);
    std::swap(horizontalScrollbarVisibility, verticalScrollbarVisibility);
    StopMovement();
    // Content of a fixed size is laid out again only if told: its row has turned with the canvas.
    if (content) LayoutRebuilder::MarkForRebuild(*content);
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollView::OnBeginDrag(PointerEventData& event) {
    FollowUpright();
    // A drag across the way that this view scrolls belongs to a view that holds it, such as a row of panels each with
    // a list of its own: the rest of the drag goes there.
    const Vector2 travel = event.position - event.pressPosition;
    const int along = std::abs(travel.x) >= std::abs(travel.y) ? 0 : 1;
    if (!Scrolls(along) && GetTransform()->Parent()) {
        const Handle<SceneObject> outer =
            UiEvents::FindHandler<IDragHandler>(GetTransform()->Parent()->GetSceneObject());
        if (outer) {
            event.pointerDrag = outer;
            // The outer view had no part in the start of this drag, so it is sent the preparing
            // call before the beginning one.
            UiEvents::Send(outer, &IInitializePotentialDragHandler::OnInitializePotentialDrag, event);
            UiEvents::Send(outer, &IBeginDragHandler::OnBeginDrag, event);
            return;
        }
    }
    const std::optional<Vector2> pointer = LocalPointer(event);
    if (!IsActive() || !pointer) return;
    m_dragPointer = event.pointerId;
    m_dragPointerStart = *pointer;
    // OnDrag() works from these starting points and not from the last event, so that the rubber
    // band's shortening does not add up from one event to the next.
    m_dragContentStart = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEventData& event) {
    const std::optional<Vector2> pointer = LocalPointer(event);
    if (!IsActive() || !pointer || m_dragPointer != event.pointerId) return;

    const Vector2 wanted = m_dragContentStart + *pointer - m_dragPointerStart;
    // Overshoot() expects a move from where the content is now, hence the difference. Taking the
    // result off leaves the nearest place within the ends, to which an elastic view adds the
    // softened pull.
    const Vector2 overshoot = Overshoot(wanted - content->AnchoredPosition());
    Vector2 position = wanted - overshoot;
    if (movementType == eMovementType::Elastic) {
        for (int axis : {0, 1}) position[axis] += RubberBand(overshoot[axis], ViewRect().GetRect().Size()[axis]);
    }
    MoveContentTo(position);
}

void ScrollView::OnEndDrag(PointerEventData& event) {
    if (m_dragPointer == event.pointerId) m_dragPointer.reset();
}

void ScrollView::OnScroll(PointerEventData& event) {
    if (!IsActive()) return;
    FollowUpright();
    Vector2 move = Vector2(event.scrollDelta.x, -event.scrollDelta.y) * scrollSensitivity;
    // A view that scrolls one way answers to whichever way the wheel turned most.
    if (horizontal && !vertical && std::abs(move.y) > std::abs(move.x)) move.x = -move.y;
    if (vertical && !horizontal && std::abs(move.x) > std::abs(move.y)) move.y = -move.x;
    StopMovement();
    MoveContentTo(content->AnchoredPosition() + move - Overshoot(move));
}

void ScrollView::OnEnable() {
    // Forgotten so that the next ReportChanges() normally finds a difference and refreshes the
    // scrollbars.
    m_lastViewBounds = {};
    if (m_horizontalScrollbar)
        m_horizontalScrollbar->onValueChanged.Add(this, &ScrollView::SetHorizontalNormalizedPosition);
    if (m_verticalScrollbar) m_verticalScrollbar->onValueChanged.Add(this, &ScrollView::SetVerticalNormalizedPosition);
}

void ScrollView::OnDisable() {
    for (const Handle<Scrollbar>& scrollbar : {m_horizontalScrollbar, m_verticalScrollbar}) {
        if (scrollbar) scrollbar->onValueChanged.Remove(this);
    }
    m_dragPointer.reset();
    StopMovement();
}

void ScrollView::LateUpdate() {
    if (!content) return;
    FollowUpright();
    LayoutRebuilder::RebuildMarked();
    const float deltaTime = Time::UnscaledDeltaTime();
    if (deltaTime <= 0) return;

    if (!m_dragPointer) {
        Coast(deltaTime);
    } else if (inertia) {
        const Vector2 dragVelocity = (content->AnchoredPosition() - m_lastPosition) / deltaTime;
        // The exponential makes the smoothing depend on time and not on the frame rate: a frame of
        // 0.1 seconds takes over 63% of the new speed, one of 0.016 about 15%.
        velocity = Lerp(velocity, dragVelocity, 1 - std::exp(-deltaTime * DragSpeedResponse));
    }
    ReportChanges();
}

void ScrollView::ReportChanges() {
    if (!content) return;
    // Stored ahead of the early return, because LateUpdate() measures the drag's speed from it in
    // the next frame.
    m_lastPosition = content->AnchoredPosition();
    const Rect bounds = ContentBounds();
    const Rect view = ViewRect().GetRect();
    if (bounds == m_lastContentBounds && view == m_lastViewBounds) return;
    m_lastContentBounds = bounds;
    m_lastViewBounds = view;
    for (int axis : {0, 1}) UpdateScrollbar(axis);
    onValueChanged.Raise(NormalizedPosition());
}

std::optional<Vector2> ScrollView::LocalPointer(const PointerEventData& event) const {
    return ViewRect().ScreenPointToLocal(event.position, event.PressCamera());
}

Rect ScrollView::ContentBounds() const {
    // Local matrices only, so that a screen's transition, which may scale it to nothing, makes no difference.
    const RectTransform& view = ViewRect();
    Matrix4 toView(1);
    Handle<Transform> node = content;
    for (; node && node != &view; node = node->Parent()) {
        toView = Compose(node->LocalPosition(), node->LocalRotation(), node->LocalScale()) * toView;
    }
    // The climb ended without meeting the view, so the matrix now leads to world space and still
    // has to be brought into the view's.
    if (!node) toView = view.WorldToLocal() * toView;

    const Vector2 first = toView * Vector4(content->GetRect().Min(), 0, 1);
    const Vector2 second = toView * Vector4(content->GetRect().Max(), 0, 1);
    // Content shorter than the view is treated as if it filled it, with the extra room shared out
    // by the pivot: 100 in a view of 300 lacks 200, which goes wholly after it at pivot 0 and half
    // to each side at 0.5. The bounds are therefore never shorter than the view.
    const Vector2 lack = glm::max(view.GetRect().Size() - glm::abs(second - first), 0.0f);
    return Rect::FromCorners(glm::min(first, second) - lack * content->Pivot(),
                             glm::max(first, second) + lack * (1.0f - content->Pivot()));
}

Vector2 ScrollView::Overshoot(Vector2 move) const {
    Vector2 overshoot;
    if (movementType == eMovementType::Unrestricted) return overshoot;
    const Rect view = ViewRect().GetRect();
    const Rect bounds = ContentBounds();
    for (int axis : {0, 1}) {
        // For a view from 0 to 400 and content from 0 to 1000, a move of 30 opens a gap of 30
        // before the content and gives 30. A move of -650 leaves the content's end at 350 and
        // gives -50; taking that off the move makes it -600, which just reaches the end.
        const float gapBefore = (bounds.Min() + move - view.Min())[axis];
        const float gapAfter = (view.Max() - bounds.Max() - move)[axis];
        if (Scrolls(axis)) overshoot[axis] = gapBefore > Tolerance ? gapBefore : gapAfter > Tolerance ? -gapAfter : 0;
    }
    return overshoot;
}

void ScrollView::MoveContentTo(Vector2 position) {
    const Vector2 current = content->AnchoredPosition();
    // A direction that does not scroll keeps its position, so callers may work out both axes
    // without checking.
    content->SetAnchoredPosition({horizontal ? position.x : current.x, vertical ? position.y : current.y});
}

void ScrollView::SetNormalizedPositionAlong(int axis, float position) {
    if (!content) return;
    FollowUpright();
    LayoutRebuilder::RebuildMarked();
    const Rect view = ViewRect().GetRect();
    const Rect bounds = ContentBounds();
    // The reverse of NormalizedPosition(): for content of 1000 in a view of 400 that starts at 0,
    // position 0.25 wants the content to start at -150.
    const Vector2 wantedMin = view.Min() - (bounds.Size() - view.Size()) * position;
    MoveContentAlong(axis, (wantedMin - bounds.Min())[axis]);
    velocity[axis] = 0;
}

void ScrollView::MoveContentAlong(int axis, float distance) {
    Vector2 position = content->AnchoredPosition();
    position[axis] += distance;
    MoveContentTo(position);
}

void ScrollView::Coast(float deltaTime) {
    const Vector2 overshoot = Overshoot();
    for (int axis : {0, 1}) {
        float& speed = velocity[axis];
        if (movementType == eMovementType::Elastic && overshoot[axis] != 0) {
            // The spring runs from 0 to the way back, so its result is this frame's step. It takes
            // over the speed of the fling and updates it.
            MoveContentAlong(axis, SmoothDamp(0.0f, -overshoot[axis], speed, elasticity, deltaTime));
        } else {
            // The distance is the decaying speed's integral over the frame, so that a fling carries as far in a few
            // long frames as in many short ones.
            const float start = speed;
            // The rate is the share of speed left after one second: at 0.25, a speed of 1000 is
            // down to 500 after half a second.
            speed = inertia ? speed * std::pow(decelerationRate, deltaTime) : 0;
            if (std::abs(speed) >= RestSpeed) MoveContentAlong(axis, CoastedDistance(start, speed, deltaTime));
        }
        if (std::abs(speed) < RestSpeed) speed = 0;
    }
    // A fling may have carried the content past its end in this frame.
    if (movementType == eMovementType::Clamped) MoveContentTo(content->AnchoredPosition() - Overshoot());
}

void ScrollView::UpdateScrollbar(int axis) {
    const Handle<Scrollbar>& scrollbar = axis == 0 ? m_horizontalScrollbar : m_verticalScrollbar;
    if (!scrollbar) return;
    const float viewSize = ViewRect().GetRect().Size()[axis];
    const float contentSize = ContentBounds().Size()[axis];
    const bool overflows = contentSize > viewSize + Tolerance;
    // A view of 400 on content of 1000 gives a handle of 0.4, which shrinks to 0.3 while the
    // content is pulled 100 past its end.
    scrollbar->SetSize(overflows ? (viewSize - std::abs(Overshoot()[axis])) / contentSize : 1);
    // Notifying would come back through the listener added in OnEnable() and move the content
    // again.
    scrollbar->SetValueWithoutNotify(NormalizedPosition()[axis]);

    const eScrollbarVisibility visibility = axis == 0 ? horizontalScrollbarVisibility : verticalScrollbarVisibility;
    if (visibility == eScrollbarVisibility::AutoHide) scrollbar->GetSceneObject()->SetActive(overflows);
}

}  // namespace Engine
