#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/cards/league/Role.h"
#include "game/cards/lineups/TeamLineupFilter.h"

namespace Brim {

class BrimPlayerItem;
template <class T>
class ItemInventory;

/// Which card plays in which position of one team. It holds ids only: a card that the roster lacks counts as an empty
/// position, and an empty position is worth a shadow player. Pointers to positions last until one is added or removed.
class TeamLineup : public Engine::Object {
public:
    struct Position {
        /// Such as "wr_3".
        std::string PositionId() const;
        bool IsFilled() const { return FilledBy() != nullptr; }
        /// The id of the card in it; null for nobody.
        const std::string* FilledBy() const { return PlayerId && !PlayerId->empty() ? &*PlayerId : nullptr; }

        std::optional<std::string> PlayerId;  ///< Absent and empty text both mean nobody, but differ to IsSameAs.
        eRole Role = eRole::None;
        int RoleIndex = 0;
    };

    using Card = Engine::Ref<BrimPlayerItem>;
    using Cards = std::vector<Card>;
    using Positions = std::vector<Position>;

    static constexpr std::string_view kEventTeamPrefix = "event_";

    TeamLineup() = default;
    TeamLineup(std::string teamId, std::string playerId);

    /// Powers are read and written as they stand. A malformed lineup throws, and changes nothing.
    void Serialise(KW::DictSerialiser& s);
    /// Works the powers out anew.
    void Copy(const TeamLineup& other);
    Engine::Ref<TeamLineup> Clone() const;
    void Clear() { m_positions.clear(); }
    /// Picks the rules that go with the team id.
    void SetLineupFilter();
    /// For a lineup that is not the signed-in player's.
    void UseRoster(const Engine::Ref<ItemInventory<BrimPlayerItem>>& roster) { m_roster = roster; }

    // Positions.

    void SetPosition(eRole role, int index, std::optional<std::string> cardId);
    const Position* FindPositionByID(std::string_view positionId) const;
    const Position* FindPlayer(std::string_view cardId) const;
    bool HasPlayer(std::string_view cardId) const { return FindPlayer(cardId); }
    Positions FindPositionsByRole(eRole role) const;
    bool DoesPositionExist(eRole role, int index) const { return FindPosition(role, index); }
    /// Empty when the position is null or empty, or its card is not in the roster.
    Card GetPlayerInPosition(const Position* position) const;
    Cards GetAllPlayerItems() const;
    /// The first of equals; empty when the role has nobody.
    Card GetWeakestPlayerInRole(eRole role) const;
    Card GetStrongestPlayerInRole(eRole role) const;
    bool HasPlayerInSection(eTeamSection section) const;
    /// Removes the positions without a card, and returns how many there were.
    int RemoveNulledPositions();
    bool IsSameAs(const TeamLineup& other) const;

    // Who may play.

    /// The placed card of the same role and definition, which may be the card itself; empty when there is none.
    Card FindDuplicate(const BrimItem& card) const { return FindDuplicate(card, m_positions); }
    bool DuplicateExists(const BrimItem& card) const { return bool(FindDuplicate(card)); }
    bool CanBeAdded(const BrimItem& card) const;
    bool IsPlayerAvailable(const std::string& cardId) const;
    bool IsPlayerInRequiredList(const std::string& cardId) const;
    int GetCountOfRequiredPlayers() const { return GetCountOfRequiredPlayers(m_positions); }
    bool IsLineupValid() const;
    Cards GetAvailablePlayers() const;
    Cards GetRequiredPlayers() const;

    // Power.

    int GetPower(const Position* position) const;
    int CalculateSectionPower(const std::vector<std::string>& positionIds) const;
    void RecalculateTeamPower();

    // Automatic picks.

    /// The section's power with the best cards that the rules allow. With `setTeam`, they are also put in.
    int CalculateBestTeamSectionPower(eTeamSection section, bool setTeam);
    void PopulateBestTeam();
    bool CanImprove(const BrimItem& card) const;
    /// The power that the card would add. It may open an empty position for the card.
    int FindBestPowerDelta(const BrimPlayerItem& card);
    /// Puts the card in place of its duplicate, else in a position not yet opened, else in its role's weakest.
    void ReplaceWeakest(const BrimItem& card);
    void ReplaceMultipleWeakPlayers(const Cards& cards);
    /// Gives the card's position back to whoever holds it in the committed lineup.
    void RevertAddition(const BrimItem& card);
    bool CanCreateOpenPosition(eRole role) const;
    /// Null when the role has an empty position already, or no room for another.
    const Position* TryCreateOpenPosition(eRole role);
    bool ShadowPlayerExistsInRole(eRole role) const;

    Engine::Ref<TeamLineupFilter> Filter;  ///< Empty for a lineup without rules.
    std::string m_teamId;                  ///< "default", "program_saga", or "event_" and an event's id.
    std::string m_playerId;
    Positions m_positions;  ///< In order of insertion; some may be missing.
    int m_teamPower = 0;
    int m_defensePower = 0;
    int m_offensePower = 0;

private:
    /// An empty position, from an id; none when the id does not begin with a role's name.
    static std::optional<Position> ParsePosition(std::string_view positionId);
    /// The same for one of the league's own ids, which throws for any other.
    static Position RequirePosition(std::string_view positionId);
    static bool ComparePositions(const Positions& positions, const TeamLineup& other);

    void Read(const Engine::Dictionary& data);
    void Write(KW::DictSerialiser& s);
    const ItemInventory<BrimPlayerItem>& Roster() const;
    const Position* FindPosition(eRole role, int index) const;
    Cards GetPlayers(const Positions& positions) const;
    Card FindDuplicate(const BrimItem& card, const Positions& positions) const;
    int GetCountOfRequiredPlayers(const Positions& positions) const;

    Positions GetPositionsFilteredBySection(eTeamSection section, bool include) const;
    void FillBest(Positions& sectionPositions, const Positions& nonSectionPositions) const;
    void FilterPlayerList(Cards& players, const Positions& sectionPositions,
                          const Positions& nonSectionPositions) const;
    static void FillAvailablePositions(Positions& sectionPositions, Cards availablePlayers);
    void FillRequiredPositions(const Cards& players, Positions& sectionPositions, int requiredCount) const;
    void SetPositions(const Positions& positions);
    std::optional<int> FindOpenIndex(eRole role) const;
    const Position* FindEmptyPosition(eRole role) const;
    const Position* FindPositionWithWeakestPower(eRole role) const;

    Engine::Ref<ItemInventory<BrimPlayerItem>> m_roster;  ///< Empty for the signed-in player's.
};

}  // namespace Brim
