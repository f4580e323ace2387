/*
 * Has a list's layout group arrange one empty placeholder per position, then keeps the resulting
 * rectangles sorted so that those in view can be found by search. A pass runs in order:
 * BeginLayout, SizeLike where sizes differ, a rebuild of the list by the caller, then EndLayout.
 * Overlapping and IsOutOfDate read what EndLayout recorded, and placeholders are reused from pass
 * to pass.
 */
#include "framework/frontend/lists/RecycledPlaces.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace KW::Frontend {

using namespace Engine;

RecycledPlaces::RecycledPlaces(Handle<RectTransform> list) : m_list(std::move(list)) {
    const Handle<SceneObject> parking = SceneObject::Create<RectTransform>("Dummies", m_list);
    parking->SetActive(false);
    m_parking = parking->GetComponent<RectTransform>();
}

void RecycledPlaces::BeginLayout(int count, int firstSibling) {
    m_count = count;
    while (std::ssize(m_placeholders) < count) {
        const Handle<SceneObject> placeholder = SceneObject::Create<RectTransform>("Dummy", m_parking);
        placeholder->AddComponent<LayoutElement>();
        m_placeholders.push_back(placeholder->GetComponent<RectTransform>());
    }
    // Always the last child is moved, since taking any other renumbers all those after it.
    for (int i = 0; i < count; ++i) {
        m_placeholders[i]->SwapSiblingIndex(*m_parking->Children().back());
        m_placeholders[i]->SetParent(m_list, false);
        // A placeholder enters as the last child and trades places with whatever holds its
        // position. With children header, A and Dummies and a firstSibling of 1, the first one
        // enters at 3, then stands at 1 and leaves A at 3.
        m_placeholders[i]->SwapSiblingIndex(*m_list->GetChild(std::min(firstSibling + i, m_list->ChildCount() - 1)));
    }
}

void RecycledPlaces::SizeLike(int index, const RectTransform& item) const {
    RectTransform& placeholder = *m_placeholders.at(index);
    placeholder.SetSizeDelta(item.GetRect().Size());
    const LayoutSize width = LayoutUtility::SizeOf(item, 0);
    const LayoutSize height = LayoutUtility::SizeOf(item, 1);
    // Flexible and maximum sizes come only from the item's own LayoutElement, with -1 where it has
    // none.
    const Handle<LayoutElement> authored = item.GetComponent<LayoutElement>();
    LayoutElement& element = *placeholder.GetComponent<LayoutElement>();
    element.SetMinWidth(width.min);
    element.SetPreferredWidth(width.preferred);
    element.SetFlexibleWidth(authored ? authored->FlexibleWidth() : -1);
    element.SetMinHeight(height.min);
    element.SetPreferredHeight(height.preferred);
    element.SetFlexibleHeight(authored ? authored->FlexibleHeight() : -1);
    element.SetMaxWidth(authored ? authored->MaxWidth() : -1);
    element.SetMaxHeight(authored ? authored->MaxHeight() : -1);
}

void RecycledPlaces::EndLayout(int scrollAxis) {
    // Breadth reads m_axis, so the axis is set first.
    m_axis = scrollAxis;
    m_breadth = Breadth();
    m_longestPlace = 0;
    m_places.clear();
    // With the list's pivot and area, the parking rectangle gives a placeholder the same place
    // that it had in the list.
    m_parking->SetPivot(m_list->Pivot());
    m_parking->Stretch();
    for (int i = 0; i < m_count; ++i) {
        RectTransform& placeholder = *m_placeholders[i];
        const Vector2 position = placeholder.LocalPosition();
        const Rect area = placeholder.GetRect();
        m_places.push_back({Rect::FromCorners(position + area.Min(), position + area.Max()), i});
        m_longestPlace = std::max(m_longestPlace, area.Size()[m_axis]);
        placeholder.SwapSiblingIndex(*m_list->Children().back());
        placeholder.SetParent(m_parking, false);
    }
    std::ranges::stable_sort(m_places, {}, [this](const Place& place) { return place.area.Min()[m_axis]; });
}

float RecycledPlaces::Breadth() const { return m_list->GetRect().Size()[1 - m_axis]; }

bool RecycledPlaces::IsOutOfDate() const { return std::abs(Breadth() - m_breadth) > 0.5f; }

std::vector<int> RecycledPlaces::Overlapping(const Rect& view) const {
    const auto lowerEdge = [this](const Place& place) { return place.area.Min()[m_axis]; };
    // A place that begins before the view may reach into it, but by no more than the longest. For
    // a view from 100 to 300 and a longest place of 50, the search starts at lower edge 50 and
    // ends past 300.
    const auto first = std::ranges::lower_bound(m_places, view.Min()[m_axis] - m_longestPlace, {}, lowerEdge);
    std::vector<int> indices;
    for (auto place = first; place != m_places.end() && lowerEdge(*place) <= view.Max()[m_axis]; ++place) {
        const bool touches = glm::all(glm::lessThanEqual(place->area.Min(), view.Max())) &&
                             glm::all(glm::greaterThanEqual(place->area.Max(), view.Min()));
        if (touches) indices.push_back(place->index);
    }
    // Edge order need not be index order: in a list that runs downward the last position has the
    // lowest edge.
    std::ranges::sort(indices);
    return indices;
}

void RecycledPlaces::MoveInto(int index, RectTransform& item) const {
    const RectTransform& place = *m_placeholders.at(index);
    item.SetAnchors(place.AnchorMin(), place.AnchorMax());
    item.SetOffsets(place.OffsetMin(), place.OffsetMax());
}

}  // namespace KW::Frontend
