// What the lineup editor adds for a lineup that enters an event or a saga: its requirements, the entry itself, and the
// questions about unsaved changes as the player leaves.

#include "engine/core/Global.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::CoreAnalytics;
using KW::Server::GenericServerTransactionLogic;

namespace {

/// The screen-stack report goes to the log collector once a process.
Global<bool> g_badScreenStackReported;

// Serialise runs on a copy, so the caller's cost, taken by const reference, stays untouched.
// RegisterForEvent and SetProgramSagaTeam both use the result as the "cost" field of their
// requests.
Dictionary Written(const ResourceCollection& cost) {
    KW::DictWriter writer;
    auto copy = cost;
    copy.Serialise(writer);
    return writer.GetHashtable();
}

}  // namespace

// Runs from OnScreenActivated, once the working lineup exists and before the first Refresh has
// filled the slots. A lineup that has not entered yet is seeded from the default team, and the
// text, player limits and validity are then published for it.
void EditTeamScreen::SetupEntryTeam() {
    const auto lineup = Working();
    if (!m_stateData->DoesTeamExist()) {
        // A regular player is copied over if the entry lineup reports the card as available and
        // has no position yet for that role and index, so positions already there win over the
        // regular team's. Positions with a null or empty player id are skipped.
        const auto regular = m_teamData->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID);
        for (const TeamLineup::Position& position : regular->m_positions)
            if (position.PlayerId && !position.PlayerId->empty() && lineup->IsPlayerAvailable(*position.PlayerId) &&
                !lineup->DoesPositionExist(position.Role, position.RoleIndex))
                lineup->SetPosition(position.Role, position.RoleIndex, position.PlayerId);
        // SetPosition is called directly in the loop rather than through SetLineupPosition, so the
        // team power is brought up to date here, once for the whole copy.
        lineup->RecalculateTeamPower();
    }
    m_stateData->ScreenInitForNewTeam();
    const bool exists = m_stateData->DoesTeamExist();
    m_dd->SetVariables(
        {{"event_button_text", exists ? "TEXT_Save_Changes" : "TEXT_EnterEvent"}, {"entered_event", exists}});
    // Without a filter the limits are 0 and 99. They have to be set before
    // UpdateEventRosterAndRequirements, which derives the requirement's denominator from them.
    m_minRequiredPlayers = lineup->Filter ? lineup->Filter->MinRequiredPlayers() : 0;
    m_maxRequiredPlayers = lineup->Filter ? lineup->Filter->MaxRequiredPlayers() : 99;
    // The slots are still empty at this point on a first visit, so the check falls back to the
    // players in the working lineup. The result is stored first because the next call reads
    // m_teamValid.
    m_teamValid = ComputeIsTeamValid();
    UpdateEventRosterAndRequirements();
}

// Gathers the ids from the slots of every section, not just the open tab, and lets the state data
// judge them. For a lineup that enters nothing the answer is false, so m_teamValid means something
// for entry lineups alone.
bool EditTeamScreen::ComputeIsTeamValid() const {
    if (!IsEntryTeam()) return false;
    std::vector<std::string> ids;
    for (const auto& slot : m_slots)
        if (slot->Player()) ids.push_back(slot->Player()->Card->ID());
    // Before the first drawing the slots are empty, and the lineup says who is in it.
    if (ids.empty())
        for (const auto& card : Working()->GetAllPlayerItems()) ids.push_back(card->ID());
    return m_stateData->IsLineUpValid(ids);
}

// Publishes what the requirements panel shows. It relies on m_teamValid, m_minRequiredPlayers and
// m_maxRequiredPlayers being current, which SetupEntryTeam sees to by setting them just before.
void EditTeamScreen::UpdateEventRosterAndRequirements() {
    const auto requirement = m_stateData->ProfileRequirements();
    const ResourceCollection cost = m_stateData->Cost();
    const bool hasCost = cost.HasAnyAmount();
    // The minimum is the target to count towards; when there is none, the maximum takes its place.
    // Limits of 5 and 8 give 5, limits of 0 and 3 give 3, and a lineup with no filter gives 99.
    m_requirementDenominator = m_minRequiredPlayers < 1 ? m_maxRequiredPlayers : m_minRequiredPlayers;
    // An entry without a cost counts as affordable, and the player's resources are not consulted
    // for it.
    const bool canAfford = !hasCost || PlayerData::GetResources()->CanAfford(cost);
    m_dd->SetVariables(
        {{"profile_requirements_desc",
          Localization::Format("TEXT_EventProfileRequirements_" + requirement.m_tag, requirement.m_count)},
         {"has_profile_requirements", !requirement.m_tag.empty()},
         {"player_satisfies_profile_requirements", m_stateData->SatisfiesProfileRequirements()},
         {"roster_requirements_desc", m_stateData->RosterRequirementDescription()},
         {"has_roster_requirements", m_stateData->HasRosterRequirements()},
         {"player_satisfies_roster_requirements", m_teamValid && m_stateData->SatisfiesRosterRequirements()},
         {"filter_desc", m_stateData->RosterFilterDescription()},
         {"has_filter", m_stateData->HasRosterFilter()},
         {"event_requirement_denominator", m_requirementDenominator},
         {"event_has_costs", hasCost},
         {"satifies_all_requirements", m_stateData->SatisfiesAllRequirements() && m_teamValid && canAfford}});
    // Written just when there is a cost. Otherwise "event_cost" keeps whatever it held, and
    // "event_has_costs" tells the two cases apart.
    if (hasCost) m_dd->SetVariable("event_cost", Value::From(cost));
}

// Recomputes m_teamValid and what hangs on it after the lineup has changed. CheckLineup later
// trusts the stored m_teamValid instead of computing it again, so this has to run before the
// player can press save or register.
void EditTeamScreen::UpdateEventStatus() {
    m_teamValid = ComputeIsTeamValid();
    m_dd->SetVariables(
        {{"is_event_team_valid", m_teamValid},
         {"player_satisfies_roster_requirements", m_teamValid && m_stateData->SatisfiesRosterRequirements()},
         {"satifies_all_requirements", m_teamValid && m_stateData->SatisfiesAllRequirements()}});
    const auto regular = m_teamData->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID);
    // Compares the open section with the same positions of the default team, to disable the button
    // that would bring in the regular players when they are already there. Slots of other sections
    // count as equal and cannot affect the result.
    const bool sameAsRegular = std::ranges::all_of(m_slots, [&](const auto& slot) {
        if (slot->TeamSection() != m_currentSection) return true;
        const auto* position = regular->FindPositionByID(slot->RoleId());
        // A missing position and a position without a player both become an empty string, as does
        // an empty slot below, so two empty places compare as equal.
        const std::string regularId = position && position->PlayerId ? *position->PlayerId : "";
        return (slot->Player() ? slot->Player()->Card->ID() : "") == regularId;
    });
    m_dd->SetVariables({{"show_my_team", sameAsRegular ? ButtonState::Disabled : ButtonState::Enabled},
                        {"current_required_player_count", Working()->GetCountOfRequiredPlayers()}});
    // With no event under this id, as may be the case for a saga, the three bonus variables are
    // left as they are.
    if (const auto event = PlayerData::GetEventsData()->GetEventData(m_stateData->EventId())) {
        const int total = event->GetNumTotalBonuses();
        m_dd->SetVariables({{"current_count_of_bonuses", event->GetNumActiveBonuses()},
                            {"total_number_of_bonuses", total},
                            {"event_has_bonuses", total > 0}});
    }
}

// The gate in front of saving and registering. It returns true only when the requirements and the
// team are both in order; in the other cases it opens a dialog or the player search and returns
// false at once, without waiting for an answer, so the player has to press the button again
// afterwards.
bool EditTeamScreen::CheckLineup() {
    if (m_stateData->SatisfiesAllRequirements()) {
        if (m_teamValid) return true;
        // The player owns enough suitable cards but has not placed them properly, so the search
        // for new ones is offered instead of opened straight away. Without a valid roster the code
        // falls through to the search at the end.
        if (m_stateData->HasValidRoster()) {
            ConfirmationDialog::Show("TEXT_EventValidRosterInvalidTeamMessage", "TEXT_OK", "TEXT_No",
                                     {this, [this](bool yes) {
                                          if (yes) OpenFindPlayersForRequirements();
                                      }});
            return false;
        }
    } else if (m_stateData->SatisfiesRosterRequirements()) {
        // The roster rules are met here, so what fails is some other requirement that finding more
        // players would not fix. A message is all the player gets.
        MessageDialog::Show("TEXT_EventEntryRequirementsNotMet", "TEXT_OK");
        return false;
    }
    OpenFindPlayersForRequirements();
    return false;
}

// The state data is prepared before the flow event goes out, so that the search opens with the
// listing type and page already chosen.
void EditTeamScreen::OpenFindPlayersForRequirements() {
    m_stateData->InitFindPlayersDialog(eMarketplaceListingType::event_requirements, "", "requirements_roster_page");
    GetComponent<FEScreen>()->SendFlowEvent("ON_FIND_PLAYER");
}

// Leaves the screen as soon as CheckLineup passes, whether or not there was something to save. A
// change in power with the same players is also worth a save, hence the second test.
void EditTeamScreen::OnSaveEventTeamClicked() {
    if (!CheckLineup()) return;
    if (WereChangesMade() || HasPowerUpdated()) SaveToServer("save_team_clicked");
    GetComponent<FEScreen>()->SendFlowEvent("ON_BACK");
}

// Three ways to enter: with a cost, through the affordability flow; free, after a confirmation; or
// free and immediately, when there is no event id or the state data shows the profile area. The
// "event_join" entry is logged after Commit, so a declined question leaves no trace.
void EditTeamScreen::OnRegisterForEventClicked() {
    if (!CheckLineup()) return;
    const ResourceCollection cost = m_stateData->Cost();
    if (cost.HasAnyAmount()) {
        return GameManager::CanAffordFlow(m_stateData->ConfirmSpendMessage(), "TEXT_EventCantAffordRegister", cost,
                                          {this, [this](bool confirmed) {
                                               if (!confirmed) return;
                                               Commit();
                                               CoreAnalytics::Log("event_join", {{"entry", "entry_fee"}});
                                           }});
    }
    // Captures nothing but this, so the copy held by the confirmation below stays usable after
    // this method has returned.
    const auto commitFree = [this] {
        Commit();
        CoreAnalytics::Log("event_join", {{"entry", "free"}});
    };
    if (m_stateData->EventId().empty() || m_stateData->ShowProfileArea()) return commitFree();
    ConfirmationDialog::Show(m_stateData->ConfirmSpendMessage(), "TEXT_Ok", "TEXT_No", {this, [commitFree](bool yes) {
                                                                                            if (yes) commitFree();
                                                                                        }});
}

// The type of the state data picks the transaction: event data registers for an event, and other
// state data is taken to be a saga's.
void EditTeamScreen::Commit() {
    if (m_stateData.As<EventEditTeamScreenStateData>()) return RegisterForEvent();
    SetProgramSagaTeam();
}

// Sends the event id, cost and lineup in one request. The screen moves on to the event from the
// callback, and the busy dialog covers the wait.
void EditTeamScreen::RegisterForEvent() {
    const auto request = Make<GenericServerTransactionLogic>(
        "registerForEvent",
        Dictionary{
            {"event_id", m_stateData->EventId()}, {"cost", Written(m_stateData->Cost())}, {"lineup", WrittenLineup()}},
        GenericServerTransactionLogic::ORDER_DEPENDENT);
    // The request has serialised the working lineup by now, so committing cannot alter what is
    // sent. The local commit does not wait for the server's answer.
    m_teamData->CommitWorkingLineup();
    request->Submit({this, [this](const auto&) {
                         if (const auto aeo = AeoEvents::Instance()) aeo->OnEventEntered();
                         GetComponent<FEScreen>()->SendFlowEvent("ON_SHOW_EVENT");
                     }});
    BusyDialog::Show("TEXT_BUSY", true, true);
}

void EditTeamScreen::SetProgramSagaTeam() {
    Dictionary fields{{"cost", Written(m_stateData->Cost())}, {"lineup", WrittenLineup()}};
    // Index 0 is a valid node, so the test is for zero or more. A result of 0 sends node_index 0,
    // while -1 leaves the field out.
    if (const int ready = PlayerData::GetSeasonalProgramData()->SagaMap()->GetFirstReadyNodeIndex(); ready >= 0)
        fields.Set("node_index", ready);
    const auto request = Make<GenericServerTransactionLogic>("setProgramSagaTeam", fields,
                                                             GenericServerTransactionLogic::ORDER_DEPENDENT);
    // As in RegisterForEvent, the lineup is already written into the fields before the working
    // copy is committed.
    m_teamData->CommitWorkingLineup();
    request->Submit({this, [this](const auto&) { GetComponent<FEScreen>()->SendFlowEvent("ON_SHOW_EVENT"); }});
    BusyDialog::Show("TEXT_BUSY", true, true);
}

void EditTeamScreen::ShowInvalidTeamMessage() { MessageDialog::Show("TEXT_Doesn't_Meet_Requirements", "TEXT_Ok"); }

// Both routes go through OnQuickNavExit, so changes to an entered lineup are settled before the
// search opens. An ordinary lineup passes straight through it to the inventory.
void EditTeamScreen::OnFindPlayersClicked() {
    if (!AllowActions) return;
    if (!IsEntryTeam()) return OnQuickNavExit({this, [this] { OpenInventoryScreen(); }});
    OnQuickNavExit({this, [this] {
                        // The shared filter is read when the jump happens, not when the button is
                        // pressed, since a dialog may stand between the two. One that carries a
                        // bonus id narrows the search to that bonus; otherwise the event's own
                        // filter is used.
                        const auto& filter = DockFilter();
                        if (filter && !filter->BonusId.empty()) {
                            m_stateData->InitFindPlayersDialog(eMarketplaceListingType::event_bonus, filter->BonusId,
                                                               "bonus_roster_page");
                        } else {
                            m_stateData->InitFindPlayersDialog(eMarketplaceListingType::event_filter, "",
                                                               "filter_roster_page");
                        }
                        GetComponent<FEScreen>()->SendFlowEvent("ON_FIND_PLAYER");
                    }});
}

// Settles an entry lineup and then runs the continuation, whichever answer is given. An invalid
// lineup gets a single button and is reverted; a valid one can be saved or discarded. The
// callbacks hold copies of the reason and continuation because they run after this method has
// returned.
void EditTeamScreen::AskAboutUnsavedChanges(const std::string& notValidMessage, const std::string& askMessage,
                                            const std::string& reason, Callback<> then) {
    // Tells OnUnfocus to keep its hands off. Otherwise it would write the players from the roster
    // entries back into a lineup that was just reverted.
    m_exiting = true;
    if (!m_teamValid) {
        return MessageDialog::Show(notValidMessage, "TEXT_OK", {this, [this, then] {
                                                                    m_teamData->RevertWorkingLineup();
                                                                    then();
                                                                }});
    }
    using eColor = ConfirmationDialog::eButtonColor;
    ConfirmationDialog::Show(askMessage, "TEXT_EditTeamUnsavedChanges_Save", "TEXT_EditTeamUnsavedChanges_Discard",
                             eColor::Green, eColor::Red, {this, [this, reason, then](bool save) {
                                                              // m_teamValid is read again when the answer arrives,
                                                              // so a lineup that became invalid while the dialog
                                                              // was open is reverted even if the player chose to
                                                              // save.
                                                              if (save && m_teamValid) {
                                                                  SaveToServer(reason);
                                                              } else {
                                                                  m_teamData->RevertWorkingLineup();
                                                              }
                                                              then();
                                                          }});
}

// Three outcomes: an entered lineup with open questions asks first, one whose power alone moved is
// saved silently, and one that has not entered leaves without saving or asking.
void EditTeamScreen::OnEventBackPressed() {
    m_exiting = true;
    const Callback<> done{this, [this] { GetComponent<FEScreen>()->SendFlowEvent("ON_DONE"); }};
    if (m_stateData->DoesTeamExist() && NeedsAsking())
        return AskAboutUnsavedChanges(m_stateData->TeamNotValidMessage(), m_stateData->AskSaveChangesMessage(),
                                      "on_event_back_pressed", done);
    if (m_stateData->DoesTeamExist() && HasPowerUpdated()) SaveToServer("on_event_back_pressed");
    done();
}

// Decides between asking and a silent save. A swapped player gives true. With the same players and
// a power that went from 900 to 950, the answer is false if the lineup is still valid and true if
// it is not. When something differs, m_teamValid is refreshed as a side effect, and
// AskAboutUnsavedChanges relies on that.
bool EditTeamScreen::NeedsAsking() {
    const bool changed = WereChangesMade();
    if (!changed && !HasPowerUpdated()) return false;
    // A lineup that no longer meets the rules is never saved, not even when only its power moved.
    m_teamValid = ComputeIsTeamValid();
    return changed || !m_teamValid;
}

// Stands in front of jumps out of the editor: quick navigation, card dialogs and the player
// search. An ordinary lineup, or one that has not entered yet, jumps at once; saving an ordinary
// one is left to OnUnfocus and OnTransitionOutStart.
void EditTeamScreen::OnQuickNavExit(const Callback<>& jump) {
    if (IsEntryTeam() && m_stateData->DoesTeamExist()) {
        if (NeedsAsking())
            return AskAboutUnsavedChanges("TEXT_TeamDoesntMeetRequirementsForEvent",
                                          "TEXT_EditTeamUnsavedChanges_Message", "on_quick_nav_exit", jump);
        if (HasPowerUpdated()) {
            // Set here because this path does not go through AskAboutUnsavedChanges; with the save
            // already sent, OnUnfocus has nothing left to do.
            m_exiting = true;
            SaveToServer("on_quick_nav_exit");
        }
    }
    jump();
}

// Called by SaveToServer for lineups with an event id, while the working lineup is still the one
// being saved. It logs one entry per roster bonus, including bonuses that no player in the lineup
// activates.
void EditTeamScreen::LogBonusPoints() {
    const auto league = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    if (!league) {
        KW::Debug::LogError("EditTeamScreen.LogBonusPoints - Failed to get LeagueEventStateData");
        // The exchange returns the old flag and sets it in one step: the first failure sees false
        // and sends the report, later ones see true and just write the error above.
        if (!std::exchange(*g_badScreenStackReported, true))
            CoreAnalytics::Log("bad_screenstack_state",
                               {{"screen_state_summary", FEScreenManager::Instance()->DebugStateSummary()}},
                               CoreAnalytics::ELASTICSEARCH);
        return;
    }
    const EventData& event = *league->Event();
    const auto cards = Working()->GetAllPlayerItems();
    for (const auto& bonus : event.Definition().m_rosterBonuses) {
        const auto active = bonus.GetActiveBonusPlayersIds(cards);
        CoreAnalytics::Log("event_bonus_funnel", {{"action", "bonus_lineup_changed"},
                                                  {"league_id", event.Id()},
                                                  {"def_id", event.DefId()},
                                                  {"state", EnumName(event.State())},
                                                  {"bonus_id", bonus.m_id},
                                                  {"active_bonus_players", static_cast<int>(active.size())},
                                                  {"active_bonus_players_ids", active},
                                                  {"available_bonus_players",
                                                   static_cast<int>(event.GetAllPotentialBonusPlayers(bonus).size())},
                                                  {"max_bonus_players", bonus.m_maxPlayers}});
    }
}

}  // namespace Brim
