/*
 * Update polls the container and drives the rest: a new child count leads to Refresh, a new view
 * size to a fresh layout, and a running glide moves one step. LayOutPages fills m_pagePositions,
 * which page changes, the nearest-page search and the icon check read, so it must run before them.
 * A drag cancels the glide, and its end starts another through LerpToPage. m_currentPage changes
 * as soon as a glide starts, while the icons follow the page nearest to the container.
 */
#include "framework/frontend/scrolling/ScrollSnapRect.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/layout/UiUtils.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

// The sprite goes in first, because the preferred size is read back from the image and must be
// that of the new sprite.
void ShowAtNativeSize(Image& icon, const Ref<Sprite>& sprite) {
    icon.SetSprite(sprite);
    icon.GetRectTransform().SetSizeDelta({icon.PreferredWidth(), icon.PreferredHeight()});
}

}  // namespace

ENGINE_REGISTER(ScrollSnapRect);

void ScrollSnapRect::Describe(Type<ScrollSnapRect>& type) {
    type.Field("m_startingPage", &ScrollSnapRect::m_startingPage)
        .Field("m_fastSwipeThresholdTime", &ScrollSnapRect::m_fastSwipeThresholdTime)
        .Field("m_fastSwipeThresholdDistance", &ScrollSnapRect::m_fastSwipeThresholdDistance)
        .Field("m_decelerationRate", &ScrollSnapRect::m_decelerationRate)
        .Field("m_prevButton", &ScrollSnapRect::m_prevButton)
        .Field("m_nextButton", &ScrollSnapRect::m_nextButton)
        .Field("m_unselectedPage", &ScrollSnapRect::m_unselectedPage)
        .Field("m_selectedPage", &ScrollSnapRect::m_selectedPage)
        .Field("m_pageSelectionIcons", &ScrollSnapRect::m_pageSelectionIcons)
        .Field("m_spacing", &ScrollSnapRect::m_spacing)
        .Field("OnPageSet", &ScrollSnapRect::OnPageSet)
        .Handler("NextScreen", &ScrollSnapRect::NextScreen)
        .Handler("PreviousScreen", &ScrollSnapRect::PreviousScreen);
}

void ScrollSnapRect::Start() {
    m_scrollRectComponent = GetComponent<ScrollView>();
    m_container = m_scrollRectComponent->content;
    // A view that scrolls both ways, or neither way, counts as horizontal.
    m_horizontal = m_scrollRectComponent->horizontal || !m_scrollRectComponent->vertical;
    if (m_nextButton) m_nextButton->GetComponent<Button>()->onClick.Add(this, &ScrollSnapRect::NextScreen);
    if (m_prevButton) m_prevButton->GetComponent<Button>()->onClick.Add(this, &ScrollSnapRect::PreviousScreen);
}

void ScrollSnapRect::Update() {
    // m_oldChildCount starts at 0, so the first children to appear bring about the first Refresh.
    if (m_container->ChildCount() != m_oldChildCount) {
        Refresh();
    } else if (GetComponent<RectTransform>()->GetRect().Size() != m_oldPageSize) {
        // A first layout or a new window size: the same page, laid out again at the new size.
        m_lerp = false;
        LayOutPages();
        SetPage(m_currentPage);
    }
    if (m_lerp) Glide();
}

void ScrollSnapRect::Glide() {
    constexpr float ArrivalSqrDistance = 0.1f;
    m_scrollRectComponent->StopMovement();
    // Each step covers a share of what is left, so the glide slows down: at a rate of 10 and a
    // frame of 0.02 s the share is 0.2, and 100 units become 80.
    const Vector2 position = Lerp(m_container->AnchoredPosition(), m_lerpTo, m_decelerationRate * Time::DeltaTime());
    // The steps only approach the target, so within about 0.32 units (the root of 0.1) the
    // container is put exactly on it and the glide ends.
    m_lerp = SqrLength(position - m_lerpTo) >= ArrivalSqrDistance;
    m_container->SetAnchoredPosition(m_lerp ? position : m_lerpTo);
    SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::Refresh() {
    if (!m_container) return;
    m_oldChildCount = m_container->ChildCount();
    m_lerp = false;
    LayOutPages();
    SetPage(m_startingPage);
    // This compares the icons with the new m_pagePositions and fills the list that
    // SetPageSelection indexes, so it belongs between the two.
    FindPageIcons();
    SetPageSelection(m_currentPage);
}

// Pages are placed from the container's centre. Three pages of 300 with a spacing of 20 give a
// stride of 320 and a length of 940, so they lie at -320, 0 and 320, and the container shows them
// at 320, 0 and -320. Vertical pages run downwards, hence the opposite sign.
void ScrollSnapRect::LayOutPages() {
    const std::vector<Handle<RectTransform>> pages = UiUtils::ActiveChildren(*m_container);
    const int axis = m_horizontal ? 0 : 1;
    m_oldPageSize = GetComponent<RectTransform>()->GetRect().Size();
    const int pageSize = ToInt(m_oldPageSize[axis]);
    const int halfPage = pageSize / 2;
    const float stride = static_cast<float>(pageSize) + m_spacing;
    m_fastSwipeThresholdMaxLimit = pageSize;

    Vector2 size = m_container->SizeDelta();
    size[axis] = pages.empty() ? 0 : static_cast<float>(pages.size()) * stride - m_spacing;
    m_container->SetSizeDelta(size);
    m_container->SetAnchoredPosition(size / 2.0f);

    m_pagePositions.clear();
    for (const Handle<RectTransform>& page : pages) {
        const float along = static_cast<float>(m_pagePositions.size()) * stride - size[axis] / 2 + halfPage;
        const Vector2 position = m_horizontal ? Vector2(along, 0) : Vector2(0, -along);
        page->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        page->SetSizeDelta(m_oldPageSize);
        page->SetAnchoredPosition(position);
        m_pagePositions.push_back(-position);
    }
}

// Without pages the upper bound would be -1, so callers must rule out an empty list first.
int ScrollSnapRect::ClampPage(int page) const { return Clamp(page, 0, static_cast<int>(m_pagePositions.size()) - 1); }

void ScrollSnapRect::SetPage(int aPageIndex) {
    if (m_pagePositions.empty()) return;
    m_container->SetAnchoredPosition(m_pagePositions[ClampPage(aPageIndex)]);
    ChangePage(ClampPage(aPageIndex));
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (m_pagePositions.empty()) return;
    m_lerpTo = m_pagePositions[ClampPage(aPageIndex)];
    m_lerp = true;
    ChangePage(ClampPage(aPageIndex));
}

// m_currentPage is already the new page when the listeners run, and setting the same page again
// raises nothing.
void ScrollSnapRect::ChangePage(int page) {
    if (std::exchange(m_currentPage, page) != page) OnPageSet.Raise(page);
}

int ScrollSnapRect::GetNearestPage() const {
    if (m_pagePositions.empty()) return m_currentPage;
    const auto distance = [this](Vector2 page) { return SqrLength(page - m_container->AnchoredPosition()); };
    // On a tie the lower page wins, as min_element returns the first smallest.
    return static_cast<int>(std::ranges::min_element(m_pagePositions, {}, distance) - m_pagePositions.begin());
}

void ScrollSnapRect::FindPageIcons() {
    m_previousPageSelectionIndex = -1;
    m_pageSelectionImages.clear();
    if (!m_unselectedPage || !m_selectedPage || !m_pageSelectionIcons) return;
    // Without exactly one icon for each page the list stays empty, and SetPageSelection then
    // returns early.
    if (m_pageSelectionIcons->ChildCount() != std::ssize(m_pagePositions)) return;
    for (const Handle<RectTransform>& icon : UiUtils::ActiveChildren(*m_pageSelectionIcons)) {
        m_pageSelectionImages.push_back(icon->GetComponent<Image>());
        ShowAtNativeSize(*m_pageSelectionImages.back(), m_unselectedPage);
    }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    if (aPageIndex == m_previousPageSelectionIndex || aPageIndex >= std::ssize(m_pageSelectionImages)) return;
    if (m_previousPageSelectionIndex >= 0) {
        ShowAtNativeSize(*m_pageSelectionImages[m_previousPageSelectionIndex], m_unselectedPage);
    }
    ShowAtNativeSize(*m_pageSelectionImages.at(aPageIndex), m_selectedPage);
    m_previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::OnBeginDrag(PointerEventData&) {
    m_lerp = false;
    // The next OnDrag then counts as the first of this drag and records its starting time and
    // place.
    m_dragging = false;
}

void ScrollSnapRect::OnDrag(PointerEventData&) {
    if (std::exchange(m_dragging, true)) return SetPageSelection(GetNearestPage());
    m_timeStamp = Time::UnscaledNow();
    m_startPosition = m_container->AnchoredPosition();
}

void ScrollSnapRect::OnEndDrag(PointerEventData&) {
    const Vector2 moved = m_container->AnchoredPosition() - m_startPosition;
    // Positive travel means forwards: horizontal content moves left to show the next page, and
    // vertical content moves up.
    const float travel = m_horizontal ? -moved.x : moved.y;
    const bool isFastSwipe = Time::UnscaledNow() - m_timeStamp < m_fastSwipeThresholdTime &&
                             std::abs(travel) > static_cast<float>(m_fastSwipeThresholdDistance) &&
                             std::abs(travel) < static_cast<float>(m_fastSwipeThresholdMaxLimit);
    // With pages of 300 and the default thresholds, 150 units in 0.2 s turn one page, while 350
    // units settle on the nearest. A swipe during a glide counts from that glide's target, and
    // LerpToPage clamps it at both ends.
    LerpToPage(isFastSwipe ? m_currentPage + (travel > 0 ? 1 : -1) : GetNearestPage());
    m_dragging = false;
}

}  // namespace KW::Frontend
