#include "game/ui/training/TrainPlayerItemWidget.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/training/TrainPlayerScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(TrainPlayerItemWidget);

void TrainPlayerItemWidget::Describe(Type<TrainPlayerItemWidget>& type) {
    type.Field("m_playerCardWidget", &TrainPlayerItemWidget::m_playerCardWidget)
        .Handler("OnSelectClicked", &TrainPlayerItemWidget::OnSelectClicked);
}

Ref<TrainPlayerStateData> TrainPlayerItemWidget::StateData() const {
    return m_screen ? m_screen->StateData() : nullptr;
}

void TrainPlayerItemWidget::OnInitItem(int /*index*/, const Value& data) {
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_screen) {
        m_screen = GetComponentInParent<TrainPlayerScreen>(true);
        if (m_screen) m_screen->m_onIngredientSelected.Add(this, &TrainPlayerItemWidget::Refresh);
    }
    m_entry = data.AsRef<TrainPlayerWidgetData>();
    if (!m_entry || !m_dd) return;
    m_entry->m_onAutoSelection = {this, &TrainPlayerItemWidget::Refresh};
    if (m_entry->HasPlayerItem() && m_playerCardWidget) m_playerCardWidget->Init(m_entry->PlayerItem(), false, false);
    Refresh();
}

void TrainPlayerItemWidget::OnDestroy() {
    if (m_screen) m_screen->m_onIngredientSelected.Remove(this, &TrainPlayerItemWidget::Refresh);
}

bool TrainPlayerItemWidget::IsSelected() const {
    const auto state = StateData();
    return state && m_entry && state->InventorySelecter->Contains({m_entry});
}

void TrainPlayerItemWidget::Refresh() {
    if (!m_entry || !m_dd) return;
    const bool selected = IsSelected();
    m_dd->SetVariables({{"is_resource", m_entry->HasResource()},
                        {"type", m_entry->HasResource() ? Value(m_entry->Resource()) : Value("")},
                        {"resource_count", m_entry->ResourceCount()},
                        {"max_resource_count", m_entry->MaxResourceCount},
                        {"xp", selected ? m_entry->XpContribution : m_entry->MaxXpContribution()},
                        {"locked_by_player", m_entry->HasPlayerItem() && m_entry->PlayerItem()->m_lockedByPlayer},
                        {"selected", selected}});
}

void TrainPlayerItemWidget::OnSelectClear() {
    if (m_dd) m_dd->SetVariable("selected", false);
}

void TrainPlayerItemWidget::OnSelectClicked() {
    const auto state = StateData();
    if (!state || !m_entry) return;
    if (IsSelected()) {
        m_entry->SetResourceCount(0);
        state->InventorySelecter->ToggleSelection({m_entry}, true);
        return;
    }
    if (state->AtMaxXPCapacity) return MessageDialog::Show("TEXT_TrainingAtMaxCapacity", "TEXT_Ok");
    if (m_entry->HasPlayerItem() && m_entry->PlayerItem()->m_lockedByPlayer)
        return MessageDialog::Show("TEXT_TrainingIngredientLocked", "TEXT_Ok");
    Select();
}

/// A resource brings what the next level still needs, or all the player has.
void TrainPlayerItemWidget::Select() {
    const auto state = StateData();
    if (m_entry->HasResource()) {
        const int banked = state->PlayerItem()->m_xp;
        const int cap = TrainingParams::Instance()->GetRequiredCXPForLevel(state->PlayerItem()->m_rarity,
                                                                           state->PlayerItem()->m_level);
        m_entry->ChangeContribution(std::max(cap - banked - state->CurrentXP(), 1));
    }
    state->InventorySelecter->ToggleSelection({m_entry}, true);
}

}  // namespace Brim
