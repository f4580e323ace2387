#pragma once

#include <string>
#include <vector>

#include "framework/frontend/flow/IFlowStateData.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/config/events/EventDefinition.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

class EventData;
class EventTeamLineupFilter;
class ProgramSagaTeamLineupFilter;
class TeamLineup;

/// What the lineup editor asks of the lineup it was opened for: which one it is, what it takes to enter it, and how it
/// is described. The editor itself knows nothing of the kinds of lineup.
class EditTeamScreenStateData : public Engine::Object, public KW::Frontend::IFlowStateData, public ILineupComparable {
public:
    using EntryRequirement = EventParams::EntryRequirement;

    /// Empty for a lineup that belongs to no event.
    virtual std::string EventId() const = 0;
    /// The lineup enters something with rules: an event or a saga.
    virtual bool IsEntryTeam() const = 0;
    /// The player has entered, or set, this lineup already.
    virtual bool DoesTeamExist() const = 0;
    virtual bool ShowImproveTeam() const = 0;
    virtual std::string Title() const = 0;
    virtual bool ShowProfileArea() const = 0;
    virtual EntryRequirement ProfileRequirements() const = 0;
    virtual bool SatisfiesProfileRequirements() const = 0;
    virtual bool HasRosterRequirements() const = 0;
    virtual std::string RosterRequirementDescription() const = 0;
    virtual bool SatisfiesRosterRequirements() const = 0;
    virtual bool HasRosterFilter() const = 0;
    virtual std::string RosterFilterDescription() const = 0;
    /// The roster requirement is not asked when the profile requirement fails.
    virtual bool SatisfiesAllRequirements() const {
        return SatisfiesProfileRequirements() && SatisfiesRosterRequirements();
    }
    virtual ResourceCollection Cost() const = 0;
    virtual std::string ConfirmSpendMessage() const = 0;
    virtual std::string TeamNotValidMessage() const = 0;
    virtual std::string AskSaveChangesMessage() const = 0;
    virtual std::string SetTeamWithCostLabel() const = 0;
    virtual std::string SetTeamWithoutCostLabel() const = 0;
    /// Whether the cards placed in the lineup satisfy its rules.
    virtual bool IsLineUpValid(const std::vector<std::string>& playerIds) const = 0;
    /// Prepares the find-player dialog for the cards that the lineup lacks.
    virtual void InitFindPlayersDialog(eMarketplaceListingType listingType, const std::string& bonusId,
                                       const std::string& contextPrefix) const = 0;
    /// Whether the player's eligible cards could make a valid lineup.
    virtual bool HasValidRoster() const = 0;
    /// The editor is setting up an entry lineup.
    virtual void ScreenInitForNewTeam() const = 0;
};

/// The player's main lineup, which has no rules and is always there.
class DefaultEditTeamScreenStateData final : public EditTeamScreenStateData {
public:
    /// Makes the main lineup the working one.
    DefaultEditTeamScreenStateData();

    std::string LineupId() const override;
    std::string EventId() const override { return {}; }
    bool IsEntryTeam() const override { return false; }
    bool DoesTeamExist() const override { return true; }
    bool ShowImproveTeam() const override { return false; }
    std::string Title() const override { return "TEXT_TeamRoster"; }
    bool ShowProfileArea() const override { return true; }
    EntryRequirement ProfileRequirements() const override { return {}; }
    bool SatisfiesProfileRequirements() const override { return true; }
    bool HasRosterRequirements() const override { return false; }
    std::string RosterRequirementDescription() const override { return {}; }
    bool SatisfiesRosterRequirements() const override { return true; }
    bool HasRosterFilter() const override { return false; }
    std::string RosterFilterDescription() const override { return {}; }
    ResourceCollection Cost() const override { return {}; }
    std::string ConfirmSpendMessage() const override { return {}; }
    std::string TeamNotValidMessage() const override { return {}; }
    std::string AskSaveChangesMessage() const override { return {}; }
    std::string SetTeamWithCostLabel() const override { return {}; }
    std::string SetTeamWithoutCostLabel() const override { return {}; }
    bool IsLineUpValid(const std::vector<std::string>&) const override { return true; }
    void InitFindPlayersDialog(eMarketplaceListingType, const std::string&, const std::string&) const override {}
    bool HasValidRoster() const override { return true; }
    void ScreenInitForNewTeam() const override {}

    /// Replaces the kept copy of the lineup.
    void UpdateLineup(const TeamLineup& lineup);

    Engine::Ref<TeamLineup> WorkingTeamLineup;  ///< A copy of the working lineup as it was when this was made.
};

/// The lineup that the player enters in one of his events. The entry and its cost are as they were when this was made;
/// everything else follows the event as the server updates it.
class EventEditTeamScreenStateData final : public EditTeamScreenStateData {
public:
    explicit EventEditTeamScreenStateData(std::string eventId);

    std::string LineupId() const override;
    bool CanBeEdited() const override;
    std::string EventId() const override { return m_eventId; }
    bool IsEntryTeam() const override { return true; }
    bool DoesTeamExist() const override { return m_doesTeamExist; }
    bool ShowImproveTeam() const override { return m_doesTeamExist; }
    std::string Title() const override;
    bool ShowProfileArea() const override;
    EntryRequirement ProfileRequirements() const override;
    bool SatisfiesProfileRequirements() const override;
    bool HasRosterRequirements() const override;
    std::string RosterRequirementDescription() const override;
    bool SatisfiesRosterRequirements() const override;
    bool HasRosterFilter() const override;
    std::string RosterFilterDescription() const override;
    ResourceCollection Cost() const override { return m_cost; }
    std::string ConfirmSpendMessage() const override;
    std::string TeamNotValidMessage() const override { return "TEXT_TeamDoesntMeetRequirementsForEvent"; }
    std::string AskSaveChangesMessage() const override { return "TEXT_EditTeamUnsavedChanges_Message"; }
    std::string SetTeamWithCostLabel() const override { return "TEXT_Enter"; }
    std::string SetTeamWithoutCostLabel() const override { return "TEXT_Enter_Event"; }
    bool IsLineUpValid(const std::vector<std::string>& playerIds) const override;
    void InitFindPlayersDialog(eMarketplaceListingType listingType, const std::string& bonusId,
                               const std::string& contextPrefix) const override;
    bool HasValidRoster() const override;
    void ScreenInitForNewTeam() const override;

    /// Looked up anew at each call, so that it follows the server's updates.
    Engine::Ref<EventData> Event() const;

private:
    const EventParams::EventDefinition& Definition() const;

    std::string m_eventId;
    bool m_doesTeamExist = false;
    ResourceCollection m_cost;
    Engine::Ref<EventTeamLineupFilter> m_lineupFilter;
};

/// The lineup of the seasonal program's saga map, under the rules of its active lineup section.
class ProgramSagaMapEditTeamScreenStateData final : public EditTeamScreenStateData {
public:
    /// The lineup is the seasonal program's, whichever program opened it.
    explicit ProgramSagaMapEditTeamScreenStateData(const std::string& programId = {});

    std::string LineupId() const override;
    std::string EventId() const override { return {}; }
    bool IsEntryTeam() const override { return true; }
    bool DoesTeamExist() const override { return m_doesTeamExist; }
    bool ShowImproveTeam() const override { return false; }
    std::string Title() const override { return "TEXT_ProgramSaga_EditTeamTile"; }
    bool ShowProfileArea() const override { return true; }
    EntryRequirement ProfileRequirements() const override { return {}; }
    bool SatisfiesProfileRequirements() const override { return true; }
    bool HasRosterRequirements() const override;
    std::string RosterRequirementDescription() const override;
    bool SatisfiesRosterRequirements() const override { return true; }
    bool HasRosterFilter() const override;
    std::string RosterFilterDescription() const override;
    ResourceCollection Cost() const override { return m_cost; }
    std::string ConfirmSpendMessage() const override { return {}; }
    std::string TeamNotValidMessage() const override { return "TEXT_TeamDoesntMeetRequirementsForProgramSaga"; }
    std::string AskSaveChangesMessage() const override { return "TEXT_Unsaved_ProgramSagaLineup_Changes"; }
    std::string SetTeamWithCostLabel() const override { return "TEXT_Continue"; }
    std::string SetTeamWithoutCostLabel() const override;
    bool IsLineUpValid(const std::vector<std::string>& playerIds) const override;
    void InitFindPlayersDialog(eMarketplaceListingType listingType, const std::string& bonusId,
                               const std::string& contextPrefix) const override;
    bool HasValidRoster() const override;
    void ScreenInitForNewTeam() const override {}

private:
    bool m_doesTeamExist = false;
    ResourceCollection m_cost;
    Engine::Ref<ProgramSagaTeamLineupFilter> m_lineupFilter;
};

}  // namespace Brim
