#pragma once

#include <optional>
#include <unordered_set>

#include "engine/core/Routine.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/mail/Mailbox.h"

namespace KW::Server {
class GenericServerTransactionLogic;
}  // namespace KW::Server

namespace Brim {

class TeamLineup;

/// One live event as the player sees it. Its state follows the synced clock, and it fetches itself anew at each edge.
class EventData : public Engine::Object {
public:
    ENGINE_ENUM(eType, LEAGUE);
    ENGINE_ENUM(eState, LEAD_UP, ACTIVE, PROCESSING, REWARDS, FINISHED);
    /// The "new" badge shows once before the start and once after it.
    ENGINE_ENUM(eSeenState, New, WaitForStart, None);

    using UpdatedCallback = Engine::Callback<Engine::Ref<EventData>>;
    using Cards = std::vector<Engine::Ref<BrimPlayerItem>>;
    using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;

    /// Reads only. The state follows a frame later, with the updated callback.
    virtual void Serialise(KW::DictSerialiser& serialiser);
    virtual const EventParams::EventDefinition& GetDefinition() const = 0;
    /// The index of the ranked tier that the player holds; -1 for none.
    virtual int GetPlayerRewardTier() const = 0;

    const std::string& Id() const { return m_id; }
    const std::string& DefId() const { return m_defId; }
    /// The difficulty variants of one event share a group.
    const std::string& GroupId() const { return m_groupId; }
    bool IsGrouped() const { return !m_groupId.empty(); }
    const EventParams::EventDefinition& Definition() const { return GetDefinition(); }
    /// Null for a type that the game data lacks.
    const EventParams::EventTypeDefinition* TypeDefinition() const;
    eType EventType() const { return m_eventType; }
    /// The id of the lineup that plays this event.
    std::string TeamId() const;
    int Priority() const { return m_priority; }

    eState State() const { return m_state; }
    double StartTime() const { return m_startTime; }
    double FinishTime() const { return m_finishTime; }
    bool HasFinished() const;
    bool CanEditLineup() const { return m_state <= eState::ACTIVE; }
    bool HasEntered() const { return m_hasEntered; }
    bool HasCollectedRewards() const { return m_hasCollectedRewards; }
    /// Empty unless the rewards wait to be collected.
    Engine::Ref<KW::Server::Mailbox::Mail> GetRewardsMail() const;
    /// Takes the state from the clock, and schedules the next edge.
    void UpdateState();

    /// Whether the full data was read within the last five minutes.
    bool IsDataValid() const;
    void ClearData() { m_dataExpireTime = -1; }

    eSeenState SeenState() const { return m_seenState; }
    void SetSeen();

    int RosterRequirementsCount() const { return m_rosterRequirementsCount; }
    bool SatisfiesRosterRequirements() const { return m_satisfiesRosterRequirements; }
    bool SatisfiesProfileRequirements() const { return m_satisfiesProfileRequirements; }
    bool SatisfiesAllRequirements() const { return m_satisfiesRosterRequirements && m_satisfiesProfileRequirements; }
    /// How many of a lineup's cards may meet the roster requirement.
    void DetermineRequirementRange(int& max, int& min) const;
    /// Appends the currencies of the entry cost that the list lacks.
    void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;

    /// Whether the event belongs in a list. A primary program also takes the events that name no program.
    bool ValidForEvent(EventParams::ePrimaryRequirement filter) const;
    bool ValidForEvent(EventParams::ePrimaryRequirement filter, std::string_view programId,
                       bool isPrimaryProgram) const;

    /// Ids of the cards that the player may field, and must field.
    const std::unordered_set<std::string>& AvailablePlayers() const { return m_available.ids; }
    const std::unordered_set<std::string>& RequiredPlayers() const { return m_required.ids; }
    Cards GetAvailablePlayerItems(bool includeRequiredPlayers) const;
    const Cards& GetRequiredPlayerItems() const { return m_required.Items(); }

    int GetNumTotalBonuses() const;
    /// Those that the event's lineup earns.
    int GetNumActiveBonuses() const;
    /// How many of the bonuses an available card qualifies for.
    int GetPlayerBonusCount(const Engine::Ref<BrimPlayerItem>& card) const;
    bool IsPlayerApplyingBonus(const Engine::Ref<BrimPlayerItem>& card) const;
    bool HasBonusGotAnEmptySpaceForPlayer(const TeamLineup& lineup, const Engine::Ref<BrimPlayerItem>& card) const;
    Cards GetAllPotentialBonusPlayers(const RosterWinBonus& bonus) const;

protected:
    EventData(eType eventType, UpdatedCallback onUpdated);

    virtual Engine::Ref<KW::Server::GenericServerTransactionLogic> CreateUpdateLogic() const = 0;

private:
    /// Card ids as served, and the roster's cards that they name, looked up on first use after each read.
    struct CardSelection {
        void Serialise(std::string_view key, KW::DictSerialiser& serialiser);
        const Cards& Items() const;

        std::vector<std::string> served;
        std::unordered_set<std::string> ids;
        mutable std::optional<Cards> items;
    };

    std::string SeenStateKey() const { return "event:seen_state:" + m_id; }
    void LoadSeenState();
    Engine::Ref<TeamLineup> FindLineup(bool cacheAndSwap) const;

    Engine::Routine UpdateNextFrame();
    Engine::Routine FinishRoutine();
    Engine::Routine RefreshRoutine();
    void UpdateStateAndNotify();
    void SendRefresh();

    eType m_eventType;
    eState m_state = eState::LEAD_UP;
    eSeenState m_seenState = eSeenState::New;
    std::string m_id;
    std::string m_defId;
    std::string m_groupId;
    double m_startTime = 0;
    double m_finishTime = 0;
    int m_priority = 0;
    int m_rosterRequirementsCount = 0;
    bool m_satisfiesRosterRequirements = false;
    bool m_satisfiesProfileRequirements = false;
    bool m_hasCollectedRewards = false;
    bool m_hasEntered = false;
    bool m_hasFullData = false;
    double m_dataExpireTime = -1;
    UpdatedCallback m_onUpdated;
    bool m_isRefreshPending = false;  ///< From the request until the next read.
    CardSelection m_available;
    CardSelection m_required;
};

}  // namespace Brim
