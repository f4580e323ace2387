/*
 * Fills the sort picker from the flow's state data and reports the player's choice back through
 * the callbacks that came with it. On activation the modal turns the sorter's option names into
 * row data, and each row receives one piece through OnInitItem. A chosen row calls the owner's
 * select callback and then the modal's OnClose, which tells the owner and sends the flow on.
 */
#include "game/ui/inventory/filters/SortModal.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/ui/shell/payloads/FilterStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(SortModal);
ENGINE_REGISTER(SortOption);

void SortModal::Describe(Type<SortModal>& type) {
    type.Handler("OnClose", &SortModal::OnClose).Handler("OnClearSort", &SortModal::OnClearSort);
}

void SortModal::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void SortModal::OnScreenActivated() {
    m_stateData = FEFlowController::Instance()->GetFlowStateData<SortStateData>();
    if (!m_stateData) return;
    m_inventorySorter = m_stateData->InventorySorter;
    List options;
    // A name that matches no sort function gets no row. The current sort is copied into each row,
    // so the selected mark is as of this activation.
    for (const std::string& name : m_inventorySorter->CurrentSortOptions())
        if (const auto function = ParseEnum<eSortFunction>(name))
            options.Add(Make<SortOptionData>(*function, m_stateData->CurrentSort, Callback<>(this, &SortModal::OnClose),
                                             m_stateData->OnSelect));
    m_dd->SetVariable("sort_options", options);
}

void SortModal::OnClose() {
    if (m_stateData && m_stateData->OnClose) m_stateData->OnClose();
    FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

void SortModal::OnClearSort() {
    // Clearing runs the owner's OnClear alone, not its OnClose.
    if (m_stateData && m_stateData->OnClear) m_stateData->OnClear();
    FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

void SortOption::Describe(Type<SortOption>& type) { type.Handler("OnSelect", &SortOption::OnSelect); }

void SortOption::OnInitItem(int /*index*/, const Value& data) {
    m_data = data.AsRef<SortModal::SortOptionData>();
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_data || !m_dd) return;
    // Underscores become spaces for display, so a function spelled BY_NAME would read "BY NAME".
    m_dd->SetVariables({{"name", Replace(EnumName(m_data->Function), "_", " ")}, {"selected", m_data->IsSelected()}});
}

void SortOption::OnSelect() {
    if (!m_data) return;
    // Copies, since closing the picker may drop this row.
    const auto select = m_data->OnSelect;
    const auto close = m_data->OnClose;
    const SortModal::eSortFunction function = m_data->Function;
    // The choice goes out before the close, so the owner has the new sort by the time the flow
    // leaves the picker.
    if (select) select(function);
    if (close) close();
}

}  // namespace Brim
