// The lineup editor's dock of unplaced cards, and how cards are dragged between it and the slots.

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/platform/Culture.h"
#include "engine/platform/StackTrace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/cards/filters/RosterFilterTests.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using KW::CoreAnalytics;
namespace Localization = KW::Frontend::Localization;

namespace {

using PlayerRef = Ref<EditTeamScreen::Player>;

// A card without a role of its own fits every section, even one for which no slot was found.
bool FitsAnyRole(const EditTeamScreen::Player& entry, const std::vector<eRole>& roles) {
    if (entry.CardRole == eRole::None) return true;
    return std::ranges::any_of(roles, [&](eRole role) { return entry.CanFillRole(role); });
}

/// The lineup has no second safety: a card that ends up there is reported, for the lineup turns it away.
void ReportBadPosition(const std::string& widgetRole, const std::string& widgetIndex,
                       const EditTeamScreen::Player& entry) {
    // Reads the filled role and index from the entry, so DropPlayer must call this after it places
    // a card but before it clears one.
    if (entry.FilledRoleIndex != 1 || entry.CardRole != eRole::ss) return;
    CoreAnalytics::Log("bad_position_error",
                       {{"stacktrace", StackTrace()},
                        {"widget_role", widgetRole},
                        {"widget_index", widgetIndex},
                        {"player_role", EnumName(entry.FilledRole)},
                        {"player_index", std::to_string(entry.FilledRoleIndex)},
                        {"player_def", entry.Card ? entry.Card->m_defId : ""}},
                       CoreAnalytics::ELASTICSEARCH);
}

/// The slot holds another card of the same player.
bool IsDuplicate(const TeamPositionWidget& slot, const EditTeamScreen::Player& entry) {
    // A slot that holds the very same card does not count, so dragging a card out of its own slot
    // is no duplicate. Both entries must have a card.
    const auto& held = slot.Player();
    return held && held->Card != entry.Card && held->Card->m_defId == entry.Card->m_defId;
}

/// Strongest first, then by last name.
bool RegularOrder(const PlayerRef& a, const PlayerRef& b) {
    // The name decides only between equals: 92 comes before 88 whatever the names, and two cards
    // of 90 go by last name in the player's culture.
    if (a->Card->TotalPower != b->Card->TotalPower) return a->Card->TotalPower > b->Card->TotalPower;
    return Culture::Current().Compare(a->Card->m_secondName, b->Card->m_secondName) < 0;
}

}  // namespace

void EditTeamScreen::LateUpdate() {
    // SetupPopulator records the new size, so the work is done once for each change of the dock
    // and not every frame.
    if (!m_dock || !m_stateData || m_dock->GetRect().Size() == m_dockSize) return;
    const int pageSize = m_pageSize;
    SetupPopulator();
    // The list is cut into pages by the page size, so a new one calls for a rebuild. It keeps the
    // page where it can.
    if (m_pageSize != pageSize) RefreshPlayerList(false);
}

void EditTeamScreen::SetupPopulator() {
    // This size stands while there is no dock, or while the dock is no wider than one card, as it
    // may be before its layout has run.
    m_pageSize = 8;
    if (!m_dock) return;
    m_dockSize = m_dock->GetRect().Size();
    if (m_dockSize.x <= m_cardWidth) return;
    // As many cards as fit across, in as many rows as the dock is tall enough for: one sideways, several upright.
    const int columns = std::max(1, static_cast<int>((m_dockSize.x - m_cardWidth) / (m_cardWidth + m_dockSpacing)));
    // The last row needs no spacing after it, hence the one added to the height. With a height of
    // 330, cards of 100 and a spacing of 10, 340 / 110 gives 3 rows. A width of 1000 with cards of
    // 150 gives 850 / 160, so 5 columns and a page of 15.
    const int rows = std::max(1, static_cast<int>((m_dockSize.y + m_dockSpacing) / (m_cardHeight + m_dockSpacing)));
    m_pageSize = columns * rows;
    if (const Handle<GridLayoutGroup> grid = m_dock->GetComponent<GridLayoutGroup>()) grid->SetConstraintCount(columns);
}

// Rebuilds the dock's list in three steps: choose the cards by the filter or else by the section's
// roles, sort them, then bring the page back in range. Cards that hold a slot are left out.
// Whatever changes the lineup, the filter or the section has to come through here for the dock to
// show it.
void EditTeamScreen::RefreshPlayerList(bool resetPage) {
    m_noCardsForSection = false;
    m_visiblePlayers.clear();
    const auto& filter = DockFilter();
    if (filter) {
        for (const auto& entry : m_players)
            if (filter->TestPlayer(*entry->Card) && !entry->HoldsSlot()) m_visiblePlayers.push_back(entry);
    } else {
        std::vector<eRole> roles;
        for (const auto& slot : m_slots)
            if (slot->TeamSection() == m_currentSection && std::ranges::count(roles, slot->Role()) == 0)
                roles.push_back(slot->Role());
        for (const auto& entry : m_players)
            if (FitsAnyRole(*entry, roles)) m_visiblePlayers.push_back(entry);
        // Taken before the placed cards are removed, so that it means that the player has no card
        // for the section at all. Once they are gone, an empty list can also mean that all of them
        // are in the lineup, and EmptyRosterState words the two differently.
        m_noCardsForSection = m_visiblePlayers.empty();
        std::erase_if(m_visiblePlayers, [](const auto& entry) { return entry->HoldsSlot(); });
    }

    const auto restricted = [this](const PlayerRef& entry) {
        // The one card that may be dragged goes to the front in either order below, so that it is
        // on the first page.
        return RestrictDragToPlayer && entry->Card == RestrictDragToPlayer;
    };
    if (IsEntryTeam()) {
        const auto lineup = Working();
        std::erase_if(m_visiblePlayers,
                      [&](const auto& entry) { return !lineup->IsPlayerAvailable(entry->Card->ID()); });
        const int required = lineup->GetCountOfRequiredPlayers();
        std::ranges::sort(m_visiblePlayers, [&](const PlayerRef& a, const PlayerRef& b) {
            if (restricted(a) != restricted(b)) return restricted(a);
            if (a->IsRequired != b->IsRequired) {
                // At the upper limit the required cards go last, and below the lower limit they go
                // first. With limits of 3 and 5, a lineup with 2 required cards lists them first,
                // one with 5 lists them last, and with 3 or 4 only the regular order counts.
                if (required >= m_maxRequiredPlayers) return b->IsRequired;
                if (required < m_minRequiredPlayers) return a->IsRequired;
            }
            return RegularOrder(a, b);
        });
    } else {
        std::ranges::sort(m_visiblePlayers, [&](const PlayerRef& a, const PlayerRef& b) {
            if (restricted(a) != restricted(b)) return restricted(a);
            return RegularOrder(a, b);
        });
    }

    // Placing a card can empty the last page. With 17 cards in pages of 8 the last page is 2; with
    // 16 left it is 15 / 8 = 1, and the dock steps back to it. An empty list gives page 0.
    const int lastPage = std::max(0, (static_cast<int>(m_visiblePlayers.size()) - 1) / m_pageSize);
    m_page = resetPage ? 0 : std::min(m_page, lastPage);
    if (IsEntryTeam()) UpdateEventStatus();
    UpdateRosterPlayers();
    RefreshTeamPower();
    NotifyLineupChanged();
}

// Publishes the current page from the list as it stands, without filtering or sorting again, which
// is all that turning a page needs.
void EditTeamScreen::UpdateRosterPlayers() {
    const int count = static_cast<int>(m_visiblePlayers.size());
    // Clamped so that a page beyond the list comes out empty instead of reading past its end. Page
    // 2 of 20 cards in pages of 8 runs from 16 to 20, and has_next is false because 24 is not
    // below 20.
    const int first = std::clamp(m_page * m_pageSize, 0, count);
    const int last = std::min(count, first + m_pageSize);
    List page;
    for (int i = first; i < last; ++i) page.Add(m_visiblePlayers[i]);
    const auto lineup = Working();
    m_dd->SetVariables(
        {{"dock_players", page},
         {"has_next", m_page * m_pageSize + m_pageSize < count},
         {"has_prev", m_page > 0},
         {"clear_button_state", lineup && lineup->HasPlayerInSection(m_currentSection) ? "Active" : "Inactive"},
         {"empty_roster_state", EmptyRosterState()}});
}

// The order of the tests matters, since several can hold at once: having no cards at all comes
// first, then a list with something to show, and only then the reasons for an empty one, from the
// most specific to the plain case that every card is placed.
std::string EditTeamScreen::EmptyRosterState() const {
    const char* noneForEntry = m_stateData->EventId().empty() ? "NoPlayersForProgramSagaMap" : "NoPlayersForEvent";
    if (m_players.empty()) return IsEntryTeam() ? noneForEntry : "True";
    if (!m_visiblePlayers.empty()) return "False";
    if (IsEntryTeam() && !m_teamValid) return noneForEntry;
    if (m_noCardsForSection) return "NoPlayersForSection";
    if (DockFilter()) return "Selection";
    return "AllAssigned";
}

void EditTeamScreen::NextPage() {
    if (!AllowActions) return;
    ++m_page;
    UpdateRosterPlayers();
}

void EditTeamScreen::PreviousPage() {
    if (!AllowActions) return;
    --m_page;
    UpdateRosterPlayers();
}

// Narrows the dock to the cards for one slot's role and goes back to the first page, since the old
// page number belonged to another list.
void EditTeamScreen::SelectPosition(const Handle<TeamPositionWidget>& slot) {
    if (!AllowPositionSelect) return;
    CardDockFilter filter;
    filter.Title = Localization::Get("TEXT_FilteredPosition_Short_" + EnumName(slot->Role()));
    filter.Role = slot->Role();
    filter.Test = RosterFilter::FilterCollection(std::make_shared<PositionFilter>(slot->Role()));
    DockFilter() = std::move(filter);
    m_dd->SetVariable("position_filter", slot->Role());
    RefreshPlayerList(true);
    AssignSlots();
}

void EditTeamScreen::DeselectPosition() {
    auto& filter = DockFilter();
    // With no filter set there is nothing to undo, and the rebuild of the list and slots is
    // spared.
    if (!filter) return;
    filter = std::nullopt;
    m_dd->SetVariable("position_filter", "All");
    RefreshPlayerList(true);
    AssignSlots();
}

bool EditTeamScreen::ShouldBlockDrag(const BrimPlayerItem& card) const {
    // Compares the card itself and not its definition, so another copy of the same player is
    // blocked too. Without a restriction nothing is.
    return RestrictDragToPlayer && RestrictDragToPlayer.Get() != &card;
}

void EditTeamScreen::DragStart(const Ref<Player>& entry) {
    m_draggedPlayer = entry;
    // Worked out once over all the slots, since each slot is told whether the player is already
    // somewhere in the lineup, not just whether it holds the other copy itself.
    const bool isDuplicate = std::ranges::any_of(m_slots, [&](const auto& slot) { return IsDuplicate(*slot, *entry); });
    for (const auto& slot : m_slots) {
        slot->DragStart(*entry, isDuplicate);
        if (slot->Player() == entry) slot->ShowPlaceholder();
    }
    if (m_draggedPlayerWidget) {
        m_draggedPlayerWidget->GetSceneObject()->SetActive(true);
        m_draggedPlayerWidget->Show(entry);
        if (m_infoPipsDisabled)
            for (const auto& card : m_draggedPlayerWidget->GetComponentsInChildren<PlayerCardWidget>(true))
                card->HideInfoPip();
    }
    m_dd->SetVariable("show_dragging_player_message", true);
}

void EditTeamScreen::Drag(Vector3 position) {
    if (m_draggedPlayerWidget) m_draggedPlayerWidget->GetTransform()->SetPosition(position);
}

void EditTeamScreen::DragEnd() {
    m_draggedPlayer = nullptr;
    if (m_draggedPlayerWidget) m_draggedPlayerWidget->GetSceneObject()->SetActive(false);
}

// Moves the dragged card into the target slot, or back to the dock when there is no target. The
// slots' widgets, the entries' filled roles and the working lineup each record who is placed
// where, and a change here has to keep them in step.
void EditTeamScreen::DropPlayer(const Handle<TeamPositionWidget>& target) {
    if (!m_draggedPlayer) return;
    const Ref<Player> dragged = m_draggedPlayer;
    if (target && !dragged->CanFillRole(target->Role())) return;
    const auto duplicate =
        std::ranges::find_if(m_slots, [&](const auto& slot) { return IsDuplicate(*slot, *dragged); });
    // Dropping on the slot that holds the other copy is allowed, because it replaces that copy.
    // Anywhere else in the lineup the player would appear twice.
    if (duplicate != m_slots.end() && target && *duplicate != target)
        return MessageDialog::Show(Localization::Format("TEXT_XAlreadyInLineup", dragged->Card->m_name), "TEXT_Ok");

    for (const auto& slot : m_slots) slot->DragEnd();
    // Not found when the card comes from the dock, and then there is no slot to empty or to swap
    // into.
    const auto source = std::ranges::find_if(m_slots, [&](const auto& slot) { return slot->Player() == dragged; });
    bool movedToSource = false;  // The card in the target swapped places with the dragged one.
    if (source != m_slots.end()) {
        const auto& from = *source;
        const Ref<Player> displaced = target ? target->Player() : nullptr;
        // A swap needs the displaced card to fit the slot that the dragged one leaves. Otherwise
        // that slot is emptied and the displaced card goes to the dock.
        if (displaced && displaced != dragged && displaced->CanFillRole(from->Role())) {
            from->SetPlayer(displaced, IsSelectedRole(from->Role()));
            SetLineupPosition(from->Role(), from->RoleIndex(), displaced->Card->ID());
            movedToSource = true;
        } else {
            // A card dropped on its own slot also passes here: the slot is emptied first and
            // filled again by the target's branch below.
            from->SetPlayer(nullptr, IsSelectedRole(from->Role()));
            SetLineupPosition(from->Role(), from->RoleIndex(), std::nullopt);
        }
    }
    if (target) {
        // Anyone else in the target goes back to the dock.
        if (const auto displaced = target->Player(); displaced && displaced != dragged && !movedToSource) {
            displaced->FilledRole = eRole::None;
            displaced->FilledRoleIndex = -1;
        }
        // Set before the report, which reads them, and before DeselectPosition, which rebuilds the
        // dock and the slots from the entries.
        dragged->FilledRole = target->Role();
        dragged->FilledRoleIndex = target->RoleIndex();
        ReportBadPosition(EnumName(target->Role()), std::to_string(target->RoleIndex()), *dragged);
        SetLineupPosition(target->Role(), target->RoleIndex(), dragged->Card->ID());
        // The role filter served to fill this position, so placing a card ends it and the dock
        // shows the whole section again.
        if (const auto& filter = DockFilter(); filter && filter->Role != eRole::None) DeselectPosition();
        target->SetPlayer(dragged, IsSelectedRole(target->Role()));
    } else if (dragged->HoldsSlot()) {
        // Reported before the role and index are cleared, since the report tells where the card
        // was.
        ReportBadPosition("null", "null", *dragged);
        // A source among the slots has already been cleared above. This covers a card whose place
        // is not among them, which would otherwise stay in the lineup.
        if (source == m_slots.end()) SetLineupPosition(dragged->FilledRole, dragged->FilledRoleIndex, std::nullopt);
        dragged->FilledRole = eRole::None;
        dragged->FilledRoleIndex = -1;
    }

    // Runs after all the placements, so that the dock, the page and the team's power reflect the
    // finished move. The page is kept, to let the player go on from the same place.
    RefreshPlayerList(false);
    m_dd->SetVariable("changes_made", WereChangesMade());
    DragEnd();
    m_dd->SetVariable("show_dragging_player_message", false);
    KW::Audio::SoundManager2D::Play("UI_Deselect");
    RefreshAllPips();
    const auto lineup = Working();
    CoreAnalytics::Log("roster_switch_player", {{"tab", EnumName(m_currentSection)},
                                                {"total_power", lineup ? lineup->m_teamPower : 0},
                                                {"tab_power", m_sectionPowers[static_cast<int>(m_currentSection)]},
                                                {"roster_team_id", m_stateData->LineupId()}});
    if (const auto aeo = AeoEvents::Instance()) aeo->OnRosterSwitchPlayer();
}

}  // namespace Brim
