/*
 * Keeps a team's positions as pairs of role and index with a card id, and resolves those ids to
 * cards through the roster whenever a card is needed. The team id picks the filter, which then
 * decides who is available, who is required and whether the lineup is valid; without a filter
 * there are no such limits. The three power totals are stored values: editing positions leaves
 * them alone until RecalculateTeamPower runs. Reading keeps the totals it is given, while copying
 * computes them again.
 */
#include "game/cards/lineups/TeamLineup.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/platform/StackTrace.h"
#include "framework/core/ListExtensions.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/LineupFilters.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using Position = TeamLineup::Position;

/// A team has only one strong safety. Whoever asks for a second is reported.
bool AcceptPosition(eRole role, int index) {
    if (role != eRole::ss || index != 1) return true;
    KW::CoreAnalytics::Log("bad_position_error", {{"stacktrace", Engine::StackTrace()}},
                           KW::CoreAnalytics::ELASTICSEARCH);
    return false;
}

// The pointer leads into the container itself, so SetPosition can write through it, while the
// const finders get a pointer to const.
auto* FindFirst(auto& positions, auto matches) {
    const auto found = std::ranges::find_if(positions, matches);
    return found != positions.end() ? &*found : nullptr;
}

auto IsAt(eRole role, int index) {
    return [=](const Position& position) { return position.Role == role && position.RoleIndex == index; };
}

int PowerOf(const TeamLineup::Card& card) { return card->TotalPower; }

}  // namespace

std::string Position::PositionId() const { return Engine::EnumName(Role) + "_" + std::to_string(RoleIndex); }

TeamLineup::TeamLineup(std::string teamId, std::string playerId)
    : m_teamId(std::move(teamId)), m_playerId(std::move(playerId)) {
    SetLineupFilter();
}

void TeamLineup::Serialise(KW::DictSerialiser& s) {
    if (s.IsReading()) {
        Read(s.GetHashtable());
    } else {
        Write(s);
    }
    // Reading may have changed the team id, and the filter has to match it.
    SetLineupFilter();
}

// Everything that can throw works on locals first, so a bad key or value leaves the lineup as it
// was.
void TeamLineup::Read(const Engine::Dictionary& data) {
    Positions positions;
    for (const auto& [key, value] : data) {
        std::optional<Position> position = ParsePosition(key);
        // The same dictionary holds the ids and the powers; "team_power" is skipped because "team"
        // is no role.
        if (!position) continue;
        position->PlayerId = value.ToString();
        // Positions without a card are dropped here, so a lineup that has been read starts with
        // filled ones only.
        if (position->IsFilled() && AcceptPosition(position->Role, position->RoleIndex)) positions.push_back(*position);
    }
    KW::DictReader reader(data);
    const int teamPower = reader.Read("team_power", m_teamPower);
    const int defensePower = reader.Read("defense_power", m_defensePower);
    const int offensePower = reader.Read("offense_power", m_offensePower);

    // Nothing from here on can fail.
    m_positions = std::move(positions);
    m_teamPower = teamPower;
    m_defensePower = defensePower;
    m_offensePower = offensePower;
    if (data.Has("team_id")) m_teamId = data.At("team_id").ToString();
    if (data.Has("player_id")) m_playerId = data.At("player_id").ToString();
}

void TeamLineup::Write(KW::DictSerialiser& s) {
    s.Serialise("player_id", m_playerId);
    s.Serialise("team_id", m_teamId);
    s.Serialise("team_power", m_teamPower);
    s.Serialise("defense_power", m_defensePower);
    s.Serialise("offense_power", m_offensePower);
    for (Position& position : m_positions) s.Serialise(Engine::ToLower(position.PositionId()), position.PlayerId);
}

// "wr_3" gives wide receiver 3, and "qb" alone gives index 0. "qb_x" throws, since it names a role
// but has no usable index, and "team_id" gives none. Parts after the second are ignored.
std::optional<Position> TeamLineup::ParsePosition(std::string_view positionId) {
    const std::vector<std::string> parts = Engine::Split(positionId, '_');
    const std::optional<eRole> role = Engine::ParseEnum<eRole>(parts[0]);
    // A first part that is a number is refused, so the numeric value of a role flag is never taken
    // for its name.
    if (!role || Engine::ParseInt(parts[0])) return std::nullopt;

    const std::optional<int> index = parts.size() > 1 ? Engine::ParseInt(parts[1]) : 0;
    if (!index) throw Engine::ConversionError("Malformed lineup position \"" + std::string(positionId) + "\"");
    return Position{std::nullopt, *role, *index};
}

Position TeamLineup::RequirePosition(std::string_view positionId) {
    std::optional<Position> position = ParsePosition(positionId);
    if (!position) throw Engine::ConversionError("Not a lineup position: \"" + std::string(positionId) + "\"");
    return std::move(*position);
}

void TeamLineup::Copy(const TeamLineup& other) {
    m_playerId = other.m_playerId;
    m_teamId = other.m_teamId;
    m_positions = other.m_positions;
    // The roster must be in place before the powers are computed, because cards missing from the
    // roster in use are counted as shadow players. Both lineups then share one roster object.
    m_roster = other.m_roster;
    SetLineupFilter();
    RecalculateTeamPower();
}

Engine::Ref<TeamLineup> TeamLineup::Clone() const {
    const auto clone = Engine::Make<TeamLineup>();
    clone->Copy(*this);
    return clone;
}

// "event_42" gives the filter for event "42". Must be called again after m_teamId is assigned
// directly, or the rules of the former team stay in force.
void TeamLineup::SetLineupFilter() {
    if (m_teamId.starts_with(kEventTeamPrefix)) {
        Filter = Engine::Make<EventTeamLineupFilter>(m_teamId.substr(kEventTeamPrefix.size()));
    } else if (m_teamId.starts_with(PlayerTeamData::PROGRAM_SAGA_TEAM_ID)) {
        Filter = Engine::Make<ProgramSagaTeamLineupFilter>();
    } else {
        Filter = nullptr;
    }
}

const ItemInventory<BrimPlayerItem>& TeamLineup::Roster() const {
    return m_roster ? *m_roster : *PlayerData::GetRoster();
}

// Passing no card empties a position but keeps it in the list, so FindEmptyPosition can find it
// again. Only a position that is new to the list makes it grow.
void TeamLineup::SetPosition(eRole role, int index, std::optional<std::string> cardId) {
    if (!AcceptPosition(role, index)) return;
    if (Position* position = FindFirst(m_positions, IsAt(role, index))) {
        position->PlayerId = std::move(cardId);
    } else {
        m_positions.push_back({std::move(cardId), role, index});
    }
}

const Position* TeamLineup::FindPosition(eRole role, int index) const {
    return FindFirst(m_positions, IsAt(role, index));
}

const Position* TeamLineup::FindPositionByID(std::string_view positionId) const {
    return FindFirst(m_positions, [&](const Position& position) { return position.PositionId() == positionId; });
}

// A position whose id is absent matches no text, but one holding empty text matches an empty card
// id, so ask with a real id.
const Position* TeamLineup::FindPlayer(std::string_view cardId) const {
    return FindFirst(m_positions, [&](const Position& position) { return position.PlayerId == cardId; });
}

const Position* TeamLineup::FindEmptyPosition(eRole role) const {
    return FindFirst(m_positions,
                     [&](const Position& position) { return position.Role == role && !position.IsFilled(); });
}

// Returns copies: changing them does not touch the lineup.
TeamLineup::Positions TeamLineup::FindPositionsByRole(eRole role) const {
    Positions positions = m_positions;
    std::erase_if(positions, [role](const Position& position) { return position.Role != role; });
    return positions;
}

// The one place where an id becomes a card. Null positions, empty ones and ids unknown to the
// roster all come out as an empty reference, so the callers need a single check.
TeamLineup::Card TeamLineup::GetPlayerInPosition(const Position* position) const {
    const std::string* id = position ? position->FilledBy() : nullptr;
    return id ? Roster().FindItem(*id) : nullptr;
}

TeamLineup::Cards TeamLineup::GetPlayers(const Positions& positions) const {
    Cards cards;
    for (const Position& position : positions)
        if (const Card card = GetPlayerInPosition(&position)) cards.push_back(card);
    return cards;
}

TeamLineup::Cards TeamLineup::GetAllPlayerItems() const { return GetPlayers(m_positions); }

TeamLineup::Card TeamLineup::GetWeakestPlayerInRole(eRole role) const {
    const Cards cards = GetPlayers(FindPositionsByRole(role));
    // The list is checked first, so GetMin is not asked for the minimum of nothing.
    return cards.empty() ? nullptr : KW::ListExtensions::GetMin(cards, PowerOf);
}

TeamLineup::Card TeamLineup::GetStrongestPlayerInRole(eRole role) const {
    const Cards cards = GetPlayers(FindPositionsByRole(role));
    return cards.empty() ? nullptr : KW::ListExtensions::GetMax(cards, PowerOf);
}

// Looks at ids only, so a card that has left the roster still counts here, unlike in
// GetPlayerInPosition. Special throws, as it has no entry in the map.
bool TeamLineup::HasPlayerInSection(eTeamSection section) const {
    return std::ranges::any_of(BrimTeamDefinition::g_sectionPositionIds.at(section), [this](const std::string& id) {
        const Position* position = FindPositionByID(id);
        return position && position->IsFilled();
    });
}

int TeamLineup::RemoveNulledPositions() {
    return static_cast<int>(
        std::erase_if(m_positions, [this](const Position& position) { return !GetPlayerInPosition(&position); }));
}

// A position that the other lineup lacks is equal only if its id is absent here; empty text makes
// a difference.
bool TeamLineup::ComparePositions(const Positions& positions, const TeamLineup& other) {
    return std::ranges::all_of(positions, [&](const Position& position) {
        const Position* counterpart = other.FindPosition(position.Role, position.RoleIndex);
        return counterpart ? counterpart->PlayerId == position.PlayerId : !position.PlayerId;
    });
}

// One direction is not enough. If this lineup has just "qb_0" and the other has the same card
// there plus a filled "wr_0", the first pass finds no difference and the second does.
bool TeamLineup::IsSameAs(const TeamLineup& other) const {
    return ComparePositions(m_positions, other) && ComparePositions(other.m_positions, *this);
}

// Compares definitions and not ids, so it finds another copy of the same player. Only positions of
// the card's own role are searched.
TeamLineup::Card TeamLineup::FindDuplicate(const BrimItem& card, const Positions& positions) const {
    for (const Position& position : positions) {
        if (position.Role != card.Role) continue;
        if (const Card placed = GetPlayerInPosition(&position); placed && placed->m_defId == card.m_defId)
            return placed;
    }
    return nullptr;
}

// A stronger copy already placed keeps the card out, while one of equal or lower power does not:
// 80 against 80 passes. The limit applies to required cards alone; with a maximum of 3 and 3
// placed, another required card is refused but an ordinary available one is not.
bool TeamLineup::CanBeAdded(const BrimItem& card) const {
    if (HasPlayer(card.ID())) return false;
    if (const Card duplicate = FindDuplicate(card); duplicate && duplicate->TotalPower > card.TotalPower) return false;
    if (!Filter) return true;
    if (!Filter->IsAvailable(card)) return false;
    return !Filter->IsRequired(card) || GetCountOfRequiredPlayers() < Filter->MaxRequiredPlayers();
}

// Without a filter even an id that the roster lacks passes; with one, the card must be found
// before it can be tested.
bool TeamLineup::IsPlayerAvailable(const std::string& cardId) const {
    if (!Filter) return true;
    const Card card = Roster().FindItem(cardId);
    return card && Filter->IsAvailable(*card);
}

bool TeamLineup::IsPlayerInRequiredList(const std::string& cardId) const {
    if (!Filter) return true;
    const Card card = Roster().FindItem(cardId);
    return card && Filter->IsRequired(*card);
}

int TeamLineup::GetCountOfRequiredPlayers(const Positions& positions) const {
    // Gives 0 without a filter, although IsPlayerInRequiredList then says yes to every card.
    if (!Filter) return 0;
    return static_cast<int>(
        std::ranges::count_if(GetPlayers(positions), [this](const Card& card) { return Filter->IsRequired(*card); }));
}

bool TeamLineup::IsLineupValid() const {
    if (!Filter) return true;
    std::vector<std::string> playerIds;
    // The ids go to the filter as they stand, without a check against the roster; only empty
    // positions are left out.
    for (const Position& position : m_positions)
        if (const std::string* id = position.FilledBy()) playerIds.push_back(*id);
    return Filter->IsLineupValid(playerIds);
}

TeamLineup::Cards TeamLineup::GetAvailablePlayers() const {
    // Items are copied into a new list, so erasing from it leaves the roster intact and keeps its
    // order.
    Cards cards = Roster().Items();
    if (Filter) std::erase_if(cards, [this](const Card& card) { return !Filter->IsAvailable(*card); });
    return cards;
}

TeamLineup::Cards TeamLineup::GetRequiredPlayers() const {
    Cards cards = Roster().Items();
    // Without a filter the whole roster is returned.
    if (Filter) std::erase_if(cards, [this](const Card& card) { return !Filter->IsRequired(*card); });
    return cards;
}

int TeamLineup::GetPower(const Position* position) const {
    const Card card = GetPlayerInPosition(position);
    return card ? card->TotalPower : UpgradePlayerParams::Instance()->ShadowPlayerPower();
}

// An id that the lineup has no position for still adds a shadow player. With cards of 50 and 60 in
// the nine defence positions and shadow players worth 10, the sum is 110 + 7 * 10 = 180.
int TeamLineup::CalculateSectionPower(const std::vector<std::string>& positionIds) const {
    int power = 0;
    for (const std::string& id : positionIds) power += GetPower(FindPositionByID(id));
    return power;
}

// The two lists share no position and the offence list includes the backups, so the team's total
// counts each of the 21 positions once.
void TeamLineup::RecalculateTeamPower() {
    m_defensePower = CalculateSectionPower(BrimTeamDefinition::DEFENSE_POSITIONS);
    m_offensePower = CalculateSectionPower(BrimTeamDefinition::OFFENSE_POSITIONS);
    m_teamPower = m_defensePower + m_offensePower;
}

}  // namespace Brim
