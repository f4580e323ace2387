/*
 * Answers the lineup editor's questions for three kinds of lineup: the main team, an event entry
 * and the saga map's team. The event and saga versions read whether the team exists and what it
 * costs once, in their constructors, but look up the event or section again for their other rules.
 * Either lookup can come back empty, and the methods then fall back to neutral texts, no
 * requirements or a failed check. For the roster check both gather the eligible cards and try them
 * in a temporary lineup.
 */
#include "game/ui/shell/payloads/EditTeamStateData.h"

#include "framework/core/Debug.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/LineupFilters.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/lineup/FindPlayerDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;

namespace {

using Cards = std::vector<Ref<BrimPlayerItem>>;

/// Whether an empty lineup of that id, given those cards in place of its weakest, would satisfy its rules.
bool WouldMakeValidLineup(const std::string& lineupId, const Cards& cards) {
    // The trial runs on a local lineup, not on the one the player is editing.
    TeamLineup lineup(lineupId, "");
    lineup.ReplaceMultipleWeakPlayers({cards.begin(), cards.end()});
    return lineup.IsLineupValid();
}

void LogInvalidListingType(eMarketplaceListingType listingType) {
    KW::Debug::LogError("Invalid listing type: " + EnumName(listingType));
}

Ref<SagaMapData::SectionNode> ActiveSagaSection() {
    // Looked up at each call, so the answer follows the map as sections are completed. It may be
    // null, and callers check for that.
    return PlayerData::GetSeasonalProgramData()->SagaMap()->GetActiveTeamSectionNode();
}

int MaxTitleLength() {
    const auto bar = TitleBar::Instance();
    // State data can be made while there is no title bar; the default limit of 32 then applies.
    return bar ? bar->MaxTitleLength() : TitleBar::kDefaultMaxTitleLength;
}

}  // namespace

DefaultEditTeamScreenStateData::DefaultEditTeamScreenStateData() {
    const auto team = PlayerData::GetTeamData();
    // The lineup must exist before a working lineup can be made from its id, and the working
    // lineup before it can be cloned.
    team->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID, false, true);
    team->CreateWorkingLineup(PlayerTeamData::DEFAULT_TEAM_ID);
    // A clone, so that edits to the working lineup don't reach the kept copy.
    WorkingTeamLineup = team->WorkingLineup->Clone();
}

std::string DefaultEditTeamScreenStateData::LineupId() const { return PlayerTeamData::DEFAULT_TEAM_ID; }

void DefaultEditTeamScreenStateData::UpdateLineup(const TeamLineup& lineup) { WorkingTeamLineup = lineup.Clone(); }

EventEditTeamScreenStateData::EventEditTeamScreenStateData(std::string eventId)
    : m_eventId(std::move(eventId)), m_lineupFilter(Make<EventTeamLineupFilter>(m_eventId)) {
    // For an unknown event the team counts as not entered and the cost stays empty.
    if (const auto event = Event()) {
        m_doesTeamExist = event->HasEntered();
        m_cost = event->Definition().m_cost;
    }
}

Ref<EventData> EventEditTeamScreenStateData::Event() const {
    return PlayerData::GetEventsData()->GetEventData(m_eventId);
}

const EventParams::EventDefinition& EventEditTeamScreenStateData::Definition() const {
    // Static because the method returns a reference, which would dangle with a local. An event
    // that can't be found thus reads as a default definition, and callers needn't check.
    static const EventParams::EventDefinition kNone;
    const auto event = Event();
    return event ? event->Definition() : kNone;
}

std::string EventEditTeamScreenStateData::LineupId() const {
    return std::string(TeamLineup::kEventTeamPrefix) + m_eventId;
}

bool EventEditTeamScreenStateData::CanBeEdited() const {
    const auto event = Event();
    return event && event->CanEditLineup();
}

std::string EventEditTeamScreenStateData::Title() const {
    // Passes on the bar's own limit, so the name is formatted for the length at which SetTitle
    // starts to cut.
    return Definition().GetFormattedName(true, MaxTitleLength());
}

bool EventEditTeamScreenStateData::ShowProfileArea() const {
    const auto event = Event();
    // Only an event that is known and grouped hides the profile area.
    return !event || !event->IsGrouped();
}

EventParams::EntryRequirement EventEditTeamScreenStateData::ProfileRequirements() const {
    return Definition().m_profileRequirement;
}

bool EventEditTeamScreenStateData::SatisfiesProfileRequirements() const {
    const auto event = Event();
    // A missing event fails this check, although its default definition is what
    // ProfileRequirements returns. SatisfiesAllRequirements is then false as well.
    return event && event->SatisfiesProfileRequirements();
}

bool EventEditTeamScreenStateData::HasRosterRequirements() const { return Definition().HasRosterRequirements(); }

std::string EventEditTeamScreenStateData::RosterRequirementDescription() const {
    const auto& requirement = Definition().m_rosterRequirement;
    return Localization::Format(requirement.GetEntryRequirementString("TEXT_EventRosterRequirements_"),
                                requirement.m_count);
}

bool EventEditTeamScreenStateData::SatisfiesRosterRequirements() const {
    const auto event = Event();
    return event && event->SatisfiesRosterRequirements();
}

bool EventEditTeamScreenStateData::HasRosterFilter() const { return Definition().HasRosterFilter(); }

std::string EventEditTeamScreenStateData::RosterFilterDescription() const {
    return "TEXT_EventFilter_" + Definition().m_rosterFilter;
}

std::string EventEditTeamScreenStateData::ConfirmSpendMessage() const {
    // ShowProfileArea doubles as the test for a grouped event: a grouped one names its difficulty
    // in the question, the others get the plain text.
    if (ShowProfileArea()) return "TEXT_EventsConfirmRegister";
    return Localization::Format("TEXT_EventsConfirmDifficulty", Localization::Get(Definition().GetDifficultyName()));
}

bool EventEditTeamScreenStateData::IsLineUpValid(const std::vector<std::string>& playerIds) const {
    return Event() && m_lineupFilter->IsLineupValid(playerIds);
}

void EventEditTeamScreenStateData::InitFindPlayersDialog(eMarketplaceListingType listingType,
                                                         const std::string& bonusId,
                                                         const std::string& contextPrefix) const {
    const auto& definition = Definition();
    // Stays empty for an invalid listing type or a bonus id that matches nothing; the dialog is
    // still initialised, without a config.
    std::optional<MarketplaceConfig> config;
    switch (listingType) {
        case eMarketplaceListingType::event_requirements:
            config = definition.m_rosterRequirement.m_marketplaceConfig;
            break;
        case eMarketplaceListingType::event_filter: config = definition.m_rosterFilterMarketplaceConfig; break;
        case eMarketplaceListingType::event_bonus:
            // The loop runs to the end, so if two bonuses share an id the later one's config is
            // used.
            for (const auto& bonus : definition.m_rosterBonuses)
                if (bonus.m_id == bonusId) config = bonus.m_marketplaceConfig;
            break;
        default: LogInvalidListingType(listingType);
    }
    const auto event = Event();
    // The context joins prefix and definition id: "edit" and "cup" give "edit:cup". Without an
    // event it ends at the colon, "edit:".
    FindPlayerDialog::InitScreen(listingType, m_eventId, bonusId, config,
                                 contextPrefix + ":" + (event ? event->DefId() : std::string()));
}

bool EventEditTeamScreenStateData::HasValidRoster() const {
    // Only the cards that the filter requires are tried, and the event is tested first, so a
    // missing one gives false at once.
    return Event() && WouldMakeValidLineup(LineupId(), m_lineupFilter->GetRequiredPlayerItems());
}

void EventEditTeamScreenStateData::ScreenInitForNewTeam() const {
    const auto event = Event();
    if (!event) return;
    const auto league = PlayerData::GetEventsData()->GetLeagueData(m_eventId);
    // An entered team with matches played is past the joining stage and isn't logged. One that has
    // entered but played 0 matches, or has no league data, still is. m_doesTeamExist dates from
    // construction, so entering while the editor is open doesn't change it here.
    if (m_doesTeamExist && league && league->MatchesPlayed() > 0) return;
    KW::CoreAnalytics::Log("event_join_funnel", {{"action", "team_setup"},
                                                 {"league_id", m_eventId},
                                                 {"def_id", event->DefId()},
                                                 {"state", EnumName(event->State())}});
}

ProgramSagaMapEditTeamScreenStateData::ProgramSagaMapEditTeamScreenStateData(const std::string& /*programId*/)
    : m_lineupFilter(Make<ProgramSagaTeamLineupFilter>()) {
    const auto section = ActiveSagaSection();
    // A completed section means that the team is set and costs nothing more; an open one has its
    // cost but no team yet. With no active section there is neither. Both values stay fixed for
    // the life of this object.
    m_doesTeamExist = section && section->IsComplete();
    if (section && !section->IsComplete()) m_cost = section->m_cost;
}

std::string ProgramSagaMapEditTeamScreenStateData::LineupId() const { return PlayerTeamData::PROGRAM_SAGA_TEAM_ID; }

bool ProgramSagaMapEditTeamScreenStateData::HasRosterRequirements() const {
    const auto section = ActiveSagaSection();
    // Without an active section there are no rules to show, so this is false and the description
    // is empty.
    return section && section->m_lineupRestrictions.HasRequirements();
}

std::string ProgramSagaMapEditTeamScreenStateData::RosterRequirementDescription() const {
    const auto section = ActiveSagaSection();
    return section ? section->m_lineupRestrictions.RequirementText() : std::string();
}

bool ProgramSagaMapEditTeamScreenStateData::HasRosterFilter() const {
    const auto section = ActiveSagaSection();
    return section && section->m_lineupRestrictions.HasRosterFilter();
}

std::string ProgramSagaMapEditTeamScreenStateData::RosterFilterDescription() const {
    const auto section = ActiveSagaSection();
    return section ? section->m_lineupRestrictions.FilterText() : std::string();
}

std::string ProgramSagaMapEditTeamScreenStateData::SetTeamWithoutCostLabel() const {
    constexpr const char* kGeneric = "TEXT_ProgramSaga_SectionNodeAction";
    const auto section = ActiveSagaSection();
    if (!section) return kGeneric;
    // A section can have its own label: map id "S1" and index 2 give
    // "TEXT_ProgramSaga_S1_2_Action". The generic key is used when the localisation has no such
    // entry.
    const std::string own = fmt::format("TEXT_ProgramSaga_{}_{}_Action", section->Map->Id(), section->m_index);
    return Localization::Exists(own) ? own : kGeneric;
}

bool ProgramSagaMapEditTeamScreenStateData::IsLineUpValid(const std::vector<std::string>& playerIds) const {
    return m_lineupFilter->IsLineupValid(playerIds);
}

void ProgramSagaMapEditTeamScreenStateData::InitFindPlayersDialog(eMarketplaceListingType listingType,
                                                                  const std::string&,
                                                                  const std::string& contextPrefix) const {
    const auto section = ActiveSagaSection();
    // Starts from a default config, not an empty optional as in the event version, so the dialog
    // gets a config even when there is no section.
    std::optional<MarketplaceConfig> config = MarketplaceConfig();
    if (section && listingType == eMarketplaceListingType::event_requirements) {
        config = section->m_lineupRestrictions.RequirementMarketplaceConfig;
    } else if (section && listingType == eMarketplaceListingType::event_filter) {
        config = section->m_lineupRestrictions.FilterMarketplaceConfig;
    } else if (listingType != eMarketplaceListingType::event_requirements &&
               listingType != eMarketplaceListingType::event_filter) {
        // Reached only for types other than the two handled above. A supported type without a
        // section isn't reported and keeps the default config.
        LogInvalidListingType(listingType);
    }
    // Map id and index identify the section: "edit", "S1" and 2 give "edit:S1_2". Without a
    // section the prefix stands alone, with no colon.
    const std::string origin =
        section ? fmt::format("{}:{}_{}", contextPrefix, section->Map->Id(), section->m_index) : contextPrefix;
    FindPlayerDialog::InitScreen(listingType, {}, {}, config, origin);
}

bool ProgramSagaMapEditTeamScreenStateData::HasValidRoster() const {
    // A copy of the roster's list, so erasing from it below leaves the roster itself unchanged.
    Cards required = PlayerData::GetTeamData()->Roster()->Items();
    // Drops the cards that the filter doesn't require, so the trial lineup is built from eligible
    // cards only.
    std::erase_if(required, [this](const auto& card) { return !m_lineupFilter->IsRequired(*card); });
    return WouldMakeValidLineup(LineupId(), required);
}

}  // namespace Brim
