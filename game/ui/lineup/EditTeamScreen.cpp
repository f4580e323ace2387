/*
 * Runs the lineup editor around a working copy of one lineup, which is compared with the committed
 * one to find unsaved changes. On activation the copy is created; Refresh then builds roster
 * entries from it, hands them to the slots and publishes the results through the data dictionary.
 * Edits go into the copy through SetLineupPosition, which keeps its power current, and
 * SaveToServer sends and commits it. Ordinary lineups are saved as the player leaves, while entry
 * lineups are left to their own save and exit paths. The card filter is shared by all visits and
 * cleared when the screen is disabled.
 */
#include "game/ui/lineup/EditTeamScreen.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Assert.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/cards/PlayerCardInfoPip.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/lineup/ILineupChangedHandler.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::CoreAnalytics;

namespace {

/// Shared by every visit, so that a bonus widget can set it before the screen opens.
Global<std::optional<EditTeamScreen::CardDockFilter>> g_cardDockFilter;

// The sections with a best-power figure. Their enum values serve as array indexes, and
// RefreshTeamPower reads offense, defense and backup as 0, 1 and 2, so the order of the enum
// matters.
constexpr std::array kTabbedSections{eTeamSection::Offense, eTeamSection::Defense, eTeamSection::Backup};
// Special is added here: it has a power and a mark for new players, but no best power and no share
// in the team's total.
constexpr std::array kNewMarkSections{eTeamSection::Offense, eTeamSection::Defense, eTeamSection::Backup,
                                      eTeamSection::Special};

// Builds variable names such as "new_player_offense" from Offense. Renaming an enumerator
// therefore changes the names that the bindings have to use.
std::string LowerName(eTeamSection section) { return ToLower(EnumName(section)); }

// The card's position text takes precedence, and its Role is the fallback for a text that names no
// role.
eRole ReadCardRole(const BrimPlayerItem& card) {
    return ParseEnum<eRole>(ToLower(card.m_position)).value_or(card.Role);
}

}  // namespace

ENGINE_REGISTER(EditTeamScreen);

bool EditTeamScreen::Player::CanFillRole(eRole role) const { return CanPlayAt(CardRole, role); }

// The registered names are not always those of the methods: "AutoSetTeam" leads to
// OnAutoSetClicked and "ResetTeam" to OnResetClicked, not to the methods that share those names.
void EditTeamScreen::Describe(Type<EditTeamScreen>& type) {
    type.Field("m_draggedPlayerWidget", &EditTeamScreen::m_draggedPlayerWidget)
        .Field("m_dock", &EditTeamScreen::m_dock)
        .Field("m_cardWidth", &EditTeamScreen::m_cardWidth)
        .Field("m_cardHeight", &EditTeamScreen::m_cardHeight)
        .Field("m_dockSpacing", &EditTeamScreen::m_dockSpacing)
        .Field("m_thumb", &EditTeamScreen::m_thumb)
        .Handler("OnOffenseTab", &EditTeamScreen::OnOffenseTab)
        .Handler("OnDefenseTab", &EditTeamScreen::OnDefenseTab)
        .Handler("OnBackupTab", &EditTeamScreen::OnBackupTab)
        .Handler("NextPage", &EditTeamScreen::NextPage)
        .Handler("PreviousPage", &EditTeamScreen::PreviousPage)
        .Handler("AutoSetTeam", &EditTeamScreen::OnAutoSetClicked)
        .Handler("ResetTeam", &EditTeamScreen::OnResetClicked)
        .Handler("OnFindPlayersClicked", &EditTeamScreen::OnFindPlayersClicked)
        .Handler("OnImproveMyLineup", &EditTeamScreen::OnImproveMyLineup)
        .Handler("CloseImproveMyLineup", &EditTeamScreen::CloseImproveMyLineup)
        .Handler("OpenInventoryScreen", &EditTeamScreen::OpenInventoryScreen)
        .Handler("OnOpenListings", &EditTeamScreen::OnOpenListings)
        .Handler("OnSaveEventTeamClicked", &EditTeamScreen::OnSaveEventTeamClicked)
        .Handler("OnRegisterForEventClicked", &EditTeamScreen::OnRegisterForEventClicked)
        .Handler("ShowInvalidTeamMessage", &EditTeamScreen::ShowInvalidTeamMessage)
        .Handler("SetupPlayers", &EditTeamScreen::SetupPlayers)
        .Handler("OnBackClicked", &EditTeamScreen::OnBackClicked);
}

// The filter is built on its own and then replaces the shared one as a whole, so nothing of an
// earlier filter survives. A bonus without a filter of its own leaves Test unset, but the bonus id
// is still passed on for the player search.
void EditTeamScreen::SetBonusFilter(const EventParams::EventDefinition::RosterWinBonus& bonus) {
    CardDockFilter filter;
    filter.Title = "Bonus";  // The chip names it by the key "TEXT_FilterOption_Bonus".
    if (bonus.m_filter) filter.Test = bonus.m_filter->Root();
    filter.BonusId = bonus.m_id;
    DockFilter() = std::move(filter);
}

const std::optional<EditTeamScreen::CardDockFilter>& EditTeamScreen::GetCardDockFilter() { return DockFilter(); }

std::optional<EditTeamScreen::CardDockFilter>& EditTeamScreen::DockFilter() { return *g_cardDockFilter; }

// Finds the widgets once; later code relies on m_slots keeping this order.
void EditTeamScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_slots = GetComponentsInChildren<TeamPositionWidget>(true);
    std::map<eRole, int> roleCounts;
    // A slot's index counts the earlier slots of the same role, so roles A, A, B get 0, 1, 0.
    // AssignSlots matches these numbers with the lineup's role indexes, so reordering the widgets
    // changes which stored position each one shows.
    for (const auto& slot : m_slots) slot->Init(roleCounts[slot->Role()]++);
    m_lineupChangedHandlers = GetComponentsInChildren<ILineupChangedHandler>(true);
    // The dragged card lies under the pointer, so its graphics must not catch raycasts, or the
    // slots beneath it could not be hit.
    if (m_draggedPlayerWidget)
        for (const auto& graphic : m_draggedPlayerWidget->GetComponentsInChildren<Graphic>(true))
            graphic->SetRaycastTarget(false);
}

Dictionary EditTeamScreen::WrittenLineup() const {
    KW::DictWriter writer;
    Working()->Serialise(writer);
    return writer.GetHashtable();
}

// Null until the screen has been activated for the first time, which is why many callers test the
// result.
Ref<TeamLineup> EditTeamScreen::Working() const { return m_teamData ? m_teamData->WorkingLineup : nullptr; }

bool EditTeamScreen::IsEntryTeam() const { return m_stateData && m_stateData->IsEntryTeam(); }

// The order matters here: the working lineup comes first, then the section and the side panel's
// state, then the entry setup, which may add players, and finally the Refresh that draws it all.
// Whatever is hooked up at the end is released in OnScreenDisabled.
void EditTeamScreen::OnScreenActivated() {
    m_teamData = PlayerData::GetTeamData();
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<EditTeamScreenStateData>(GetComponent<FEScreen>()->StackName());
    // With no state data in the flow, the default is used, so later code can rely on m_stateData
    // being set.
    if (!m_stateData) m_stateData = Make<DefaultEditTeamScreenStateData>();
    const std::string lineupId = m_stateData->LineupId();
    m_teamData->CreateWorkingLineup(lineupId);
    m_isInitialFocus = true;
    m_dd->SetVariable("changes_made", WereChangesMade());
    m_exiting = false;
    m_dd->SetVariable("position_filter", "All");
    // Neither refreshes the list nor logs, as the roster entries are not built yet. It does turn
    // the side bar on, so it has to come before ChooseFindPlayersState, which may turn it off for
    // a lesson.
    SetTeamSection(eTeamSection::Offense, false, false);
    m_lastLoggedSection = eTeamSection::Offense;

    std::vector<std::string> seen;
    const bool seenAny = KW::PerPlayerPrefs::GetStringList("call_to_action::all_seen_players", seen) && !seen.empty();
    m_dd->SetVariable("first_time_open", !seenAny);
    ChooseFindPlayersState();
    CoreAnalytics::Log("roster_open", {{"roster_team_id", lineupId}});

    m_dd->SetVariable("is_event_team", IsEntryTeam());
    if (IsEntryTeam()) {
        SetupEntryTeam();
    } else {
        m_dd->SetVariables({{"show_my_team", ButtonState::Hide}, {"show_requirements", false}});
    }
    const MarketplaceParams& marketplace = *MarketplaceParams::Instance();
    m_dd->SetVariables({{"marketplace_button_text", marketplace.m_rosterMarketplaceButtonText},
                        {"requirements_button_text", marketplace.m_rosterReqirementsButtonText}});
    SetupPopulator();
    Refresh(true);

    // Must follow Refresh: BuildRoster marks a card as new when it is not among the recorded
    // players, and recording them earlier would leave no card marked.
    m_teamData->RecordAllSeenPlayers();
    m_teamData->SetLastRecordedPlayer();
    m_dd->SetVariable("show_recommendations_info", false);
    m_teamData->Roster()->UpdatedEvents.Add(this, &EditTeamScreen::OnRosterChanged);
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnRosterOpened();
    // Both hooks route a jump through OnQuickNavExit, so an entered lineup is settled first. They
    // hold this screen and have to be cleared again when it is disabled.
    if (const auto quickNav = QuickNav::Instance())
        quickNav->SetFlowToExecute({this, [this](const QuickNav::Jump& jump) { OnQuickNavExit(jump); }});
    BrimPlayerCardDialog::SetPreCardFlow({this, [this](const Callback<>& open) { OnQuickNavExit(open); }});
    KW::PerPlayerPrefs::SetDouble("editteam::last_viewed_lineup_" + lineupId,
                                  KW::SyncedTime::GetCurrentTimeInSeconds());
    m_dd->SetVariables({{"set_team_with_cost_label", m_stateData->SetTeamWithCostLabel()},
                        {"set_team_without_cost_label", m_stateData->SetTeamWithoutCostLabel()}});
}

// Sets the title bar on each focus. The rest is for coming back from another screen, when cards
// may have been sold or upgraded in the meantime; the first focus skips it because
// OnScreenActivated has just drawn everything.
void EditTeamScreen::OnFocus(bool isInitialFocus) {
    TitleBar& bar = *TitleBar::Instance();
    bar.SetTitleState(TitleBar::eTitleState::Title);
    bar.SetTitle(m_stateData->Title(), TitleBar::eCurrencyState::Roster, true);
    if (!m_stateData->ShowProfileArea()) bar.ShowProfileArea(false);
    if (const ResourceCollection cost = m_stateData->Cost(); cost.HasAnyAmount()) {
        std::vector<eResourceType> types;
        cost.AddTypesTo(types);
        bar.SetMultipleCurrencies(types, 4);
    }
    // Catches a filter that was set before the screen opened, such as a bonus. A filter by role
    // belongs to a selected slot and is not shown this way.
    if (const auto& filter = DockFilter(); filter && filter->Role == eRole::None)
        m_dd->SetVariable("position_filter", filter->Title);
    // The exchange stands on the left so that the flag is cleared even when isInitialFocus alone
    // would end the method.
    if (std::exchange(m_isInitialFocus, false) || isInitialFocus) return;

    m_dd->SetVariable("changes_made", WereChangesMade());
    for (const auto& slot : m_slots) {
        const auto entry = slot->Player();
        if (!entry) continue;
        // A card that has left the roster empties its slot. One whose power has changed is set
        // again, so that the slot takes up the new figure.
        if (!m_teamData->Roster()->FindItem(entry->Card->ID())) {
            slot->SetPlayer(nullptr, IsSelectedRole(slot->Role()));
        } else if (entry->Card->TotalPower != slot->FilledPower()) {
            slot->SetPlayer(entry, IsSelectedRole(slot->Role()));
        }
    }
    Refresh(false);
    SetBestPowersVariables();
    if (m_draggedPlayerWidget) m_draggedPlayerWidget->GetSceneObject()->SetActive(false);
    m_draggedPlayer = nullptr;
    if (m_infoPipsDisabled) DisableAllInfoPips();
    bar.EnableBackButton(AllowExit);
}

// Does nothing once an exit path has settled the lineup. Otherwise the entries are written back
// before the comparison, since WereChangesMade looks at the lineup and not at the slots. An entry
// lineup is updated but not sent.
void EditTeamScreen::OnUnfocus() {
    if (m_exiting || !Working()) return;
    WriteSlotsToLineup();
    if ((WereChangesMade() || HasPowerUpdated()) && !IsEntryTeam()) SaveToServer("on_unfocus");
}

// A second chance to save an ordinary lineup. After a save in OnUnfocus the lineup matches the
// committed one, so this sends just what has changed since.
void EditTeamScreen::OnTransitionOutStart() {
    if (!IsEntryTeam() && Working() && (WereChangesMade() || HasPowerUpdated())) SaveToServer("on_transition_out");
}

// Undoes what activation set up. The team data is tested because the screen may be disabled
// without having been activated, and the empty callbacks keep quick navigation and the card dialog
// from calling a closed screen.
void EditTeamScreen::OnScreenDisabled() {
    HideThumb();
    CloseImproveMyLineup();
    DockFilter() = std::nullopt;
    for (const auto& card : GetComponentsInChildren<PlayerCardWidget>(true)) card->Clear();
    if (m_teamData) m_teamData->Roster()->UpdatedEvents.Remove(this, &EditTeamScreen::OnRosterChanged);
    if (const auto quickNav = QuickNav::Instance()) quickNav->SetFlowToExecute({});
    BrimPlayerCardDialog::SetPreCardFlow({});
    if (const auto bar = TitleBar::Instance()) bar->ShowProfileArea(true);
}

// Writes the occupied positions and does not clear emptied ones; whoever empties a slot has to
// clear the lineup's position too, as ResetTeam does.
void EditTeamScreen::WriteSlotsToLineup() {
    for (const auto& entry : m_players)
        if (entry->HoldsSlot()) SetLineupPosition(entry->FilledRole, entry->FilledRoleIndex, entry->Card->ID());
}

void EditTeamScreen::SetupPlayers() { Refresh(true); }

// Throws the roster entries away and builds new ones from the working lineup, so an edit that has
// not reached the lineup is lost. References to old entries go stale, which is why a drag in
// progress is dropped. Slots are assigned after the entries exist, and the handlers are told last.
void EditTeamScreen::Refresh(bool resetPage) {
    m_players.clear();
    // Cleared up front because BuildRoster sets these marks to true but not back to false.
    for (const eTeamSection section : kNewMarkSections) m_dd->SetVariable("new_player_" + LowerName(section), false);
    BuildRoster();
    if (m_draggedPlayerWidget) m_draggedPlayerWidget->GetSceneObject()->SetActive(false);
    m_draggedPlayer = nullptr;
    m_dd->SetVariable("show_dragging_player_message", false);
    AssignSlots();
    RefreshPlayerList(resetPage);
    StartMarketplaceLesson();
    if (m_infoPipsDisabled) ReenableInfoPips();
    NotifyLineupChanged();
}

void EditTeamScreen::NotifyLineupChanged() const {
    // Walks a copy, so a handler that changes the list during its call does not upset the loop.
    for (const auto& handler : std::vector(m_lineupChangedHandlers))
        if (handler) handler->OnLineupChanged();
}

// Makes one entry per card, in roster order with indexes from 0, and takes the filled role and
// index from the card's position in the working lineup. Whether a card is required or available is
// asked for entry lineups alone.
void EditTeamScreen::BuildRoster() {
    KW::Assert::Test(bool(m_stateData), "Null state data in BuildRoster");
    const auto lineup = Working();
    const auto seen = m_teamData->GetAllRecordedPlayersHash();
    const bool isEntry = IsEntryTeam();
    int index = 0;
    for (const auto& card : m_teamData->Roster()->Items()) {
        const auto entry = Make<Player>();
        entry->Index = index++;
        entry->Card = card;
        entry->CardRole = ReadCardRole(*card);
        entry->IsNew = !seen.contains(card->ID());
        if (const auto* position = lineup ? lineup->FindPlayer(card->ID()) : nullptr) {
            entry->FilledRole = position->Role;
            entry->FilledRoleIndex = position->RoleIndex;
        }
        if (isEntry) {
            entry->IsRequired = lineup->IsPlayerInRequiredList(card->ID());
            entry->IsAvailable = lineup->IsPlayerAvailable(card->ID());
        }
        if (entry->IsNew) {
            // The first slot with the card's role decides which tab gets the mark, even if a later
            // section has the same role. A role without a slot marks no tab.
            const auto slot =
                std::ranges::find_if(m_slots, [&](const auto& s) { return s->Role() == entry->CardRole; });
            if (slot != m_slots.end()) m_dd->SetVariable("new_player_" + LowerName((*slot)->TeamSection()), true);
        }
        m_players.push_back(entry);
    }
}

void EditTeamScreen::AssignSlots() {
    for (const auto& entry : m_players) entry->Valid = eValid::None;
    for (const auto& slot : m_slots) {
        // Role and index must both match, and the first matching entry wins. A slot without a
        // match is set to null, which also clears a player left from before.
        const auto entry = std::ranges::find_if(m_players, [&](const auto& player) {
            return player->FilledRole == slot->Role() && player->FilledRoleIndex == slot->RoleIndex();
        });
        slot->SetPlayer(entry != m_players.end() ? *entry : nullptr, IsSelectedRole(slot->Role()));
    }
}

bool EditTeamScreen::IsSelectedRole(eRole role) const {
    const auto& filter = DockFilter();
    return filter && filter->Role == role;
}

int EditTeamScreen::SectionPower(eTeamSection section) const {
    int power = 0;
    for (const auto& slot : m_slots)
        if (slot->TeamSection() == section) power += slot->FilledPower();
    return power;
}

// Sums the slots by section. With 300, 280, 120 and a Special of 50, the team's power is 700:
// Special is stored in m_sectionPowers but not counted.
void EditTeamScreen::RefreshTeamPower() {
    for (const eTeamSection section : kNewMarkSections)
        m_sectionPowers[static_cast<int>(section)] = SectionPower(section);
    const int offense = m_sectionPowers[0], defense = m_sectionPowers[1], backup = m_sectionPowers[2];
    m_dd->SetVariables({{"offense_power", offense},
                        {"defense_power", defense},
                        {"backup_power", backup},
                        {"team_power", offense + defense + backup}});
    const int current = static_cast<int>(m_currentSection);
    if (current < 3)
        m_dd->SetVariable("best_power_delta", std::max(0, m_bestSectionPowers[current] - m_sectionPowers[current]));
    SetBestPowersVariables();
}

// Compares the best possible fill with the stored section powers, so those should be current. A
// stored 300 and a best of 330 mark the section as improvable with a delta of 30. Each tab gets
// its own mark, but the shared delta belongs to the open one.
void EditTeamScreen::SetBestPowersVariables() {
    const auto lineup = Working();
    if (!lineup) return;
    for (const eTeamSection section : kTabbedSections) {
        const int i = static_cast<int>(section);
        m_bestSectionPowers[i] = lineup->CalculateBestTeamSectionPower(section, false);
        const bool better = m_sectionPowers[i] < m_bestSectionPowers[i];
        m_dd->SetVariable("better_player_" + LowerName(section), better);
        if (section != m_currentSection) continue;
        m_dd->SetVariables({{"improvable_section", better},
                            {"best_power_delta", std::max(0, m_bestSectionPowers[i] - m_sectionPowers[i])}});
    }
}

// Pressing the open tab passes false for setOn, so the list is neither refreshed nor logged again;
// a drag, a highlight and the improvement panel are still ended.
void EditTeamScreen::OnTab(eTeamSection section) {
    if (AllowActions) SetTeamSection(section, section != m_currentSection, true);
}

void EditTeamScreen::OnBackClicked() {
    if (!AllowExit) return;
    // The flow has an entry lineup checked for unsaved changes before it leaves.
    GetComponent<FEScreen>()->SendFlowEvent(IsEntryTeam() ? "ON_EVENT_BACK" : "ON_BACK");
}

// Switches the tab. A dragged card is dropped before the section changes, and the navigation entry
// is logged before m_currentSection is overwritten, since it compares the two.
void EditTeamScreen::SetTeamSection(eTeamSection section, bool setOn, bool log) {
    if (m_draggedPlayer) DropPlayer({});
    HighlightPositions(eRole::None, -1);
    if (setOn && log && section != m_currentSection)
        CoreAnalytics::Log("user_app_navigation",
                           {{"action", "tab"}, {"app_location", "my_team"}, {"app_destination", LowerName(section)}},
                           CoreAnalytics::EVENT_STREAM);
    m_currentSection = section;
    m_dd->SetVariable("subsection", section);
    // A filter by role came from a slot that the new tab may not show, so it is lifted before the
    // list is refreshed. A bonus filter has no role and stays across tabs.
    if (const auto& filter = DockFilter(); filter && filter->Role != eRole::None) DeselectPosition();
    if (setOn) RefreshPlayerList(true);
    m_dd->SetVariable("new_player_" + LowerName(section), false);
    if (setOn && log) {
        // The old tab comes from m_lastLoggedSection because m_currentSection already holds the
        // new one. Changes made without logging, as in the tutorial, do not move it.
        CoreAnalytics::Log("roster_team_select", {{"from_tab", EnumName(m_lastLoggedSection)},
                                                  {"to_tab", EnumName(section)},
                                                  {"roster_team_id", m_stateData->LineupId()}});
        m_lastLoggedSection = section;
    }
    CloseImproveMyLineup();
}

// Lights up the slots of a role, whatever their index. The index serves to recognise a repeat: the
// same role and index twice switches the highlight off, while another index of that role keeps it
// on.
void EditTeamScreen::HighlightPositions(eRole role, int index) {
    if (role == m_highlightedRole && index == m_highlightIndex) role = eRole::None;
    m_highlightedRole = role;
    m_highlightIndex = index;
    for (const auto& slot : m_slots) slot->SetSelected(role != eRole::None && slot->Role() == role);
}

// Not a pure question: when the lineups compare as the same, positions without a player are
// removed from the working one, and removing some counts as a change. If they already differ, the
// removal does not run.
bool EditTeamScreen::WereChangesMade() {
    const auto lineup = Working();
    if (!lineup) return m_changesMade = false;
    const auto committed = m_teamData->FindOrCreateLineup(lineup->m_teamId, false, true);
    m_changesMade = !lineup->IsSameAs(*committed) || lineup->RemoveNulledPositions() > 0;
    return m_changesMade;
}

// Catches the case where the players are the same but a card's power has moved since the lineup
// was stored.
bool EditTeamScreen::HasPowerUpdated() const {
    const auto lineup = Working();
    return lineup && lineup->m_teamPower != m_teamData->GetLineupPower(lineup->m_teamId);
}

void EditTeamScreen::SetLineupPosition(eRole role, int index, std::optional<std::string> cardId) {
    if (const auto lineup = Working()) {
        lineup->SetPosition(role, index, std::move(cardId));
        lineup->RecalculateTeamPower();
    }
}

// Logs the bonuses and serialises the lineup while it is still the working one, and commits
// locally without waiting for the server. The last call refreshes m_changesMade, which was true
// before the commit.
void EditTeamScreen::SaveToServer(const std::string& reason) {
    if (!m_stateData->EventId().empty()) LogBonusPoints();
    using KW::Server::GenericServerTransactionLogic;
    const auto request = Make<GenericServerTransactionLogic>(
        "setTeamLineup", Dictionary{{"lineup", WrittenLineup()}, {"reason", reason}, {"context", "EditTeamScreen"}},
        GenericServerTransactionLogic::ORDER_DEPENDENT);
    m_teamData->CommitWorkingLineup();
    request->Submit();
    WereChangesMade();
}

// Positions of cards that have left the roster are cleared in the lineup before Refresh. The slots
// still show the old players at this point, which is how the lost ones are found. The page of the
// list is kept.
void EditTeamScreen::OnRosterChanged() {
    for (const auto& slot : m_slots) {
        const auto entry = slot->Player();
        if (entry && !m_teamData->Roster()->FindItem(entry->Card->ID()))
            SetLineupPosition(slot->Role(), slot->RoleIndex(), std::nullopt);
    }
    Refresh(false);
    RefreshMarketplace(false);
}

void EditTeamScreen::EnableSideBarButtons(bool enable) { m_dd->SetVariable("enable_side_bar", enable); }

// Opens the section that holds the card, without logging it, and names its info pip so that the
// tutorial can point at it. If no slot holds the card, nothing changes.
void EditTeamScreen::SetTeamSectionForTutorial(const Ref<BrimPlayerItem>& card) {
    if (!card) return;
    const auto holds = [&](const Handle<TeamPositionWidget>& slot) {
        return slot->Player() && slot->Player()->Card && slot->Player()->Card->ID() == card->ID();
    };
    const auto slot = std::ranges::find_if(m_slots, holds);
    if (slot == m_slots.end()) return;
    SetTeamSection((*slot)->TeamSection(), true, false);
    for (const auto& widget : (*slot)->GetComponentsInChildren<PlayerCardWidget>(true)) {
        const auto item = widget->PlayerItem();
        if (!item || item->ID() != card->ID() || !widget->InfoPip()) continue;
        widget->ShowInfoPip();
        const Handle<SceneObject> pip = widget->InfoPip()->GetSceneObject();
        // An existing target is reused, so repeated calls do not pile up components on the pip.
        Handle<TutorialMaskTarget> target = pip->GetComponent<TutorialMaskTarget>();
        if (!target) target = pip->AddComponent<TutorialMaskTarget>();
        target->m_name = "synergy_pip";
        return;
    }
}

// The flag outlives this call: Refresh uses it to bring the pips back, and RefreshAllPips to hide
// them again after updating them.
void EditTeamScreen::DisableAllInfoPips() {
    m_infoPipsDisabled = true;
    for (const auto& card : GetComponentsInChildren<PlayerCardWidget>(true)) card->HideInfoPip();
}

void EditTeamScreen::ReenableInfoPips() {
    m_infoPipsDisabled = false;
    for (const auto& card : GetComponentsInChildren<PlayerCardWidget>(true)) card->ShowInfoPip();
}

void EditTeamScreen::RefreshAllPips() const {
    for (const auto& card : GetComponentsInChildren<PlayerCardWidget>(true)) {
        card->RefreshPip();
        if (m_infoPipsDisabled) card->HideInfoPip();
    }
}

}  // namespace Brim
