/*
 * Runs a filter dialog whose groups and options are views over a shared filter object. Activation
 * takes the filter from the flow's payload, drops unsupported categories and populates one view
 * per visible group, which in turn populates its options or sub-groups when first opened. A
 * toggled option reports up to the modal, which records the choice in the filter and has the view
 * read it back. The filter therefore holds the truth and the views only mirror its pending state.
 * Closing must settle that pending state first, because the callbacks and the groups' final open
 * or closed state depend on it.
 */
#include "game/ui/inventory/filters/FilterModal.h"

#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/scrolling/ScrollTargets.h"
#include "game/cards/inventory/BaseFilter.h"
#include "game/ui/inventory/InventoryScreenEnums.h"
#include "game/ui/inventory/filters/LayoutReloaderNode.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"
#include "game/ui/shell/payloads/FilterStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(FilterModal);
ENGINE_REGISTER(InventoryFilterModal);
ENGINE_REGISTER(FilterGroupView);
ENGINE_REGISTER(FilterOptionView);
ENGINE_REGISTER(FilterOptionViewUninteractable);

void FilterModal::Describe(Type<FilterModal>& type) {
    // No method of the modal assigns these fields; they are exposed by name to be set from
    // outside. Several methods therefore test them before use.
    type.Field("m_filterPopulator", &FilterModal::m_filterPopulator)
        .Field("m_scrollRect", &FilterModal::m_scrollRect)
        .Field("m_resizable", &FilterModal::m_resizable)
        .Handler("OnFiltersCleared", &FilterModal::OnFiltersCleared)
        .Handler("OnClose", &FilterModal::OnClose);
}

void FilterModal::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

// Gives the modal a filter without a flow payload. Until an activation supplies one, the base
// Apply and Close hooks find no state data and do nothing.
void FilterModal::Init(const Ref<BaseFilter>& filter) {
    m_filter = filter;
    SetActive(false);
}

void FilterModal::OnScreenActivated() {
    m_stateData = FEFlowController::Instance()->GetFlowStateData<FilterStateData>();
    if (!m_stateData) return;
    m_filter = m_stateData->InventoryFilter;
    ReloadGroupLayouts();
    // The list is emptied first and filled again only after unsupported categories are removed, so
    // the groups shown come from the trimmed filter.
    m_filterPopulator->Populate(List());
    RemoveUnsupportedCategoryFilters(m_stateData->Tab, m_stateData->Config);
    m_filterPopulator->Populate(m_filter->GetVisibleFilterGroups());
    // The exchange empties the member and stops the earlier scroll, so two routines never pull the
    // content in different directions.
    std::exchange(m_scrollRoutine, {}).Stop();
    m_scrollRoutine = StartRoutine(UpdateScroll(m_filter->GetFirstSelectedFilterGroupIndexOrDefault()));
}

void FilterModal::OnFocus(bool /*initial*/) {
    if (m_resizable) ReloadGroupLayouts();
}

void FilterModal::ReloadGroupLayouts() const {
    if (const auto node = m_filterPopulator ? m_filterPopulator->GetComponent<LayoutReloaderNode>() : nullptr)
        node->ReloadWholeTree();
}

void FilterModal::OnFilterToggled(FilterOptionView& optionView) {
    if (!m_filter || !optionView.FilterOption() || !optionView.Toggle()) return;
    // The choice goes to the filter first and the view is then refreshed from it, so the toggle
    // shows what the filter accepted rather than what was pressed.
    m_filter->SelectFilterOption(*optionView.FilterOption(), optionView.Toggle()->IsOn());
    optionView.UpdateSelectedState();
}

void FilterModal::OnFiltersCleared() {
    if (!m_filter) return;
    FiltersCleared();
    RefreshOptionViews();
}

void FilterModal::OnClose(bool apply) {
    if (!m_filter) return;
    if (apply) {
        // Pending choices are saved before Apply, so that the opener's callback sees the confirmed
        // filter.
        m_filter->SavePendingFilters();
        Apply();
    } else {
        m_filter->ClearPendingChanges();
    }
    RefreshOptionViews();
    Close(apply);
    // Groups settle last, when pending choices have been saved or dropped, since each decides from
    // the filter whether to stay open.
    if (m_resizable)
        for (const auto& group : m_filterPopulator->GetComponentsInChildren<FilterGroupView>()) group->OnClose();
    FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

// Groups not yet populated have no option views to refresh; theirs read the pending state in
// OnInitItem when they are created.
void FilterModal::RefreshOptionViews() const {
    for (const auto& view : m_filterPopulator->GetComponentsInChildren<FilterOptionView>()) view->UpdateSelectedState();
}

// With four groups, index 3 gives 3 - (4 - 1) = 0 and index 1 gives -2. Without a filter the index
// itself is returned, so only index 0 compares as last.
int FilterModal::CompareIndexToLastElement(int index) const {
    return m_filter ? index - (m_filter->FilterGroupCount() - 1) : index;
}

void FilterModal::ScrollToElement(int index) {
    std::exchange(m_scrollRoutine, {}).Stop();
    m_scrollRoutine = StartRoutine(UpdateScroll(index));
}

Routine FilterModal::UpdateScroll(int index) {
    if (!m_scrollRect) co_return;
    // The first group needs no target: the content goes straight to the top, and movement is
    // stopped first so that it does not drift away again.
    if (index == 0) {
        m_scrollRect->StopMovement();
        m_scrollRect->SetVerticalNormalizedPosition(1);
        co_return;
    }
    // The layout may still be settling, so the target is followed until it stays put.
    for (;;) {
        // The item is looked up anew each frame, as the views may be rebuilt while waiting. The
        // routine ends when the target is gone, when a step no longer moves the content, or when
        // the player presses, which hands scrolling back to them.
        const Handle<SceneObject> item = m_filterPopulator->GetItem(index);
        const Handle<RectTransform> target = item ? item->GetComponent<RectTransform>() : nullptr;
        if (!target || !ScrollTo(*target) || Input::WasPrimaryPressed()) co_return;
        co_await NextFrame();
    }
}

// Dereferences m_scrollRect, which UpdateScroll has tested before calling.
bool FilterModal::ScrollTo(const RectTransform& target) const {
    return ScrollTargets::JumpTo(*m_scrollRect, DD_ScrollToElementBase::GetTargetScrollPos(*m_scrollRect, target));
}

void InventoryFilterModal::Describe(Type<InventoryFilterModal>& type) { type.Base<FilterModal>(); }

void FilterModal::FiltersCleared() {
    // Apply runs only if the filter returns true from clearing, so otherwise the opener is not
    // told.
    if (m_filter->ClearSelectedFilters()) Apply();
}

void FilterModal::Apply() {
    if (m_stateData && m_stateData->OnApply) m_stateData->OnApply();
}

void FilterModal::Close(bool apply) {
    if (m_stateData && m_stateData->OnClose) m_stateData->OnClose(apply);
}

void InventoryFilterModal::RemoveUnsupportedCategoryFilters(const std::string& tab,
                                                            const std::optional<MarketplaceConfig>& /*config*/) {
    // The tab arrives as text and must match the enum's name exactly; any other text counts as
    // being off the Inventory tab.
    const bool isInventory = tab == EnumName(InventoryScreenEnums::eTab::Inventory);
    for (const char* category : {"Base", "NAT"}) m_filter->RemoveUnsupportedCategoryFilter(isInventory, category);
}

void FilterGroupView::Describe(Type<FilterGroupView>& type) {
    type.Field("m_multiGridPopulator", &FilterGroupView::m_multiGridPopulator)
        .Field("m_subGroupPopulator", &FilterGroupView::m_subGroupPopulator)
        .Field("m_resizable", &FilterGroupView::m_resizable)
        .Handler("ToggleExpandedState", &FilterGroupView::ToggleExpandedState);
}

void FilterGroupView::OnInitItem(int index, const Value& data) {
    m_group = data.AsRef<FilterGroup>();
    m_index = index;
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_group || !m_dd) return;
    m_hasSubGroups = !m_group->m_subGroups.empty();
    m_dd->SetVariables({{"header", m_group->m_uiHeader}, {"has_subgroups", m_hasSubGroups}});

    const auto objectOf = [](const Handle<UIBasePopulator>& populator) {
        return populator ? populator->GetSceneObject() : Handle<SceneObject>();
    };
    // A group shows either sub-groups or options. The container in use becomes the content that
    // opens and closes, and the other is hidden for good.
    m_content = objectOf(m_hasSubGroups ? m_subGroupPopulator : m_multiGridPopulator);
    if (const auto unused = objectOf(m_hasSubGroups ? m_multiGridPopulator : m_subGroupPopulator))
        unused->SetActive(false);

    m_filterModal = GetComponentInParent<FilterModal>(true);
    // The view may be given another group, so what it populated before no longer counts.
    m_hasPopulated = false;
    const bool expanded = !m_resizable || HasSelected();
    // Expanded doubles as the reload argument: a group that starts closed builds no options until
    // it is opened. Scrolling is off so that setting up the list does not move it.
    SetExpandedState(expanded, expanded, false);
    // Runs after the expansion above so that toggle groups created by populating are reached too,
    // inactive ones included.
    for (const auto& group : GetComponentsInChildren<ToggleGroup>(true))
        group->allowSwitchOff = m_group->MultiSelectionAvailable;
}

bool FilterGroupView::HasSelected() const {
    return m_group && (m_group->HasSelectedOption() || m_group->HasPendingSelectedOption());
}

std::vector<Handle<FilterOptionView>> FilterGroupView::OptionViews() const {
    return GetComponentsInChildren<FilterOptionView>();
}

// Without a reload only the visibility and the bound variable change. With one, the content is
// populated once, and the layout and scroll steps follow only for resizable groups.
void FilterGroupView::SetExpandedState(bool expanded, bool shouldReload, bool scroll) {
    m_isExpanded = expanded;
    if (m_content) m_content->SetActive(expanded);
    if (m_dd) m_dd->SetVariable("expanded", expanded);
    if (!shouldReload) return;
    if (!m_hasPopulated) Populate();
    if (!m_resizable) return;
    // Sub-groups are laid out before the group itself, through the parent node of the first one,
    // which covers its siblings as well.
    if (m_hasSubGroups && expanded && m_subGroupPopulator)
        if (const auto first = m_subGroupPopulator->GetItem(0))
            if (const auto node = first->GetComponent<LayoutReloaderNode>(); node && node->Parent())
                node->Parent()->ReloadChildren(nullptr, true);
    // When closed, the content is inactive, so the group's own node is reloaded instead.
    const auto own =
        m_content && expanded ? m_content->GetComponent<LayoutReloaderNode>() : GetComponent<LayoutReloaderNode>();
    if (own) own->Reload();
    // Only the last group needs bringing into view: the others open downwards within it.
    if (expanded && scroll && m_filterModal && m_filterModal->CompareIndexToLastElement(m_index) == 0)
        m_filterModal->ScrollToElement(m_index);
}

void FilterGroupView::Populate() {
    // Set before the work, so a group without a sub-group populator logs its error once rather
    // than at each opening.
    m_hasPopulated = true;
    if (!m_hasSubGroups) {
        if (m_multiGridPopulator) m_multiGridPopulator->Populate(m_group->m_filterOptions, &GetPrefabId);
        return;
    }
    if (!m_subGroupPopulator)
        return KW::Debug::LogError(
            "Inventory Filter Sub Groups are not set up for recursive groups past a single level. Please reconsider");
    m_subGroupPopulator->Populate(m_group->m_subGroups);
}

// Picks the prefab for each option. Both disabled kinds give "locked"; anything else, a null
// option included, gives "unlocked".
std::string FilterGroupView::GetPrefabId(const Value& option) {
    using eSelectionType = FilterOption::eSelectionType;
    const auto filterOption = option.AsRef<FilterOption>();
    const bool isLocked = filterOption && (filterOption->SelectionType == eSelectionType::Disabled ||
                                           filterOption->SelectionType == eSelectionType::ConfigSubsetDisabled);
    return isLocked ? "locked" : "unlocked";
}

void FilterGroupView::OnClose() {
    if (!m_resizable || !m_group) return;
    if (m_subGroupPopulator)
        for (const auto& sub : m_subGroupPopulator->GetComponentsInChildren<FilterGroupView>())
            if (sub.Get() != this) sub->OnClose();
    // Nothing to do if the group already matches its saved choice and none is pending. An open
    // group whose choice was cleared has true against false, so it goes on and closes.
    if (m_isExpanded == m_group->HasSelectedOption() && !m_group->HasPendingSelectedOption()) return;
    SetExpandedState(HasSelected(), false, true);
}

void FilterOptionView::Describe(Type<FilterOptionView>& type) {
    type.Field("m_radioButton", &FilterOptionView::m_radioButton)
        .Field("m_toggle", &FilterOptionView::m_toggle)
        .Handler("OnToggled", &FilterOptionView::OnToggled);
}

Handle<Toggle> FilterOptionView::Toggle() const {
    return m_filterOption && m_filterOption->IsExclusive ? m_radioButton : m_toggle;
}

void FilterOptionView::OnInitItem(int /*index*/, const Value& data) {
    m_filterOption = data.AsRef<Brim::FilterOption>();
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_filterOption || !m_dd) return;
    m_dd->SetVariables({{"name", m_filterOption->Name}, {"is_exclusive", m_filterOption->IsExclusive}});
    // The state is set before the toggle joins its group below. A non-exclusive option gets a null
    // group, which also removes one left by an earlier option.
    UpdateSelectedState();
    if (const Handle<Engine::Toggle> toggle = Toggle()) {
        const auto group = m_radioButton ? m_radioButton->GetComponentInParent<ToggleGroup>(true) : nullptr;
        toggle->SetGroup(m_filterOption->IsExclusive ? group : nullptr);
    }
}

void FilterOptionView::UpdateSelectedState() {
    if (!m_filterOption) return;
    // Setting the toggle silently matters: a notification would reach OnToggled, then the modal,
    // which calls this method again.
    if (const Handle<Engine::Toggle> toggle = Toggle()) toggle->SetIsOnWithoutNotify(m_filterOption->IsPendingSelected);
    if (m_dd) m_dd->SetVariable("selected", m_filterOption->IsPendingSelected);
}

void FilterOptionView::OnToggled() {
    // The parent search includes inactive objects, and outside a modal the toggle has no effect.
    if (const auto modal = GetComponentInParent<FilterModal>(true)) modal->OnFilterToggled(*this);
}

// Keeps neither option nor dictionary, as there is no state to refresh later. The modal's refresh
// looks for FilterOptionView and passes this type by.
void FilterOptionViewUninteractable::OnInitItem(int /*index*/, const Value& data) {
    const auto option = data.AsRef<FilterOption>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (option && dd) dd->SetVariables({{"name", option->Name}, {"is_exclusive", option->IsExclusive}});
}

}  // namespace Brim
