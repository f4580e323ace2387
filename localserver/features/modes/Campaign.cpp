// The campaign. The "campaign" document is the payload of "setCampaignData": the season's weeks ("week_0" to
// "week_21", each a list of [home, away] or [home, away, home score, away score]), the arena, the weeks played and
// the fuel clock ("fuel": the time from which the tank has been filling). A player without a season starts one in the
// first arena of the ladder.

#include <algorithm>
#include <numeric>

#include "localserver/Feature.h"
#include "localserver/features/Club.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"

namespace Brim::LocalServer {
namespace {

constexpr int kNumClubs = BrimStructure::kNumClubs;
constexpr int kRegularWeeks = 18;
constexpr int kNumWeeks = 22;
constexpr int kFirstByeWeek = 1;
constexpr int kClubsPerConference = 16;
constexpr int kPlayoffClubsPerConference = 7;

std::string WeekKey(int week) { return fmt::format("week_{}", week); }

class Campaign {
public:
    explicit Campaign(Request& request)
        : m_request(request),
          m_params(request.Params("campaign")),
          m_state(request.Player().Document("campaign")),
          m_ownClub(static_cast<int>(ClubOf(request.Player()))) {}

    bool HasSeason() const { return m_state.Has("arena") && !m_state.At("arena").AsText().empty(); }
    int WeeksPlayed() const { return m_state.Get("weeks_played").ToInt(); }

    void StartSeason(const std::string& arenaId) {
        const int season = m_state.Get("season_index").ToInt() + (HasSeason() ? 1 : 0);
        for (int week = 0; week < kNumWeeks; ++week) m_state.Set(WeekKey(week), List());
        m_state.Set("arena", arenaId);
        m_state.Set("weeks_played", 0);
        m_state.Set("season_index", season);
        WriteRegularSeason(season);
    }

    /// Rejects the request unless it is about the week that is to be played.
    void CheckWeek() const {
        if (!HasSeason() || m_request.Int("weeks_played") != WeeksPlayed() || WeeksPlayed() >= kNumWeeks)
            Reject("That week of the campaign is not the one to play");
    }

    /// The player's fixture this week, [home, away, ...], or an empty list when the club does not play.
    List OwnFixture() const {
        if (WeeksPlayed() >= kNumWeeks) return {};
        for (const Engine::Value& fixture : Week(WeeksPlayed()))
            if (Involves(fixture.AsList(), m_ownClub)) return fixture.AsList();
        return {};
    }

    int Opponent() const {
        const List fixture = OwnFixture();
        if (fixture.Count() == 0) return -1;
        return fixture.At(0).ToInt() == m_ownClub ? fixture.At(1).ToInt() : fixture.At(0).ToInt();
    }

    /// The power of the clubs this week: the difficulty rung's, at least that of the arena.
    int OpponentPower() const {
        const List ladder = m_params.At("difficulty").AsList();
        const int rung = std::clamp(m_state.Get("difficulty").ToInt(), 0, std::max(ladder.Count() - 1, 0));
        return ladder.Count() > 0 ? ladder.At(rung).AsDictionary().At("team_power").ToInt() : 0;
    }

    int Fuel() const {
        const double period = PeriodSeconds();
        const int most = MaxFuel();
        const double elapsed = m_request.Now() - m_state.Get("fuel").ToDouble();
        if (period <= 0 || elapsed >= most * period) return most;
        return static_cast<int>(elapsed / period);
    }

    void SpendFuel() {
        if (Fuel() < 1) Reject("There is no campaign fuel left");
        const double period = PeriodSeconds();
        if (Fuel() >= MaxFuel()) m_state.Set("fuel", m_request.Now() - (MaxFuel() * period));
        m_state.Set("fuel", m_state.Get("fuel").ToDouble() + period);
    }

    /// Adds units up to the tank's size, keeping the time already spent towards the next one.
    void AddFuel(int units) {
        if (Fuel() >= MaxFuel()) Reject("The campaign's fuel is full");
        const double period = PeriodSeconds();
        const double timer = m_state.Get("fuel").ToDouble() - (units * period);
        m_state.Set("fuel", std::max(timer, m_request.Now() - (MaxFuel() * period)));
    }

    /// Plays the player's own game with this score, the rest of the week by chance, and moves on a week.
    void CompleteWeek(int ownScore, int opponentScore) {
        const int week = WeeksPlayed();
        const List played;
        for (const Engine::Value& value : Week(week)) {
            const List fixture = value.AsList();
            const int home = fixture.At(0).ToInt();
            const int away = fixture.At(1).ToInt();
            if (Involves(fixture, m_ownClub)) {
                const bool ownIsHome = home == m_ownClub;
                played.Add(
                    List{home, away, ownIsHome ? ownScore : opponentScore, ownIsHome ? opponentScore : ownScore});
            } else {
                const auto [homeScore, awayScore] = SimulatedScore(week >= kRegularWeeks);
                played.Add(List{home, away, homeScore, awayScore});
            }
        }
        m_state.Set(WeekKey(week), played);
        m_state.Set("weeks_played", week + 1);
        if (week + 1 >= kRegularWeeks && week + 1 < kNumWeeks) WritePlayoffRound(week + 1);
    }

    void Send() const {
        const Dictionary campaign = m_state.Copy();
        campaign.Set("player_team", m_ownClub);
        m_request.Command("setCampaignData", campaign);
    }

    Dictionary MatchSetup() const { return m_params.At("match_setup").AsDictionary(); }

private:
    static bool Involves(const List& fixture, int club) {
        return fixture.At(0).ToInt() == club || fixture.At(1).ToInt() == club;
    }

    List Week(int week) const { return m_state.Get(WeekKey(week)).AsList(); }
    int MaxFuel() const { return m_params.Has("max_fuel") ? m_params.At("max_fuel").ToInt() : 5; }
    double PeriodSeconds() const {
        return (m_params.Has("hours_per_fuel") ? m_params.At("hours_per_fuel").ToDouble() : 4.0) * 3600;
    }

    /// A round robin by the circle method: club 0 stays, the others turn one place a week.
    void WriteRegularSeason(int season) {
        std::vector<int> ring(kNumClubs - 1);
        std::iota(ring.begin(), ring.end(), 1);
        std::ranges::rotate(ring, ring.begin() + (season % (kNumClubs - 1)));
        for (int week = 0; week < kRegularWeeks; ++week) {
            const List fixtures;
            std::vector<int> order{0};
            order.insert(order.end(), ring.begin(), ring.end());
            for (int pair = 0; pair < kNumClubs / 2; ++pair) {
                const int a = order[pair];
                const int b = order[kNumClubs - 1 - pair];
                // One pairing rests each week of the middle of the season, so that clubs have weeks off.
                if (week >= kFirstByeWeek && pair == week - kFirstByeWeek) continue;
                fixtures.Add((week % 2 == 0) == (a < b) ? List{a, b} : List{b, a});
            }
            m_state.Set(WeekKey(week), fixtures);
            std::ranges::rotate(ring, ring.end() - 1);
        }
    }

    std::pair<int, int> SimulatedScore(bool mustBeDecided) {
        Engine::Random& random = m_request.Random();
        const int home = random.Range(0, 6) * 7 + random.Range(0, 2) * 3;
        int away = random.Range(0, 6) * 7 + random.Range(0, 2) * 3;
        if (mustBeDecided && away == home) away += 3;
        return {home, away};
    }

    /// The record of every club over the regular season, best first, as [wins, ties, -losses, -club].
    std::vector<int> Seeding(int conference) const {
        std::array<std::array<int, 3>, kNumClubs> records{};
        for (int week = 0; week < kRegularWeeks; ++week) {
            for (const Engine::Value& value : Week(week)) {
                const List fixture = value.AsList();
                if (fixture.Count() < 4) continue;
                const int home = fixture.At(0).ToInt();
                const int away = fixture.At(1).ToInt();
                const int lead = fixture.At(2).ToInt() - fixture.At(3).ToInt();
                ++records[home][lead > 0 ? 0 : lead < 0 ? 2 : 1];
                ++records[away][lead < 0 ? 0 : lead > 0 ? 2 : 1];
            }
        }
        std::vector<int> clubs(kClubsPerConference);
        std::iota(clubs.begin(), clubs.end(), conference * kClubsPerConference);
        std::ranges::sort(clubs, [&](int a, int b) {
            const auto merit = [&](int c) { return std::tuple(records[c][0], records[c][1], -records[c][2], -c); };
            return merit(a) > merit(b);
        });
        clubs.resize(kPlayoffClubsPerConference);
        return clubs;
    }

    /// The winners of a week's games, in the order of the games.
    std::vector<int> Winners(int week) const {
        std::vector<int> winners;
        for (const Engine::Value& value : Week(week)) {
            const List fixture = value.AsList();
            winners.push_back(fixture.At(2).ToInt() > fixture.At(3).ToInt() ? fixture.At(0).ToInt()
                                                                            : fixture.At(1).ToInt());
        }
        return winners;
    }

    void WritePlayoffRound(int week) {
        const List fixtures;
        if (week == kRegularWeeks) {
            // Per conference: the top seed rests; 2 meets 7, 3 meets 6 and 4 meets 5.
            for (int conference = 0; conference < 2; ++conference) {
                const std::vector<int> seeds = Seeding(conference);
                for (int pair = 1; pair <= 3; ++pair) fixtures.Add(List{seeds[pair], seeds[7 - pair]});
            }
        } else if (week == kRegularWeeks + 1) {
            // The top seed meets the last of the three winners, the other two meet each other.
            const std::vector<int> winners = Winners(week - 1);
            for (int conference = 0; conference < 2; ++conference) {
                const int top = Seeding(conference)[0];
                const int* wins = &winners[static_cast<size_t>(conference) * 3];
                fixtures.Add(List{top, wins[2]});
                fixtures.Add(List{wins[0], wins[1]});
            }
        } else if (week < kNumWeeks) {
            const std::vector<int> winners = Winners(week - 1);
            for (size_t pair = 0; pair + 1 < winners.size(); pair += 2)
                fixtures.Add(List{winners[pair], winners[pair + 1]});
        }
        m_state.Set(WeekKey(week), fixtures);
    }

    Request& m_request;
    Dictionary m_params;
    Dictionary m_state;
    int m_ownClub;
};

std::string FirstArena(Request& request) {
    const Dictionary arenas = request.Params("campaign_arenas").At("arenas").AsDictionary();
    for (const auto& [id, arena] : arenas)
        if (arena.AsDictionary().At("level").ToInt() == 0) return id;
    Reject("The campaign has no arenas");
}

void SendCampaign(Request& request) {
    Campaign campaign(request);
    if (!campaign.HasSeason()) campaign.StartSeason(FirstArena(request));
    campaign.Send();
}

void SetUpMatch(Request& request) {
    const Campaign campaign(request);
    campaign.CheckWeek();
    const int opponent = campaign.Opponent();
    if (opponent < 0 || request.Text("opponent_team") != Engine::EnumName(static_cast<BrimStructure::eTeam>(opponent)))
        Reject("The player's club does not meet that club this week");
    SendMatchAgainstClub(request, campaign.MatchSetup(), static_cast<BrimStructure::eTeam>(opponent),
                         campaign.OpponentPower());
}

std::string MatchId(const Campaign& campaign, Request& request) {
    return fmt::format("campaign:{}:{}", request.Player().Document("campaign").Get("season_index").ToInt(),
                       campaign.WeeksPlayed());
}

/// Starts this week's game, or, in a week in which the player's club does not play, moves the season past it.
void StartMatch(Request& request) {
    Campaign campaign(request);
    campaign.CheckWeek();
    const bool hasFixture = campaign.Opponent() >= 0;
    if (!hasFixture) {
        campaign.CompleteWeek(0, 0);
        campaign.Send();
        return;
    }
    campaign.SpendFuel();
    BeginMatch(request, MatchId(campaign, request));
    campaign.Send();
}

void FinishMatch(Request& request) {
    Campaign campaign(request);
    campaign.CheckWeek();
    const eMatchResult result = EndMatch(request, MatchId(campaign, request));
    if (result == eMatchResult::Forfeited) {
        campaign.CompleteWeek(0, 7);
        campaign.Send();
        return;
    }
    campaign.CompleteWeek(request.Int("player_score"), request.Int("opponent_score"));
    campaign.Send();
    RewardsDefinition granted = Grant(request, result == eMatchResult::Won ? "campaign_win" : "campaign_loss");
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void BuyFuel(Request& request) {
    Campaign campaign(request);
    const Dictionary params = request.Params("campaign");
    campaign.AddFuel(params.Has("buy_fuel_award_amount") ? params.At("buy_fuel_award_amount").ToInt() : 4);
    Wallet(request).Spend(KW::DictReader(params).Read<ResourceCollection>("fuel_cost"), "campaign_fuel");
    campaign.Send();
}

const Feature kCampaign = Feature("campaign")
                              .OnLogin(SendCampaign)
                              .Handle("setupNextCampaignMatch", SetUpMatch)
                              .Handle("startCampaignMatch", StartMatch)
                              .Handle("finishCampaignMatch", FinishMatch)
                              .Handle("buyCampaignFuel", BuyFuel);

}  // namespace
}  // namespace Brim::LocalServer
