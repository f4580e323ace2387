#pragma once

#include <array>
#include <compare>
#include <span>

#include "framework/server/player/PlayerFuel.h"
#include "game/config/modes/CampaignArenaParams.h"

namespace Brim {

/// The player's campaign season: its fixtures, the standings that follow from them, its arena and its fuel.
/// Clubs are values of BrimStructure::eTeam, and weeks count from 0.
class PlayerCampaignData : public Engine::Object {
public:
    ENGINE_ENUM(eWeekType, NotStarted, SeasonWeek, WildcardRound, DivisionalPlayoffs, ConferenceChampionship,
                Crownmatch, SeasonFinished);

    static constexpr int CAMPAIGN_WILD_CARD_PLAYOFF_WEEK = 18;
    static constexpr int CAMPAIGN_DIVISIONAL_PLAYOFF_WEEK = 19;
    static constexpr int CAMPAIGN_CONFERENCE_CHAMPIONSHIP_WEEK = 20;
    static constexpr int CAMPAIGN_CROWNMATCH_WEEK = 21;
    static constexpr int NUM_CAMPAIGN_MATCHES = 22;
    static constexpr int kNoTeam = -1;

    struct Fixture {
        bool Involves(int team) const { return team == HomeTeam || team == AwayTeam; }
        int GetOpponent(int team) const;
        /// A draw is neither.
        bool IsWinningTeam(int team) const { return LeadOf(team) > 0; }
        bool IsLoosingTeam(int team) const { return LeadOf(team) < 0; }

        int HomeTeam = 0;
        int AwayTeam = 0;
        bool HasBeenPlayed = false;
        int HomeScore = 0;
        int AwayScore = 0;

    private:
        std::strong_ordering LeadOf(int team) const;
    };

    struct Week {
        /// From [home, away] or [home, away, home score, away score] each. Any other form throws, and changes nothing.
        void Read(const Engine::List& fixtures);
        /// Null when the club does not play this week.
        const Fixture* FindTeamFixture(int team) const;

        std::vector<Fixture> Fixtures;
    };

    class TeamStanding {
    public:
        /// Whether `a` stands above `b`, for sorting a table.
        static bool Sort(const TeamStanding& a, const TeamStanding& b);

        /// Counts the first `numWeeks` weeks afresh. The greater separator wins a dead heat.
        void Update(std::span<const Week> weeks, int numWeeks, int separator);
        void AddResult(int score, int opponentScore);

        int Team = 0;
        int Wins = 0;
        int Losses = 0;
        int Ties = 0;

    private:
        int m_separator = 0;
    };

    /// The arena that a seasonal program is running.
    class ProgramArenaData {
    public:
        void Serialise(KW::DictSerialiser& serialiser);

        const std::string& ArenaId() const { return m_arenaId; }
        double FinishTs() const { return m_finishTs; }
        bool IsActive() const { return !m_arenaId.empty(); }

    private:
        std::string m_arenaId;
        double m_finishTs = 0;
    };

    PlayerCampaignData();

    void Login() { UpdateParams(); }
    void SetTeam(int team) { m_playerTeam = team; }

    int PlayerTeam() const { return m_playerTeam; }
    int PlayerDivision() const;
    int PlayerConference() const;

    /// Empty while no season runs.
    const std::string& ArenaId() const { return m_arenaId; }
    bool IsArenaActive() const { return !m_arenaId.empty() && !IsSeasonFinished(); }
    bool HasCompletedArena(std::string_view id) const;
    const ProgramArenaData& ProgramArena() const { return m_programArena; }
    /// Null unless the player can enter the running program's arena.
    const CampaignArenaParams::ArenaDefinition* GetProgramArena(bool isPrimaryProgram) const;

    int Season() const { return m_season; }
    int WeeksPlayed() const { return m_weeksPlayed; }
    eWeekType GetWeekType() const;
    bool IsPlayoffWeek() const { return m_weeksPlayed >= CAMPAIGN_WILD_CARD_PLAYOFF_WEEK; }
    bool IsSeasonFinished() const { return m_weeksPlayed >= NUM_CAMPAIGN_MATCHES; }

    int Difficulty() const { return m_difficulty; }
    /// What the next match is played at: a rung lower while the player is not ahead.
    int ActiveDifficulty() const;
    int ScoreDelta() const { return m_scoreDelta; }
    double ScoreTs() const { return m_scoreTs; }

    // The player's own fixtures. Where there is none, these give null or kNoTeam.
    const Fixture* GetCurrentWeeksFixture() const;
    int GetCurrentWeeksOpponent() const { return OpponentIn(GetCurrentWeeksFixture()); }
    const Fixture* GetNextFixture(int weekOffset) const;
    int GetNextOpponent(int weekOffset) const { return OpponentIn(GetNextFixture(weekOffset)); }
    /// Next week's opponent, if its definition has still to be fetched.
    int GetNextRequiredTeamDef() const;

    std::array<Week, NUM_CAMPAIGN_MATCHES> Weeks;
    std::array<TeamStanding, BrimStructure::kNumClubs> Standings;  ///< By club.
    KW::Server::PlayerFuel Fuel;
    Engine::Event<> CampaignUpdatedEvents;

private:
    void OnCreated() override;
    void SetCampaignData(const std::string& json);
    void SetCampaignProgramArena(const std::string& json);
    void UpdateParams();
    void UpdateStandings();
    int OpponentIn(const Fixture* fixture) const;

    int m_playerTeam = 28;
    std::string m_arenaId;
    std::vector<std::string> m_completedArenaIds;
    int m_weeksPlayed = 0;
    int m_season = 0;
    int m_difficulty = 0;
    int m_scoreDelta = 0;
    double m_scoreTs = 0;
    ProgramArenaData m_programArena;
};

}  // namespace Brim
