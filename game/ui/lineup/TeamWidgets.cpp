/*
 * Turns pointer events on the lineup editor's cards and slots into calls on EditTeamScreen, and
 * shows the state that the screen hands back. A card reports the start, movement and end of a
 * drag; a slot reports drops and taps, and passes its player on to the card widget beneath it.
 * Both find their neighbours in Link, which runs from Awake or from the first call that fills the
 * widget, whichever comes first.
 */
#include "game/ui/lineup/TeamWidgets.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(TeamPlayerWidget);
ENGINE_REGISTER(TeamPositionWidget);

void TeamPlayerWidget::Link() {
    // A set m_dd marks the links as made, so repeated calls cost nothing.
    if (m_dd) return;
    m_dd = GetComponent<UIDataDictionary>();
    m_screen = GetComponentInParent<EditTeamScreen>(true);
}

void TeamPlayerWidget::OnInitItem(int, const Value& item) {
    const auto entry = item.AsRef<EditTeamScreen::Player>();
    if (!entry)
        return KW::Debug::LogError(Format("TeamPlayerWidget populated with invalid object {0}", item.ToString()));
    Show(entry);
}

void TeamPlayerWidget::Show(const Ref<EditTeamScreen::Player>& entry) {
    Link();
    m_entry = entry;
    m_dd->SetVariables({{"is_in_team", entry->HoldsSlot()},
                        {"is_dragging", false},
                        {"valid_for_position", entry->Valid},
                        {"is_new", entry->IsNew},
                        {"power", entry->Card->TotalPower}});
    if (const auto card = GetComponentInChildren<PlayerCardWidget>(true)) card->Init(entry->Card, entry->IsNew, true);
}

// The null tests come first, and a false result therefore also promises the pointer handlers that
// m_entry and m_screen are set.
bool TeamPlayerWidget::ShouldBlockDrag() const {
    return !m_entry || !m_screen || m_screen->ShouldBlockDrag(*m_entry->Card);
}

// Empty when the widget has no RectTransform or the screen point cannot be mapped to a world
// position.
std::optional<Vector3> TeamPlayerWidget::PointerInWorld(const PointerEventData& event) const {
    const auto rect = GetTransform().As<RectTransform>();
    return rect ? rect->ScreenPointToWorld(event.position, event.PressCamera().Get()) : std::nullopt;
}

void TeamPlayerWidget::OnPointerDown(PointerEventData&) {
    if (!ShouldBlockDrag()) m_screen->HighlightPositions(m_entry->CardRole, m_entry->Index);
}

void TeamPlayerWidget::OnBeginDrag(PointerEventData& event) {
    if (ShouldBlockDrag()) return;
    m_dd->SetVariable("is_dragging", true);
    const Vector3 position = GetTransform()->Position();
    // If the pointer cannot be mapped, the card's own position stands in for it and the x and y
    // offsets become 0.
    const Vector3 pointer = PointerInWorld(event).value_or(position);
    // Keeps the card from jumping to the finger: a card at x 5 grabbed at x 3 stores 2, and a
    // pointer at x 7 then puts it at 9. The z is the card's own depth and not a difference, so
    // OnDrag passes it on unchanged.
    m_dragOffset = {position.x - pointer.x, position.y - pointer.y, position.z};
    m_screen->DragStart(m_entry);
}

void TeamPlayerWidget::OnDrag(PointerEventData& event) {
    if (ShouldBlockDrag()) return;
    if (const auto pointer = PointerInWorld(event))
        m_screen->Drag({m_dragOffset.x + pointer->x, m_dragOffset.y + pointer->y, m_dragOffset.z});
}

void TeamPlayerWidget::OnEndDrag(PointerEventData&) {
    if (ShouldBlockDrag()) return;
    m_dd->SetVariable("is_dragging", false);
    // The empty handle says that no slot is named here; a drop on a slot is reported by
    // TeamPositionWidget::OnDrop.
    m_screen->DropPlayer({});
}

void TeamPositionWidget::Describe(Type<TeamPositionWidget>& type) { type.Field("m_role", &TeamPositionWidget::m_role); }

void TeamPositionWidget::Link() {
    if (m_dd) return;
    m_dd = GetComponent<UIDataDictionary>();
    m_screen = GetComponentInParent<EditTeamScreen>(true);
    m_card = GetComponentInChildren<TeamPlayerWidget>(true);
}

void TeamPositionWidget::Init(int roleIndex) {
    Link();
    m_roleIndex = roleIndex;
    // Role and index together tell apart slots of the same role, with ids ending in "_0", "_1" and
    // so on.
    m_roleId = EnumName(m_role) + "_" + std::to_string(roleIndex);
    const auto parent = GetTransform()->Parent();
    // The parent object's name has to match an eTeamSection value; a missing parent or another
    // name gives Num.
    m_teamSection = parent ? ParseEnum<eTeamSection>(parent->GetSceneObject()->Name()).value_or(eTeamSection::Num)
                           : eTeamSection::Num;
    m_filledPower = UpgradePlayerParams::Instance()->ShadowPlayerPower();
    m_dd->SetVariables({{"role", m_role}, {"role_id", m_roleId}, {"has_player", false}, {"highlight", ""}});
}

void TeamPositionWidget::SetPlayer(const Ref<EditTeamScreen::Player>& entry, bool isSelected) {
    Link();
    m_player = entry;
    m_dd->SetVariables({{"role", m_role}, {"is_selected", isSelected}, {"has_player", bool(entry)}, {"lifted", false}});
    if (entry) {
        // The slot writes itself into the entry, so the entry knows which position it fills. An
        // empty slot has no entry to update.
        entry->FilledRole = m_role;
        entry->FilledRoleIndex = m_roleIndex;
        m_filledPower = entry->Card->TotalPower;
        if (m_card) m_card->Show(entry);
    } else {
        // An empty slot counts with the shadow player's power, so FilledPower has a value for it
        // too.
        m_filledPower = UpgradePlayerParams::Instance()->ShadowPlayerPower();
        m_dd->SetVariable("backup_power", m_filledPower);
    }
}

void TeamPositionWidget::SetSelected(bool isSelected) { m_dd->SetVariable("is_selected", isSelected); }

void TeamPositionWidget::DragStart(const EditTeamScreen::Player& entry, bool isDuplicate) {
    // When the dragged card is a duplicate, the slot that holds a card of the same definition is
    // the valid one, whatever the roles; otherwise the role decides.
    const bool valid =
        isDuplicate ? m_player && m_player->Card->m_defId == entry.Card->m_defId : entry.CanFillRole(m_role);
    m_dd->SetVariable("highlight", valid ? "Valid" : "Invalid");
}

void TeamPositionWidget::DragEnd() {
    m_dd->SetVariables({{"highlight", ""}, {"is_selected", false}, {"lifted", false}});
}

// The card stays active, since the drag's events go to it.
void TeamPositionWidget::ShowPlaceholder() { m_dd->SetVariable("lifted", true); }

void TeamPositionWidget::OnDrop(PointerEventData&) {
    if (m_screen) m_screen->DropPlayer(Handle<TeamPositionWidget>(this));
}

void TeamPositionWidget::OnPointerClick(PointerEventData& event) {
    // The end of a drag that started on this slot's card is no tap.
    if (m_screen && !event.dragging) m_screen->SelectPosition(Handle<TeamPositionWidget>(this));
}

}  // namespace Brim
