/*
 * Fills a list with an item per data entry, or, when it recycles, only for the positions in view.
 * Populate stores the data and either repopulates at once or sets m_populateOnEnable, which
 * OnEnable or LateUpdate picks up later. Repopulate releases what was shown and takes the full or
 * the recycled path; the recycled one records places, by which OnScrollChanged swaps items in and
 * out. m_children ties each index to its data, its rectangle and whether an item is showing there.
 */
#include "framework/frontend/lists/UIBasePopulator.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/layout/UiUtils.h"
#include "framework/frontend/lists/RecycledPlaces.h"
#include "framework/frontend/screens/FELayer.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

Handle<RectTransform> RectOf(const Handle<SceneObject>& item) {
    return item ? item->GetComponent<RectTransform>() : nullptr;
}

void SetLayoutEnabled(const Component& list, bool enabled) {
    for (const auto& controller : list.GetComponents<ILayoutController>()) {
        controller.As<Component>()->SetEnabled(enabled);
    }
}

}  // namespace

ENGINE_REGISTER(UIBasePopulator);

void UIBasePopulator::Describe(Type<UIBasePopulator>& type) {
    type.Field("m_recycleScroll", &UIBasePopulator::m_recycleScroll)
        .Field("m_forceRebuildChildFitters", &UIBasePopulator::m_forceRebuildChildFitters);
}

UIBasePopulator::UIBasePopulator() = default;

UIBasePopulator::~UIBasePopulator() = default;

void UIBasePopulator::Awake() {
    m_layout = GetComponent<LayoutGroup>();
    AttachScroll(m_recycleScroll);
}

void UIBasePopulator::OnEnable() {
    m_screenLayer = GetComponentInParent<FELayer>(true);
    // While the layer is leaving, the flag is not taken, so it stays set for LateUpdate.
    if (!IsLeaving() && std::exchange(m_populateOnEnable, false)) Repopulate();
}

void UIBasePopulator::LateUpdate() {
    if (IsLeaving()) return;
    // Data given while the layer was leaving, which came back without being disabled.
    if (std::exchange(m_populateOnEnable, false)) return Repopulate();
    if (!m_places || !IsRecycling()) return;
    // Checked in every frame, so a view that changes without a scroll event is noticed too.
    m_places->IsOutOfDate() ? Repopulate() : OnScrollChanged();
}

bool UIBasePopulator::IsLeaving() const { return m_screenLayer && m_screenLayer->IsTransitioningOut(); }

void UIBasePopulator::AttachScroll(const Handle<ScrollView>& scroll) {
    if (m_recycleScroll) m_recycleScroll->onValueChanged.Remove(this);
    m_recycleScroll = scroll;
    if (!scroll) return;
    if (!GetComponent<LayoutGroup>()) {
        return Debug::LogError(
            "Populator " + GetName() + " can only use recycleable scroll behaviour if a layout is provided", this);
    }
    scroll->onValueChanged.Add(this, &UIBasePopulator::OnScrollChanged);
}

void UIBasePopulator::Populate(const Value& datas, GetPrefabIdDelegate getPrefabId) {
    m_data = List(datas.AsList().Items());
    m_getPrefabIdOnEnable = std::move(getPrefabId);
    // Data given again while this waits replaces the earlier data, so one population with the
    // newest follows.
    m_populateOnEnable = !HasAwoken() || !GetSceneObject()->ActiveInHierarchy() || IsLeaving();
    if (!m_populateOnEnable) Repopulate();
}

void UIBasePopulator::Repopulate() {
    const List data = m_data.AsList();
    m_dataCount = data.Count();
    // Never shrinks here: after five entries and then three, the last two remain. The release loop
    // covers them too, so their items are let go.
    if (GetItemCount() < m_dataCount) m_children.resize(m_dataCount);
    for (int i = 0; i < m_dataCount; ++i) m_children[i].m_data = data.At(i);

    // All are released before any new item is asked for. Release leaves m_rect as it was, and
    // PopulateFullList compares it with the new item.
    for (int i = 0; i < GetItemCount(); ++i) Release(i);
    m_inView.clear();
    PrePopulate();
    IsRecycling() ? PopulateRecycled() : PopulateFullList();
    GetSceneObject()->SendMessage("OnGridPopulated");
    OnGridPopulated.Raise();
}

void UIBasePopulator::PopulateFullList() {
    // The same items, shown already in the same places, have the layout that they would be given before their data,
    // unless it waits to be rebuilt: a list given new data in every frame is laid out once a frame rather than twice.
    bool asLaidOut = m_layout && m_laidOut == m_dataCount && !LayoutRebuilder::IsMarked(OwnRect());
    int placed = 0;
    for (int i = 0; i < m_dataCount; ++i) {
        const Handle<SceneObject> item = PopulateItem(i, m_children[i].m_data);
        if (!item) {
            asLaidOut = false;
            continue;
        }
        const Handle<RectTransform> rect = RectOf(item);
        // The tests for activity and sibling index come before the calls below, which would make
        // them true.
        asLaidOut = asLaidOut && rect == m_children[i].m_rect && item->ActiveSelf() &&
                    item->GetTransform()->SiblingIndex() == m_siblingIndexOffset + placed;
        m_children[i].m_showing = true;
        m_children[i].m_rect = rect;
        // Missing items leave no gap: with offset 1 and nothing for index 1 of three, indices 0
        // and 2 take siblings 1 and 2.
        item->GetTransform()->SetSiblingIndex(m_siblingIndexOffset + placed++);
        item->SetActive(true);
    }
    if (DisableLateChildren(placed)) asLaidOut = false;
    // Once before, so that items can read their size, and once after, since their data may change it: unless the
    // items stood laid out already and their data asked for no layout, as a new colour or a number of the same width.
    if (m_layout && !asLaidOut) UiUtils::ForceRebuildLayoutImmediate(&OwnRect());
    IterateActiveItems([this](int index, const Handle<RectTransform>& item) {
        PopulateData(*item->GetSceneObject(), index);
        FitItem(*item);
    });
    // The data may have marked the list since, and then it is laid out again even if the items had
    // not moved.
    if (m_layout && !(asLaidOut && !LayoutRebuilder::IsMarked(OwnRect())))
        UiUtils::ForceRebuildLayoutImmediate(&OwnRect());
    // -1 matches no count, so after a missing item the next pass lays out in full.
    m_laidOut = placed == m_dataCount ? placed : -1;
}

void UIBasePopulator::PopulateRecycled() {
    m_laidOut = -1;
    // The places are worked out once, so the list must have its final breadth first.
    SetLayoutEnabled(*this, false);
    LayoutRebuilder::RebuildMarked();
    if (!m_places) m_places = std::make_unique<RecycledPlaces>(&OwnRect());
    m_places->BeginLayout(m_dataCount, m_siblingIndexOffset);
    // A grid gives all cells one size, so its items need no measuring.
    if (!m_layout.Is<GridLayoutGroup>()) MeasurePlaces();
    // Placeholders now hold the first positions, so leftover items from measuring are hidden here
    // and take no room.
    DisableLateChildren(m_dataCount);

    SetLayoutEnabled(*this, true);
    UiUtils::ForceRebuildLayoutImmediate(&OwnRect());
    // Off again, or the group would rearrange the real items that MoveInto places.
    SetLayoutEnabled(*this, false);
    m_places->EndLayout(m_recycleScroll->vertical ? 1 : 0);

    // Each position points to its placeholder until Show puts an item there, so GetItem has an
    // answer out of view too.
    for (int i = 0; i < m_dataCount; ++i) m_children[i].m_rect = m_places->Placeholder(i);
    for (const int index : m_places->Overlapping(UiUtils::RectInSpaceOf(m_recycleScroll->ViewRect(), OwnRect()))) {
        if (Show(index)) m_inView.push_back(index);
    }
}

void UIBasePopulator::MeasurePlaces() {
    for (int i = 0; i < m_dataCount; ++i) {
        const Handle<SceneObject> item = PopulateItem(i, m_children[i].m_data);
        if (!item) continue;
        RectTransform& rect = *RectOf(item);
        const bool wasActive = item->ActiveSelf();
        item->SetActive(true);
        // With a fitter the size depends on the data, so the data goes in first. Otherwise a
        // rebuild is needed only if the item was switched off.
        if (item->GetComponent<ContentSizeFitter>()) {
            PopulateData(*item, i);
            FitItem(rect);
        } else if (!wasActive) {
            UiUtils::ForceRebuildLayoutImmediate(&rect);
        }
        m_places->SizeLike(i, rect);
        DepopulateItem(item);
    }
}

void UIBasePopulator::OnScrollChanged() {
    // Waiting data will replace all items, so scrolling changes nothing until then.
    if (!m_places || !IsRecycling() || m_populateOnEnable || IsLeaving()) return;
    const std::vector<int> inView =
        m_places->Overlapping(UiUtils::RectInSpaceOf(m_recycleScroll->ViewRect(), OwnRect()));
    if (inView == m_inView) return;

    std::vector<Handle<RectTransform>> released;
    for (const int index : std::exchange(m_inView, {})) {
        if (std::ranges::binary_search(inView, index)) continue;
        // The item is noted and released before m_rect turns back to the placeholder; otherwise
        // the placeholder would be depopulated.
        released.push_back(m_children[index].m_rect);
        Release(index);
        m_children[index].m_rect = m_places->Placeholder(index);
        OnBecameInvisibleEvent.Raise(released.back(), m_children[index].m_data);
    }
    for (const int index : inView) {
        const bool isNew = !m_children[index].m_showing;
        // An index without an item stays out of m_inView, so the lists differ and it is tried
        // again on the next call.
        if (isNew && !Show(index)) continue;
        m_inView.push_back(index);
        // An item that is taken over stays switched on. If the view moves from 2-5 to 3-6 and
        // index 6 gets the item of 2, nothing is left to switch off.
        std::erase(released, m_children[index].m_rect);
        if (isNew) OnBecameVisibleEvent.Raise(m_children[index].m_rect, m_children[index].m_data);
    }
    for (const Handle<RectTransform>& unused : released) unused->GetSceneObject()->SetActive(false);
}

bool UIBasePopulator::Show(int index) {
    const Handle<RectTransform> item = RectOf(PopulateItem(index, m_children[index].m_data));
    if (!item) return false;
    m_children[index].m_showing = true;
    m_children[index].m_rect = item;
    // Placed and switched on before it gets its data, so that components can read their size;
    // fitted last, since the data may change it.
    m_places->MoveInto(index, *item);
    item->GetSceneObject()->SetActive(true);
    PopulateData(*item->GetSceneObject(), index);
    FitItem(*item);
    return true;
}

void UIBasePopulator::Release(int index) {
    Element& element = m_children[index];
    if (std::exchange(element.m_showing, false) && element.m_rect) DepopulateItem(element.m_rect->GetSceneObject());
}

void UIBasePopulator::PopulateData(const SceneObject& item, int index) const {
    const Value data = m_children[index].m_data;
    for (const auto& component : item.GetComponents<IGridPopulatorItem>()) component->OnInitItem(index, data);
}

void UIBasePopulator::FitItem(RectTransform& item) const {
    const Handle<ContentSizeFitter> fitter = item.GetComponent<ContentSizeFitter>();
    if (!fitter) return;
    UiUtils::ForceRebuildLayoutImmediate(&item);
    if (m_forceRebuildChildFitters) UiUtils::ManualProcessContentSizeFitter(*fitter);
}

// Returns whether one of these children was still switched on, since only that changes the layout.
// With offset 1 and three items, children from 4 on are hidden.
bool UIBasePopulator::DisableLateChildren(int itemCount) const {
    const Transform& list = *GetTransform();
    bool hid = false;
    for (int i = m_siblingIndexOffset + itemCount; i < list.ChildCount(); ++i) {
        const Handle<SceneObject> child = list.GetChild(i)->GetSceneObject();
        hid = hid || child->ActiveSelf();
        child->SetActive(false);
    }
    return hid;
}

Handle<SceneObject> UIBasePopulator::GetItem(int index) const {
    const Handle<RectTransform>& rect = m_children.at(index).m_rect;
    if (rect) return rect->GetSceneObject();
    Assert::LogError("UIBasePopulator.GetItem: child has null rect (" + GetName() + ")");
    Debug::LogErrorFormat("Null rect at index {0} for populator {1}", index, GetSceneObject()->Path());
    return nullptr;
}

void UIBasePopulator::IterateActiveItems(FunctionRef<void(int, const Handle<RectTransform>&)> visit) const {
    // The bounds are read anew on each turn and the handle is copied, since a visitor may change
    // m_children.
    for (int i = 0; i < std::min(m_dataCount, GetItemCount()); ++i) {
        if (m_children[i].m_showing) visit(i, Handle(m_children[i].m_rect));
    }
}

Handle<SceneObject> UIBasePopulator::CopyTemplate(const Handle<SceneObject>& itemPrefab) const {
    const Handle<SceneObject> copy = Instantiate(itemPrefab, GetTransform());
    copy->SetActive(false);
    return copy;
}

void UIBasePopulator::HideTemplate(const Handle<SceneObject>& itemPrefab) {
    // A template that stands in another scene could show beside its copies.
    if (itemPrefab && itemPrefab->GetScene() != Scenes::Templates()) itemPrefab->SetActive(false);
}

RectTransform& UIBasePopulator::OwnRect() const { return *GetComponent<RectTransform>(); }

}  // namespace KW::Frontend
