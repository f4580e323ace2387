/*
 * Holds the campaign season that the setCampaignData command delivers and derives the rest from
 * it. Standings are recounted from the fixtures after each delivery, while week type, opponents
 * and active difficulty are worked out at each call. The number of weeks played doubles as the
 * index of the current week, so the fixture lookups have to keep it inside Weeks. A separate
 * command fills in the program's arena, and the fuel limits come from the campaign parameters.
 */
#include "game/playerdata/modes/PlayerCampaignData.h"

#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

using KW::Server::ServerTransactionController;

namespace {

/// Settles dead heats. Each season moves the clubs on by one place.
constexpr std::array<int, BrimStructure::kNumClubs> kScoreSeparatorValues = {30, 16, 31, 13, 11, 6,  17, 23, 4,  15, 28,
                                                                             5,  14, 27, 1,  10, 7,  25, 29, 24, 8,  2,
                                                                             9,  12, 22, 26, 0,  18, 20, 19, 21, 3};

// Two values make an unplayed fixture, more than two a played one: [3, 7] is club 3 at home to
// club 7, and [3, 7, 21, 14] is the same match won 21 to 14 by club 3.
PlayerCampaignData::Fixture ReadFixture(const Engine::List& values) {
    PlayerCampaignData::Fixture fixture;
    fixture.HomeTeam = values.At(0).ToInt();
    fixture.AwayTeam = values.At(1).ToInt();
    fixture.HasBeenPlayed = values.Count() > 2;
    if (fixture.HasBeenPlayed) {
        fixture.HomeScore = values.At(2).ToInt();
        fixture.AwayScore = values.At(3).ToInt();
    }
    return fixture;
}

BrimStructure::eTeam Club(int team) { return static_cast<BrimStructure::eTeam>(team); }

}  // namespace

int PlayerCampaignData::Fixture::GetOpponent(int team) const {
    KW::Assert::Test(Involves(team), "Team not home or away team");
    return team == HomeTeam ? AwayTeam : HomeTeam;
}

// Greater means that the club is ahead. An unplayed fixture compares 0 with 0 and gives equal, and
// so does a club that is not in the fixture, so neither counts as won or lost.
std::strong_ordering PlayerCampaignData::Fixture::LeadOf(int team) const {
    if (team == HomeTeam) return HomeScore <=> AwayScore;
    if (team == AwayTeam) return AwayScore <=> HomeScore;
    KW::Debug::LogError("Team not in fixture");
    return std::strong_ordering::equal;
}

void PlayerCampaignData::Week::Read(const Engine::List& fixtures) {
    // Filled apart and moved in at the end, so that an exception halfway leaves the old fixtures
    // whole.
    std::vector<Fixture> read;
    for (const Engine::Value& fixture : fixtures) read.push_back(ReadFixture(fixture.AsList()));
    Fixtures = std::move(read);
}

const PlayerCampaignData::Fixture* PlayerCampaignData::Week::FindTeamFixture(int team) const {
    for (const Fixture& fixture : Fixtures)
        if (fixture.Involves(team)) return &fixture;
    return nullptr;
}

// Compares wins, then ties, then losses, negated so that fewer rank higher, and last the
// separator. With 10 wins each, a club with one tie stands above a club with none. Equal rows give
// false both ways, as std::sort requires.
bool PlayerCampaignData::TeamStanding::Sort(const TeamStanding& a, const TeamStanding& b) {
    const auto merit = [](const TeamStanding& s) { return std::tuple(s.Wins, s.Ties, -s.Losses, s.m_separator); };
    return merit(a) > merit(b);
}

// The number of weeks must lie between 0 and the size of the span, and should cover played weeks
// only, since each fixture in them is counted whether or not it has a score.
void PlayerCampaignData::TeamStanding::Update(std::span<const Week> weeks, int numWeeks, int separator) {
    Wins = Losses = Ties = 0;
    m_separator = separator;
    for (const Week& week : weeks.first(numWeeks)) {
        for (const Fixture& fixture : week.Fixtures) {
            if (fixture.HomeTeam == Team) {
                AddResult(fixture.HomeScore, fixture.AwayScore);
            } else if (fixture.AwayTeam == Team) {
                AddResult(fixture.AwayScore, fixture.HomeScore);
            }
        }
    }
}

void PlayerCampaignData::TeamStanding::AddResult(int score, int opponentScore) {
    ++(score > opponentScore ? Wins : score < opponentScore ? Losses : Ties);
}

void PlayerCampaignData::ProgramArenaData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("arena_id", m_arenaId);
    serialiser.Serialise("finish_ts", m_finishTs);
}

PlayerCampaignData::PlayerCampaignData() {
    // Recounts match fixtures by this number, so it has to be set before the first one.
    for (int team = 0; team < BrimStructure::kNumClubs; ++team) Standings[team].Team = team;
}

void PlayerCampaignData::OnCreated() {
    ServerTransactionController::RegisterClientCommand("setCampaignData", {this, &PlayerCampaignData::SetCampaignData});
    ServerTransactionController::RegisterClientCommand("setCampaignProgramArena",
                                                       {this, &PlayerCampaignData::SetCampaignProgramArena});
    KW::ServerGameParams::Instance()->m_postReadEvent.Add(this, &PlayerCampaignData::UpdateParams);
}

int PlayerCampaignData::PlayerDivision() const { return BrimStructure::GetTeamDivision(Club(m_playerTeam)); }

int PlayerCampaignData::PlayerConference() const { return BrimStructure::GetTeamConference(Club(m_playerTeam)); }

bool PlayerCampaignData::HasCompletedArena(std::string_view id) const {
    return std::ranges::count(m_completedArenaIds, id) > 0;
}

const CampaignArenaParams::ArenaDefinition* PlayerCampaignData::GetProgramArena(bool isPrimaryProgram) const {
    if (!isPrimaryProgram) return nullptr;
    const bool hasTicket = PlayerData::GetResources()->GetResource(eResourceType::arena_program_tickets) >= 1;
    // Either a ticket or the unlocked campaign arena is enough; only a player with neither is
    // turned away.
    if (!hasTicket && !PlayerData::Instance()->IsCampaignArenaUnlocked()) return nullptr;
    return CampaignArenaParams::Instance()->FindProgramArena(m_programArena.ArenaId());
}

// A missing arena outranks the week count. Otherwise 0 to 17 weeks played give SeasonWeek, 18 to
// 21 the four playoff rounds in turn, and 22 or more SeasonFinished.
PlayerCampaignData::eWeekType PlayerCampaignData::GetWeekType() const {
    using enum eWeekType;
    if (m_arenaId.empty()) return NotStarted;
    switch (m_weeksPlayed) {
        case CAMPAIGN_WILD_CARD_PLAYOFF_WEEK: return WildcardRound;
        case CAMPAIGN_DIVISIONAL_PLAYOFF_WEEK: return DivisionalPlayoffs;
        case CAMPAIGN_CONFERENCE_CHAMPIONSHIP_WEEK: return ConferenceChampionship;
        case CAMPAIGN_CROWNMATCH_WEEK: return Crownmatch;
        default: return IsSeasonFinished() ? SeasonFinished : SeasonWeek;
    }
}

int PlayerCampaignData::ActiveDifficulty() const {
    // At difficulty 3 a score delta of 0 gives 2 and a delta of 1 gives 3. Difficulty 0 has no
    // lower rung and stays 0.
    return m_scoreDelta < 1 ? std::max(m_difficulty - 1, 0) : m_difficulty;
}

const PlayerCampaignData::Fixture* PlayerCampaignData::GetCurrentWeeksFixture() const {
    // With 4 weeks played the current week is Weeks[4]; at 22 that index would run past the end.
    if (m_weeksPlayed < 0 || IsSeasonFinished()) return nullptr;
    return Weeks[m_weeksPlayed].FindTeamFixture(m_playerTeam);
}

// Weeks in which the club does not play are skipped, so the fixture may lie further ahead than the
// offset. With 4 weeks played and an offset of 1 the search starts at Weeks[5] and goes on to
// Weeks[6] if there is no match.
const PlayerCampaignData::Fixture* PlayerCampaignData::GetNextFixture(int weekOffset) const {
    for (int week = std::max(m_weeksPlayed + weekOffset, 0); week < NUM_CAMPAIGN_MATCHES; ++week)
        if (const Fixture* fixture = Weeks[week].FindTeamFixture(m_playerTeam)) return fixture;
    return nullptr;
}

// kNoTeam stands for two cases: no opponent is left, or the opponent's definition is already held.
int PlayerCampaignData::GetNextRequiredTeamDef() const {
    const int opponent = GetNextOpponent(1);
    if (opponent == kNoTeam || PlayerData::GetTeamData()->GetBrimTeamDefinition(Club(opponent))) return kNoTeam;
    return opponent;
}

// The fixture must be one that was looked up for the player's club, or the check in GetOpponent
// fails.
int PlayerCampaignData::OpponentIn(const Fixture* fixture) const {
    return fixture ? fixture->GetOpponent(m_playerTeam) : kNoTeam;
}

void PlayerCampaignData::SetCampaignData(const std::string& json) {
    KW::DictReader reader(json);
    for (int week = 0; week < NUM_CAMPAIGN_MATCHES; ++week) {
        const Engine::Value fixtures = reader.GetValue(Engine::Format("week_{0}", week));
        // A week that does not arrive as a list keeps the fixtures it had, so a delivery may carry
        // just the weeks that changed.
        if (fixtures.IsList()) Weeks[week].Read(fixtures.AsList());
    }
    reader.Serialise("arena", m_arenaId);
    reader.Serialise("completed_arenas", m_completedArenaIds);
    reader.Serialise("weeks_played", m_weeksPlayed);
    reader.Serialise("season_index", m_season);
    reader.Serialise("difficulty", m_difficulty);
    reader.Serialise("score_delta", m_scoreDelta);
    reader.Serialise("score_ts", m_scoreTs);
    Fuel.Serialise("fuel", reader);
    // Needs the weeks, weeks_played and season_index from above. The player's club plays no part
    // in the count.
    UpdateStandings();
    reader.Serialise("player_team", m_playerTeam);
    // Comes last so that listeners see the fixtures, standings and club of the same delivery.
    CampaignUpdatedEvents.Raise();
}

void PlayerCampaignData::SetCampaignProgramArena(const std::string& json) {
    KW::DictReader reader(json);
    m_programArena.Serialise(reader);
}

void PlayerCampaignData::UpdateParams() {
    const auto params = CampaignParams::Instance();
    // The hours are turned into seconds: 2 hours per fuel give 7200.
    Fuel.Init(params->m_maxFuel, params->m_hoursPerFuel * 3600);
}

void PlayerCampaignData::UpdateStandings() {
    // Playoff matches do not count towards the table: 20 weeks played still give 18. The lower
    // bound keeps a negative count from reaching the span.
    const int regularWeeks = std::clamp(m_weeksPlayed, 0, CAMPAIGN_WILD_CARD_PLAYOFF_WEEK);
    for (TeamStanding& standing : Standings) {
        // Club 0 gets the first value, 30, in season 0 and the second, 16, in season 1. The
        // remainder wraps the last clubs round to the start, and as the table has one place per
        // club, no two clubs share a place.
        const size_t place = (static_cast<size_t>(m_season) + standing.Team) % kScoreSeparatorValues.size();
        standing.Update(Weeks, regularWeeks, kScoreSeparatorValues[place]);
    }
}

}  // namespace Brim
