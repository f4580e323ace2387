/*
 * Binds one InventorySection to a list element: OnInitItem writes its texts and entry count to the
 * dictionary on the same object, then hands the entries to TrainPlayerModeHelper for the nested
 * grid.
 */
#include "game/ui/training/TrainPlayerInventorySectionView.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/training/TrainPlayerModeHelper.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(TrainPlayerInventorySectionView);

void TrainPlayerInventorySectionView::Describe(Type<TrainPlayerInventorySectionView>& type) {
    type.Field("m_grid", &TrainPlayerInventorySectionView::m_grid);
}

void TrainPlayerInventorySectionView::OnInitItem(int, const Value& data) {
    const auto section = data.AsRef<InventorySection>();
    const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // Without a section or a dictionary, the element keeps what it showed before.
    if (!section || !dd) return;
    // An empty section is bound too, with a count of 0.
    dd->SetVariables({{"label", section->m_title},
                      {"subheader", section->m_subHeader},
                      {"count", static_cast<int>(section->m_data.size())}});
    if (m_grid) TrainPlayerModeHelper::ShowInventory(*m_grid, section->m_data, "ResourceItem");
}

}  // namespace Brim
