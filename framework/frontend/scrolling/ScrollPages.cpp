/*
 * Turns a horizontal scroll view into pages, which are the active children of its content. SetPage
 * jumps, while ScrollToPage and the end of a drag only set a target and a speed through AimAt;
 * Update then moves the content there and goes idle.
 */
#include "framework/frontend/scrolling/ScrollPages.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/layout/UiUtils.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(ScrollPages);

void ScrollPages::Describe(Type<ScrollPages>& type) {
    type.Field("m_setToClosestOnEnable", &ScrollPages::m_setToClosestOnEnable)
        .Field("m_minSpeed", &ScrollPages::m_minSpeed);
}

void ScrollPages::Awake() { m_scrollRect = GetComponent<ScrollView>(); }

void ScrollPages::OnEnable() {
    m_state = eState::Idle;
    // GetClosestPage gives 0 when there are no pages, and SetPage would then ask for a child that
    // does not exist.
    if (m_setToClosestOnEnable && GetNumPages() > 0) SetPage(GetClosestPage());
}

RectTransform& ScrollPages::Content() const { return *m_scrollRect->content; }

float ScrollPages::TargetOf(const Transform& page) const { return -page.LocalPosition().x / Content().LocalScale().x; }

void ScrollPages::MoveContentTo(float x) const {
    Content().SetLocalPosition({x, Content().LocalPosition().y, Content().LocalPosition().z});
}

int ScrollPages::GetNumPages() const { return static_cast<int>(UiUtils::ActiveChildren(Content()).size()); }

int ScrollPages::GetClosestPage() const {
    const auto pages = UiUtils::ActiveChildren(Content());
    const auto distance = [this](const auto& page) {
        return std::abs(page->Position().x - GetTransform()->Position().x);
    };
    // Returns the index among all children, as SetPage and ScrollToPage expect, not among the
    // active ones: with child 0 hidden, the first page is 1.
    return pages.empty() ? 0 : (*std::ranges::min_element(pages, {}, distance))->SiblingIndex();
}

float ScrollPages::GetNormalisedPosition() const {
    const auto pages = UiUtils::ActiveChildren(Content());
    if (pages.size() < 2) return 0;
    const float last = pages.back()->LocalPosition().x;
    return (Content().LocalPosition().x - last) / (pages.front()->LocalPosition().x - last);
}

void ScrollPages::SetPage(int page) { MoveContentTo(TargetOf(*Content().GetChild(page))); }

void ScrollPages::ScrollToPage(int page, float time) {
    constexpr float ShortestTime = 0.001f;
    const RectTransform& target = *Content().GetChild(page).As<RectTransform>();
    // A distance of 800 in 2 seconds gives a speed of 400. The time is only approximate, since
    // Update slows down near the target.
    AimAt(target, std::abs(TargetOf(target) - Content().LocalPosition().x) / std::max(time, ShortestTime));
}

void ScrollPages::AimAt(const RectTransform& page, float speed) {
    m_targetX = TargetOf(page);
    m_speed = speed;
    m_easeDistance = page.SizeDelta().x / 4;
    m_state = eState::Scrolling;
}

void ScrollPages::OnEndDrag(PointerEventData&) {
    m_state = eState::Idle;
    const auto pages = UiUtils::ActiveChildren(Content());
    if (pages.empty()) return;
    const float velocity = m_scrollRect->velocity.x;
    // Relies on the pages being ordered from left to right.
    const auto firstOnRight = std::ranges::find_if(
        pages, [this](const auto& page) { return page->Position().x >= GetTransform()->Position().x; });
    const auto left = std::max<std::ptrdiff_t>(firstOnRight - pages.begin() - 1, 0);
    // A negative velocity means the content is moving left, so the page to the right is chosen, up
    // to the last. Any other velocity, zero included, goes to the page on the left, even if the
    // other is nearer.
    const RectTransform& page = *pages[velocity < 0 ? std::min(left + 1, std::ssize(pages) - 1) : left];
    // At least one page width per second, so that a slow release still gets there.
    AimAt(page, std::max(std::abs(velocity), page.SizeDelta().x));
}

void ScrollPages::Update() {
    if (m_state != eState::Scrolling) return;
    constexpr float ArrivalDistance = 0.0001f;
    constexpr float SlowestShare = 0.02f;
    constexpr float Acceleration = 2;
    // The scroll view's own momentum would otherwise move the content as well.
    m_scrollRect->StopMovement();
    const float x = Content().LocalPosition().x;
    const float distance = std::abs(x - m_targetX);
    if (distance < ArrivalDistance) {
        m_state = eState::Idle;
        return MoveContentTo(m_targetX);
    }
    if (m_speed < m_minSpeed) m_speed = MoveTowards(m_speed, m_minSpeed, Acceleration * Time::DeltaTime());
    // For a page 800 wide, easing covers the last 200 units: at 100 the share is 0.02 + 0.98 * 0.5
    // = 0.51. The smallest share keeps the content moving until it arrives.
    const float ease = Lerp(SlowestShare, 1, m_easeDistance > 0 ? distance / m_easeDistance : 0);
    MoveContentTo(MoveTowards(x, m_targetX, ease * m_speed * Time::DeltaTime()));
}

}  // namespace KW::Frontend
