/*
 * Shows a list of filter presets and passes the tapped one to the inventory screen. The modal
 * fills its populator from mixed entries; each preset row finds the MarketplaceStateData payload
 * on its screen's flow stack and asks that payload's controller for its counts. Flags on the
 * shared FilterPresetOption objects give a row its mark when it is built, while later redraws
 * compare against the payload's selected option. A separate widget shows title and count values
 * that are pushed to it from outside.
 */
#include "game/ui/inventory/InventoryFilterPresets.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/PlayerInventoryScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(InventoryFilterPresetModal);
ENGINE_REGISTER(FilterPresetSelectionView);
ENGINE_REGISTER(InventoryFilterPresetWidget);

void InventoryFilterPresetModal::Describe(Type<InventoryFilterPresetModal>& type) {
    type.Field("m_contentPopulator", &InventoryFilterPresetModal::m_contentPopulator)
        .Handler("OnClose", &InventoryFilterPresetModal::OnClose);
}

std::string InventoryFilterPresetModal::GetPrefabId(const Value& option) {
    if (option.IsDictionary()) return "Title";
    if (option.AsRef<FilterPresetOption>()) return "FilterPresetSelectionView";
    return {};
}

void InventoryFilterPresetModal::Init(const std::vector<Value>& visualOptions, Options filterPresetSelectionOptions,
                                      const Ref<FilterPresetOption>& startingOption) {
    m_dd = GetComponent<UIDataDictionary>();
    m_filterPresetSelectionOptions = std::move(filterPresetSelectionOptions);
    // Runs before Populate because each row copies IsSelected when it is built; in the other order
    // the rows would start from stale flags.
    SetSelectedEventOption(startingOption);
    if (m_contentPopulator) m_contentPopulator->Populate(visualOptions, &GetPrefabId);
    SetActive(false);
}

// A null option matches no preset and so clears the flags. Rows already built redraw from the
// payload's selected option rather than from these flags, so the payload must hold the new choice
// before this is called on a filled list.
void InventoryFilterPresetModal::SetSelectedEventOption(const Ref<FilterPresetOption>& option) {
    for (const auto& preset : m_filterPresetSelectionOptions) preset->IsSelected = preset == option;
    ForEachShownView([](FilterPresetSelectionView& view) { view.RefreshSelected(); });
}

void InventoryFilterPresetModal::Open() {
    SetActive(true);
    ForEachShownView([](FilterPresetSelectionView& view) { view.RefreshPlayers(); });
}

void InventoryFilterPresetModal::SetActive(bool shown) const { GetSceneObject()->SetActive(shown); }

bool InventoryFilterPresetModal::IsActive() const { return GetSceneObject()->ActiveSelf(); }

template <class Visit>
void InventoryFilterPresetModal::ForEachShownView(Visit visit) const {
    if (!m_contentPopulator) return;
    for (const auto& view : m_contentPopulator->GetComponentsInChildren<FilterPresetSelectionView>()) visit(*view);
}

void FilterPresetSelectionView::Describe(Type<FilterPresetSelectionView>& type) {
    type.Handler("OnSelect", &FilterPresetSelectionView::OnSelect);
}

void FilterPresetSelectionView::OnInitItem(int /*index*/, const Value& data) {
    m_dd = GetComponent<UIDataDictionary>();
    m_filterPresetOption = data.AsRef<FilterPresetOption>();
    if (!m_filterPresetOption || !m_dd) return;
    m_dd->SetVariables({{"title", m_filterPresetOption->Title()},
                        {"sub_title", m_filterPresetOption->Name},
                        {"is_selected", m_filterPresetOption->IsSelected}});
    const auto screen = GetComponentInParent<FEScreen>(true);
    m_stateData =
        FEFlowController::Instance()->FindFlowStateDataOnStack<MarketplaceStateData>(screen ? screen->StackName() : "");
    // Has to follow the payload lookup, since RefreshPlayers returns at once while m_stateData is
    // null.
    RefreshPlayers();
}

void FilterPresetSelectionView::RefreshPlayers() {
    if (!m_stateData || !m_filterPresetOption || !m_dd) return;
    int numerator = 0;
    int denominator = 0;
    // The pair is published only on success, so a controller that sets both numbers to -1 and
    // returns false leaves the row's earlier counts in place.
    if (m_stateData->m_controller->TryGetFilterPresetValues(m_filterPresetOption->ControllerData(), numerator,
                                                            denominator))
        m_dd->SetVariables({{"numerator", numerator}, {"denominator", denominator}});
}

void FilterPresetSelectionView::RefreshSelected() {
    if (!m_stateData || !m_dd) return;
    m_dd->SetVariable("is_selected", m_stateData->m_selectedFilterPresetOption == m_filterPresetOption);
}

void FilterPresetSelectionView::OnSelect() {
    if (const auto screen = GetComponentInParent<PlayerInventoryScreen>(true))
        screen->SetFilterPresetOption(m_filterPresetOption, false);
}

void InventoryFilterPresetWidget::Start() {
    // A dictionary that is already set means UpdateValues ran before Start, and blanking now would
    // wipe the values it published.
    if (!m_dd) UpdateValues({});
}

void InventoryFilterPresetWidget::UpdateValues(const Dictionary& keyValues) {
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_dd) return;
    if (!keyValues.IsEmpty()) return m_dd->SetVariables(keyValues);
    m_dd->SetVariables({{"title", ""}, {"sub_title", ""}, {"numerator", -1}, {"denominator", -1}});
}

}  // namespace Brim
