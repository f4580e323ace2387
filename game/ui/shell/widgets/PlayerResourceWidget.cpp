/*
 * Writes one resource's icon and balance into the object's data dictionary, and again whenever the
 * player's resources change while the widget is enabled. The type comes from the asset or from
 * SetType, which the list item at the end calls with the type it reads from its data.
 */
#include "game/ui/shell/widgets/PlayerResourceWidget.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(PlayerResourceWidget);

void PlayerResourceWidget::Describe(Type<PlayerResourceWidget>& type) {
    type.Field("m_type", &PlayerResourceWidget::m_type);
}

void PlayerResourceWidget::OnEnable() {
    if (!PlayerData::Instance()) return;
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Add(this, &PlayerResourceWidget::OnResourceUpdated);
    // The event tells of later changes, so the present balance is fetched once by hand.
    OnResourceUpdated();
}

void PlayerResourceWidget::OnDisable() {
    if (!PlayerData::Instance()) return;
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this, &PlayerResourceWidget::OnResourceUpdated);
}

void PlayerResourceWidget::SetType(eResourceType type) {
    m_type = type;
    OnResourceUpdated();
}

void PlayerResourceWidget::OnResourceUpdated() {
    // NUM stands for no resource, so there is no balance to ask for, and the dictionary keeps what
    // it has.
    if (m_type == eResourceType::NUM) return;
    GetComponent<UIDataDictionary>()->SetVariables({{"type", PlayerResources::GetResourceIconString(m_type)},
                                                    {"value", PlayerData::GetResources()->GetResource(m_type)}});
}

namespace {

/// An item of a list of resource types, of their names, or of records that give one as "supplied_type".
class PlayerResourceWidgetGridItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const Value typeValue = data.IsDictionary() ? data.AsDictionary().Get("supplied_type") : data;
        // A name that matches no resource type falls back to xp, so the item still shows a
        // balance.
        const eResourceType type = ParseEnum<eResourceType>(typeValue.ToString(), true).value_or(eResourceType::xp);
        GetComponentInChildren<PlayerResourceWidget>(true)->SetType(type);
    }
};
ENGINE_REGISTER(PlayerResourceWidgetGridItem);

}  // namespace
}  // namespace Brim
