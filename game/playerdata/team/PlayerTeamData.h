#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "game/cards/league/BrimStructure.h"

namespace KW {
class DictReader;
}

namespace Brim {

class BrimItem;
class BrimPlayerItem;
class BrimTeamDefinition;
class TeamLineup;
template <class T>
class ItemInventory;

/// The player's cards, club and lineups. Committed lineups are as the server knows them; screens edit a working copy of
/// one, and copies of the others keep their unsaved changes meanwhile.
class PlayerTeamData : public Engine::Object {
public:
    using Lineup = Engine::Ref<TeamLineup>;

    static constexpr const char* DEFAULT_TEAM_ID = "default";
    static constexpr const char* PROGRAM_SAGA_TEAM_ID = "program_saga";

    void Login();
    void SetTeam(BrimStructure::eTeam team) { PlayerTeam = team; }

    const Engine::Ref<ItemInventory<BrimPlayerItem>>& Roster() const { return m_roster; }
    /// Empty until the server has sent it.
    Engine::Ref<BrimTeamDefinition> GetBrimTeamDefinition(BrimStructure::eTeam team) const;

    const std::vector<Lineup>& Lineups() const { return m_teamLineups; }
    /// The committed lineup; empty when there is none.
    Lineup FindLineup(std::string_view teamId) const;
    /// With `allowWorkingLineup`, a working copy is preferred; `cacheAndSwap` also makes it the working lineup.
    Lineup FindOrCreateLineup(const std::string& teamId, bool allowWorkingLineup = false, bool cacheAndSwap = true);
    int GetLineupPower(std::string_view teamId) const;
    bool CanLineupBeImproved(const std::string& teamId);
    /// The ids of the cards in any committed lineup.
    const std::unordered_set<std::string>& PlayerInLineups() const { return m_playersInLineups; }

    void CreateWorkingLineup(const std::string& teamId);
    /// Only on this device: the caller tells the server.
    void CommitWorkingLineup();
    void RevertWorkingLineup();
    void ClearWorkingLineup();
    bool IsWorkingLineupActive() const { return bool(WorkingLineup); }

    // Which cards the player has seen, as remembered on this device.
    void RecordAllSeenPlayers();
    void SetLastRecordedPlayer();
    /// Notes the time under "roster::inventory_updated" if the newest card has not been seen.
    void FindNewPlayers();
    std::string GetLastRecordedPlayer() const;
    std::vector<std::string> GetAllRecordedPlayers() const;
    /// For many cards, ask this once rather than CheckForNewPlayer for each.
    std::unordered_set<std::string> GetAllRecordedPlayersHash() const;
    bool CheckForNewPlayer(const BrimItem& card) const;

    BrimStructure::eTeam PlayerTeam = BrimStructure::eTeam::invalid;  ///< The club that the player supports.
    Lineup WorkingLineup;
    Engine::Event<> m_onLineupUpdated;  ///< The committed lineups have changed.

private:
    void OnCreated() override;
    void OnDestroy() override;

    void SetTeamData(const std::string& json);
    void SetTeamLineup(const std::string& json);
    void SetAllTeamLineups(const std::string& json);
    void SetBrimTeamDefinition(const std::string& json);
    void UpdatedEvent();

    void ReadLineup(KW::DictReader& reader);
    void SetAllLineupPlayers();
    bool IsWorkingOn(std::string_view teamId) const;
    void CacheWorkingLineup();
    bool SwapWorkingLineups(const std::string& teamId);
    void ReportCommitWithoutLineup() const;

    Engine::Ref<ItemInventory<BrimPlayerItem>> m_roster;
    std::vector<Lineup> m_teamLineups;
    std::map<std::string, Lineup> m_workingLineups;
    std::map<BrimStructure::eTeam, Engine::Ref<BrimTeamDefinition>> m_teamDefinitions;
    std::unordered_set<std::string> m_playersInLineups;
    bool m_allowEvents = false;
    std::string m_clearStackTrace;  ///< Where the working lineup was last cleared, for the report of a late commit.
};

}  // namespace Brim
