/*
 * Derives each club's conference and division from its number at compile time, and answers lookups
 * from that one table.
 */
#include "game/cards/league/BrimStructure.h"

namespace Brim {

namespace {

constexpr int kClubsPerDivision = 4;
constexpr int kClubsPerConference = 16;

constexpr auto kTeams = [] {
    std::array<BrimStructure::Team, BrimStructure::kNumClubs> teams;
    // Integer division does the grouping: club 21 gets conference 21 / 16 = 1 and division 21 / 4
    // = 5, so the order of eTeam decides who plays where.
    for (int club = 0; club < BrimStructure::kNumClubs; ++club)
        teams[club] = {club, club / kClubsPerConference, club / kClubsPerDivision};
    return teams;
}();

}  // namespace

const std::array<BrimStructure::Team, BrimStructure::kNumClubs>& BrimStructure::Teams() { return kTeams; }

const BrimStructure::Team& BrimStructure::GetTeam(eTeam team) { return kTeams.at(static_cast<std::size_t>(team)); }

int BrimStructure::GetTeamConference(eTeam team) { return IsClub(team) ? GetTeam(team).ConferenceId : 0; }

int BrimStructure::GetTeamDivision(eTeam team) { return IsClub(team) ? GetTeam(team).DivisionId : 0; }

}  // namespace Brim
