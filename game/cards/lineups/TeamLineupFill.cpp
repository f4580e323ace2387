// A lineup's automatic picks: the best team, and the best place for one card.

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_set>

#include "framework/core/ListExtensions.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using Position = TeamLineup::Position;

// Gives the places of this role in the given list, which for a section can be fewer than in the
// whole lineup.
int CountOfRole(const TeamLineup::Positions& positions, eRole role) {
    return static_cast<int>(std::ranges::count(positions, role, &Position::Role));
}

}  // namespace

// The search works on copies, so with setTeam false the lineup stays as it was and only the power
// is returned.
int TeamLineup::CalculateBestTeamSectionPower(eTeamSection section, bool setTeam) {
    Positions positions = GetPositionsFilteredBySection(section, true);
    FillBest(positions, GetPositionsFilteredBySection(section, false));
    if (setTeam) SetPositions(positions);

    int power = 0;
    for (const Position& position : positions) power += GetPower(&position);
    return power;
}

void TeamLineup::PopulateBestTeam() {
    Positions positions;
    for (const std::string& id : BrimTeamDefinition::ALL_POSITIONS) positions.push_back(RequirePosition(id));
    FillBest(positions, {});
    SetPositions(positions);
}

// Returns copies. With include true these are the section's own positions, with false those of all
// the other sections. A position that the lineup doesn't hold yet comes from RequirePosition.
TeamLineup::Positions TeamLineup::GetPositionsFilteredBySection(eTeamSection section, bool include) const {
    Positions positions;
    for (const auto& [candidate, ids] : BrimTeamDefinition::g_sectionPositionIds) {
        if ((candidate == section) != include) continue;
        for (const std::string& id : ids) {
            const Position* held = FindPositionByID(id);
            positions.push_back(held ? *held : RequirePosition(id));
        }
    }
    return positions;
}

// Works in two passes. The first puts the strongest available cards in place; the second runs only
// under a Filter and swaps in required ones. Required cards outside the section already count
// towards the range, so the second pass starts from their number.
void TeamLineup::FillBest(Positions& sectionPositions, const Positions& nonSectionPositions) const {
    Cards available = GetAvailablePlayers();
    FilterPlayerList(available, sectionPositions, nonSectionPositions);
    FillAvailablePositions(sectionPositions, std::move(available));
    if (!Filter) return;

    Cards required = GetRequiredPlayers();
    FilterPlayerList(required, sectionPositions, nonSectionPositions);
    FillRequiredPositions(required, sectionPositions, GetCountOfRequiredPlayers(nonSectionPositions));
}

void TeamLineup::FilterPlayerList(Cards& players, const Positions& sectionPositions,
                                  const Positions& nonSectionPositions) const {
    std::erase_if(players, [&](const Card& card) {
        return CountOfRole(sectionPositions, card->Role) == 0 || FindDuplicate(*card, nonSectionPositions);
    });
    // The sort must come before the duplicates are dropped, because the set keeps the first card
    // of each definition. Of two copies with power 80 and 75, the 80 stays. Both fill steps also
    // rely on this order.
    KW::ListExtensions::SortDescending(players, [](const Card& card) { return (*card).TotalPower; });

    std::unordered_set<std::string> seen;
    std::erase_if(players, [&](const Card& card) { return !seen.insert(card->m_defId).second; });
}

// Takes the list by value because each placed card is erased from it, which stops one card from
// filling two positions. The list must be sorted strongest first, as the first card of the role
// wins. A position without a match ends up empty.
void TeamLineup::FillAvailablePositions(Positions& sectionPositions, Cards availablePlayers) {
    for (Position& position : sectionPositions) {
        position.PlayerId.reset();
        const auto best =
            std::ranges::find(availablePlayers, position.Role, [](const Card& card) { return card->Role; });
        if (best == availablePlayers.end()) continue;
        position.PlayerId = (*best)->ID();
        availablePlayers.erase(best);
    }
}

// Makes the best single swap again and again, until the maximum is reached or no swap is worth
// making. The cards must come strongest first, so that the cap for each role keeps the best ones.
void TeamLineup::FillRequiredPositions(const Cards& players, Positions& sectionPositions, int requiredCount) const {
    std::map<eRole, Cards> candidates;
    for (const Card& card : players)
        if (Cards& ofRole = candidates[card->Role]; std::ssize(ofRole) < CountOfRole(sectionPositions, card->Role))
            ofRole.push_back(card);

    // Positions leave this copy once they get a required card, so no later round can overwrite
    // them. The result itself is written to sectionPositions.
    Positions open = sectionPositions;
    for (int count = requiredCount; count < Filter->MaxRequiredPlayers(); ++count) {
        // Starts at the lowest int so that a swap that loses power can still win while the minimum
        // is not met.
        int bestGain = std::numeric_limits<int>::min();
        Card bestCard;
        auto bestPosition = open.end();
        for (auto position = open.begin(); position != open.end(); ++position) {
            for (const Card& card : candidates[position->Role]) {
                // A card whose definition is already placed can only take that place.
                const Card duplicate = FindDuplicate(*card, open);
                // A card of 70 over a held 75 gains -5. A required card that the first pass
                // already placed gains 0 on its own position, and picking it there is how it gets
                // counted.
                const int gain = card->TotalPower - GetPower(&*position);
                if ((duplicate && position->PlayerId != duplicate->ID()) || gain <= bestGain) continue;
                bestGain = gain;
                bestCard = card;
                bestPosition = position;
            }
        }
        // With a minimum of 2 and a count of 1, a best gain of -5 is still taken. At a count of 2
        // the same gain ends the search.
        if (!bestCard || (bestGain <= 0 && count >= Filter->MinRequiredPlayers())) return;

        std::ranges::find(sectionPositions, bestPosition->PositionId(), &Position::PositionId)->PlayerId =
            bestCard->ID();
        std::erase(candidates[bestPosition->Role], bestCard);
        // Comes last, because erasing invalidates bestPosition, which the steps above still read.
        open.erase(bestPosition);
    }
}

void TeamLineup::SetPositions(const Positions& positions) {
    for (const Position& position : positions) SetPosition(position.Role, position.RoleIndex, position.PlayerId);
    RecalculateTeamPower();
}

// A card whose definition is already in the lineup has to beat that copy, whatever the other
// positions hold. Otherwise one weaker position of its role is enough.
bool TeamLineup::CanImprove(const BrimItem& card) const {
    if (!CanBeAdded(card)) return false;
    if (const Card duplicate = FindDuplicate(card)) return card.TotalPower > duplicate->TotalPower;

    return std::ranges::any_of(BrimTeamDefinition::GetListOfPositionsByRole(card.m_position), [&](const auto& id) {
        const Position* position = FindPositionByID(id);
        // A filled position whose card can't be found is left out of the comparison.
        const bool holdsLostCard = position && position->IsFilled() && !GetPlayerInPosition(position);
        return !holdsLostCard && card.TotalPower > GetPower(position);
    });
}

// Not const, since it may add an empty position to the lineup in order to measure against it. A
// copy with power 70 in the lineup gives a card of 78 a delta of 8; against a stronger card the
// delta is negative.
int TeamLineup::FindBestPowerDelta(const BrimPlayerItem& card) {
    if (card.IsDraftPick) return 0;
    if (const Card duplicate = FindDuplicate(card)) return card.TotalPower - duplicate->TotalPower;

    const Position* position = FindEmptyPosition(card.Role);
    if (!position) position = TryCreateOpenPosition(card.Role);
    if (!position) position = FindPositionWithWeakestPower(card.Role);
    return position ? card.TotalPower - GetPower(position) : 0;
}

// Doesn't compare powers, so a weaker card goes in as well. A copy of the same definition gives up
// its own position first, which keeps the definition from appearing twice.
void TeamLineup::ReplaceWeakest(const BrimItem& card) {
    const Card duplicate = FindDuplicate(card);
    const Position* position = duplicate ? FindPlayer(duplicate->ID()) : TryCreateOpenPosition(card.Role);
    if (!position) position = FindPositionWithWeakestPower(card.Role);
    if (position) SetPositions({{card.ID(), position->Role, position->RoleIndex}});
}

// Each card sees the lineup that the one before it left, so the order of the list can change the
// result.
void TeamLineup::ReplaceMultipleWeakPlayers(const Cards& cards) {
    for (const Card& card : cards) ReplaceWeakest(*card);
}

// Restores only the position that the card holds now, from the lineup in PlayerData. If that
// lineup lacks the position, it is emptied here; if the card isn't placed, nothing happens.
void TeamLineup::RevertAddition(const BrimItem& card) {
    const Position* position = FindPlayer(card.ID());
    if (!position) return;
    const Engine::Ref<TeamLineup> committed = PlayerData::GetTeamData()->FindOrCreateLineup(m_teamId);
    const Position* before = committed->FindPosition(position->Role, position->RoleIndex);
    SetPositions({{before ? before->PlayerId : std::nullopt, position->Role, position->RoleIndex}});
}

// Gives the lowest free index, so gaps are filled first: with 0 and 2 taken out of three places,
// it returns 1. There is no index while the role still has an empty position or has used all its
// places.
std::optional<int> TeamLineup::FindOpenIndex(eRole role) const {
    const int places = static_cast<int>(BrimTeamDefinition::GetListOfPositionsByRole(Engine::EnumName(role)).size());
    if (FindEmptyPosition(role) || CountOfRole(m_positions, role) >= places) return std::nullopt;
    int index = 0;
    while (DoesPositionExist(role, index)) ++index;
    return index;
}

bool TeamLineup::CanCreateOpenPosition(eRole role) const { return FindOpenIndex(role).has_value(); }

const Position* TeamLineup::TryCreateOpenPosition(eRole role) {
    const std::optional<int> index = FindOpenIndex(role);
    if (!index) return nullptr;
    SetPosition(role, *index, std::nullopt);
    return FindPosition(role, *index);
}

bool TeamLineup::ShadowPlayerExistsInRole(eRole role) const {
    return CanCreateOpenPosition(role) || FindEmptyPosition(role);
}

// On equal power the earlier position wins. Returns null when the lineup has no position of the
// role.
const Position* TeamLineup::FindPositionWithWeakestPower(eRole role) const {
    const Position* weakest = nullptr;
    for (const Position& position : m_positions)
        if (position.Role == role && (!weakest || GetPower(&position) < GetPower(weakest))) weakest = &position;
    return weakest;
}

}  // namespace Brim
