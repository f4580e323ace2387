// The campaign. The "campaign" document is the payload of "setCampaignData": the season's weeks ("week_0" to
// "week_21", each a list of [home, away] or [home, away, home score, away score]), the arena, the weeks played, the
// arenas completed, the difficulty rung with the fans' score towards the next, and the fuel clock ("fuel": the time
// from which the tank has been filling). A new player starts a season in the first arena of the ladder; at the end of
// a season its rewards wait in a mail, and the player picks the arena of the next. Beside the ladder, the seasonal
// program that is running opens an arena of its own until it ends, sent as "setCampaignProgramArena".

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/core/Math.h"
#include "game/config/modes/CampaignArenaParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/config/rewards/RewardParams.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Club.h"
#include "localserver/features/FuelTank.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {
namespace {

constexpr int kNumClubs = BrimStructure::kNumClubs;
constexpr int kRegularWeeks = 18;
constexpr int kNumWeeks = 22;
constexpr int kFirstByeWeek = 1;
constexpr int kClubsPerConference = 16;
constexpr int kPlayoffClubsPerConference = 7;
constexpr const char* kRewardsLocation = "campaign_rewards";

using Arena = CampaignArenaParams::ArenaDefinition;

std::string WeekKey(int week) { return fmt::format("week_{}", week); }
/// The results of a round in which the player's club does not play, drawn when the round is, so that the next round
/// is known at once: the client tells a club that rests from one that is out by its place in that round.
constexpr const char* kDrawnRound = "drawn_round";

/// The programs take the game data's program arenas in turn, as the seasons take the programs; the arena closes with
/// its season. With no program running, or no program arena, none is open.
Dictionary OpenProgramArena(Request& request) {
    const Dictionary season = CurrentSeason(request);
    const auto& arenas = CampaignArenaParams::Instance()->m_programArenas;
    const int seasonNumber = season.Get("seasons_started").ToInt();
    if (arenas.empty() || seasonNumber < 1 || season.Get("program_id").ToString().empty())
        return {{"arena_id", ""}, {"finish_ts", 0}};
    const Arena& arena = arenas[static_cast<size_t>(seasonNumber - 1) % arenas.size()];
    return {{"arena_id", arena.m_id}, {"finish_ts", season.Get("finish_ts")}};
}

void SendProgramArena(Request& request) { request.Command("setCampaignProgramArena", OpenProgramArena(request)); }

class Campaign {
public:
    explicit Campaign(Request& request)
        : m_request(request),
          m_params(request.Params("campaign")),
          m_state(request.Player().Document("campaign")),
          m_ownClub(static_cast<int>(ClubOf(request.Player()))) {}

    bool HasSeason() const { return m_state.Has("arena") && !m_state.At("arena").AsText().empty(); }
    /// A player who has never had a season is given one; after that, each is chosen.
    bool HasEverPlayed() const { return m_state.Has("season_index"); }
    bool IsSeasonFinished() const { return WeeksPlayed() >= kNumWeeks; }
    int WeeksPlayed() const { return m_state.Get("weeks_played").ToInt(); }
    std::string ArenaId() const { return m_state.Get("arena").ToString(); }

    /// A playoffs arena starts at the wildcard round, after a regular season that the player's club has won.
    void StartSeason(const Arena& arena) {
        const int season = HasEverPlayed() ? m_state.Get("season_index").ToInt() + 1 : 0;
        for (int week = 0; week < kNumWeeks; ++week) m_state.Set(WeekKey(week), List());
        m_state.Set("arena", arena.m_id);
        m_state.Set("weeks_played", 0);
        m_state.Set("season_index", season);
        m_state.Remove("rewarded");
        m_state.Remove(kDrawnRound);
        WriteRegularSeason(season);
        if (arena.m_type == Arena::eType::playoffs)
            while (WeeksPlayed() < kRegularWeeks) CompleteWeek(kWalkoverScore, 0);
    }

    /// Leaves the arena, finished or not; the player then picks the next.
    void CancelArena() {
        if (!HasSeason()) Reject("No campaign arena is running");
        m_state.Set("arena", "");
    }

    bool HasCompleted(const std::string& arenaId) const {
        const Engine::Value& completed = m_state.Get("completed_arenas");
        if (!completed.IsList()) return false;
        for (const Engine::Value& id : completed.AsList())
            if (id.ToString() == arenaId) return true;
        return false;
    }

    /// Sends the season's rewards by mail, once, as soon as its last week is played.
    void RewardFinishedSeason() {
        if (!IsSeasonFinished() || m_state.Get("rewarded").ToBool()) return;
        m_state.Set("rewarded", true);
        const Arena* arena = CampaignArenaParams::Instance()->GetArenaDefinition(ArenaId());
        if (!arena) return;
        const std::string tier = StageReached();
        RewardsDefinition rewards = HasCompleted(arena->m_id) ? arena->m_replayRewards : arena->m_completionRewards;
        if (const RewardsDefinition* bonus = RewardParams::Instance()->GetDefinition("campaign_stage_" + tier))
            rewards.m_items.insert(rewards.m_items.end(), bonus->m_items.begin(), bonus->m_items.end());
        if (!HasCompleted(arena->m_id)) ListIn(m_state, "completed_arenas").Add(arena->m_id);
        const std::string arenaType = Engine::EnumName(arena->m_type);
        PostMail(m_request, {.tag = fmt::format("{}:{}", kRewardsLocation, m_state.Get("season_index").ToInt()),
                             .screen = "CampaignRewardsScreen",
                             .locations = {"inbox", kRewardsLocation},
                             .data = {{"title", "TEXT_CrownmatchRewardsTitle_" + arenaType},
                                      {"message", fmt::format("TEXT_PlayoffRewardsStage_{}_{}", arenaType, tier)},
                                      {"arena_id", arena->m_id},
                                      {"arena_type", arenaType},
                                      {"reward_tier", tier}},
                             .rewards = ToDictionary(rewards)});
    }

    /// The fans' verdict on a result: they warm to wins and cool on losses, within the rung's bounds.
    void ScoreResult(int ownScore, int opponentScore) {
        const CampaignParams::Difficulty* rung = Rung(m_state.Get("difficulty").ToInt());
        if (!rung || ownScore == opponentScore) return;
        const int step = m_params.Has("score_per_result") ? m_params.At("score_per_result").ToInt() : 25;
        const int delta = m_state.Get("score_delta").ToInt() + (ownScore > opponentScore ? step : -step);
        m_state.Set("score_delta", std::clamp(delta, -2 * rung->m_levelDownScoreDelta, rung->m_targetScoreDelta));
        m_state.Set("score_ts", m_request.Now());
    }

    /// Moves up a rung once the fans' score has reached the target of the current one, and pays for it.
    RewardsDefinition LevelUp() {
        const int difficulty = m_state.Get("difficulty").ToInt();
        const CampaignParams::Difficulty* rung = Rung(difficulty);
        if (m_request.Int("difficulty") != difficulty) Reject("That is not the campaign's difficulty");
        if (!rung || !Rung(difficulty + 1)) Reject("The campaign is at its hardest already");
        if (m_state.Get("score_delta").ToInt() < rung->m_targetScoreDelta) Reject("The fans are not asking for more");
        m_state.Set("difficulty", difficulty + 1);
        m_state.Set("score_delta", 0);
        return Grant(m_request, rung->m_levelUpRewardsId);
    }

    /// The rung that the next match is played at: one lower while the fans are not ahead.
    int ActiveDifficulty() const {
        const int difficulty = m_state.Get("difficulty").ToInt();
        return std::max(difficulty - (m_state.Get("score_delta").ToInt() < 1 ? 1 : 0), 0);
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
    int OpponentPower(int difficulty) const {
        const CampaignParams::Difficulty* rung = Rung(difficulty);
        const Arena* arena = HasSeason() ? CampaignArenaParams::Instance()->GetArenaDefinition(ArenaId()) : nullptr;
        return std::max(rung ? rung->m_recommendedTeamPower : 0, arena ? arena->m_teamPower : 0);
    }

    FuelTank Fuel() const { return {m_state, "fuel", MaxFuel(), PeriodSeconds(), m_request.Now()}; }

    /// Plays the player's own game with this score, the rest of the week by chance, and moves on a week.
    void CompleteWeek(int ownScore, int opponentScore) {
        const int week = WeeksPlayed();
        const List played;
        const List drawn = m_state.Get(kDrawnRound).IsList() ? m_state.Get(kDrawnRound).AsList() : List();
        if (drawn.Count() > 0) {
            for (const Engine::Value& game : drawn) played.Add(game);
            m_state.Remove(kDrawnRound);
        }
        for (const Engine::Value& value : drawn.Count() > 0 ? List() : Week(week)) {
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
        RewardFinishedSeason();
    }

    /// The campaign, and the players of this week's opponent, which the difficulty screen shows.
    void Send() const {
        const Dictionary campaign = m_state.Copy();
        campaign.Remove(kDrawnRound);
        campaign.Set("player_team", m_ownClub);
        m_request.Command("setCampaignData", campaign);
        SendProgramArena(m_request);
        SendClubDefinition(Opponent());
    }

    void SendClubDefinition(int club) const {
        if (club < 0 || club >= kNumClubs) return;
        const auto team = static_cast<BrimStructure::eTeam>(club);
        Dictionary definition = ClubDefinition(team);
        definition.Set("team_id", Engine::EnumName(team));
        m_request.Command("setBrimTeamDefinition", definition);
    }

    /// The rung that the week's match is played at: the one picked for it, else the active one.
    int MatchDifficulty() const {
        return m_state.Has("match_difficulty") ? m_state.At("match_difficulty").ToInt() : ActiveDifficulty();
    }

    /// Plays the week's match at a rung of the player's choosing, or, with none, at the active one.
    void PickDifficulty(std::optional<int> difficulty) {
        if (!difficulty) {
            m_state.Remove("match_difficulty");
        } else if (!Rung(*difficulty)) {
            Reject("The campaign has no such difficulty");
        } else {
            m_state.Set("match_difficulty", *difficulty);
        }
    }

    Dictionary MatchSetup() const { return m_params.At("match_setup").AsDictionary(); }

private:
    static constexpr int kWalkoverScore = 21;

    static const CampaignParams::Difficulty* Rung(int difficulty) {
        const auto& ladder = CampaignParams::Instance()->m_difficulties;
        return difficulty >= 0 && difficulty < std::ssize(ladder) ? &ladder[difficulty] : nullptr;
    }

    /// How far the player's club went: the last week it played, or "Champion" for the winner of the final.
    std::string StageReached() const {
        for (int week = kNumWeeks - 1; week >= kRegularWeeks; --week) {
            for (const Engine::Value& value : Week(week)) {
                const List fixture = value.AsList();
                if (!Involves(fixture, m_ownClub)) continue;
                if (week == kNumWeeks - 1 && Winners(week).front() == m_ownClub) return "Champion";
                return Engine::EnumName(static_cast<PlayerCampaignData::eWeekType>(week - kRegularWeeks + 2));
            }
        }
        return "SeasonWeek";
    }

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
    std::vector<int> Winners(int week) const { return Winners(Week(week)); }
    static std::vector<int> Winners(const List& games) {
        std::vector<int> winners;
        for (const Engine::Value& value : games) {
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
            if (std::ranges::none_of(fixtures,
                                     [this](const Engine::Value& f) { return Involves(f.AsList(), m_ownClub); })) {
                const List drawn;
                for (const Engine::Value& value : fixtures) {
                    const auto [homeScore, awayScore] = SimulatedScore(true);
                    drawn.Add(List{value.AsList().At(0), value.AsList().At(1), homeScore, awayScore});
                }
                m_state.Set(WeekKey(week), fixtures);
                m_state.Set(kDrawnRound, drawn);
                return WritePlayoffRound(week + 1);
            }
        } else if (week == kRegularWeeks + 1) {
            // The top seed meets the last of the three winners, the other two meet each other.
            const Engine::Value& drawn = m_state.Get(kDrawnRound);
            const std::vector<int> winners = drawn.IsList() ? Winners(drawn.AsList()) : Winners(week - 1);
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

const Arena& FirstArena() {
    for (const Arena& arena : CampaignArenaParams::Instance()->m_arenas)
        if (arena.m_level == 0 && arena.m_type == Arena::eType::campaign) return arena;
    Reject("The campaign has no arenas");
}

void SendCampaign(Request& request) {
    Campaign campaign(request);
    if (!campaign.HasEverPlayed()) campaign.StartSeason(FirstArena());
    campaign.Send();
}

void SetUpMatch(Request& request) {
    const Campaign campaign(request);
    campaign.CheckWeek();
    const int opponent = campaign.Opponent();
    if (opponent < 0 || request.Text("opponent_team") != Engine::EnumName(static_cast<BrimStructure::eTeam>(opponent)))
        Reject("The player's club does not meet that club this week");
    SendMatchAgainstClub(request, campaign.MatchSetup(), static_cast<BrimStructure::eTeam>(opponent),
                         campaign.OpponentPower(campaign.ActiveDifficulty()));
}

/// The rung that the difficulty screen picked, its slider's value rounded halves to even; none from the match-up.
std::optional<int> PickedDifficulty(Request& request) {
    if (!request.Fields().Has("difficulty")) return std::nullopt;
    return Engine::RoundToInt(request.Field<double>("difficulty"));
}

std::string MatchId(const Campaign& campaign, Request& request) {
    return fmt::format("campaign:{}:{}", request.Player().Document("campaign").Get("season_index").ToInt(),
                       campaign.WeeksPlayed());
}

/// The bundle for a win at the rung that the match was played at, or the plain one.
std::string WinRewardsId(const Campaign& campaign) {
    const std::string id = fmt::format("campaign_win_{}", campaign.MatchDifficulty());
    return RewardParams::Instance()->GetDefinition(id) ? id : "campaign_win";
}

/// Starts this week's game, or, in a week in which the player's club does not play, moves the season past it. A game
/// started from the difficulty screen is set up here, at the rung picked, since that road has no match-up.
void StartMatch(Request& request) {
    Campaign campaign(request);
    campaign.CheckWeek();
    if (const auto club = Engine::ParseEnum<BrimStructure::eTeam>(request.Field<std::string>("required_team_def", "")))
        campaign.SendClubDefinition(static_cast<int>(*club));
    const int opponent = campaign.Opponent();
    if (opponent < 0) {
        campaign.CompleteWeek(0, 0);
        campaign.Send();
        return;
    }
    const std::optional<int> difficulty = PickedDifficulty(request);
    campaign.PickDifficulty(difficulty);
    campaign.Fuel().Spend("campaign fuel");
    if (difficulty)
        SendMatchAgainstClub(request, campaign.MatchSetup(), static_cast<BrimStructure::eTeam>(opponent),
                             campaign.OpponentPower(*difficulty));
    BeginMatch(request, MatchId(campaign, request));
    campaign.Send();
}

void FinishMatch(Request& request) {
    Campaign campaign(request);
    campaign.CheckWeek();
    const eMatchResult result = EndMatch(request, MatchId(campaign, request), "campaign_matches_won");
    if (result == eMatchResult::Forfeited) {
        campaign.PickDifficulty(std::nullopt);
        campaign.ScoreResult(0, 7);
        campaign.CompleteWeek(0, 7);
        campaign.Send();
        return;
    }
    const std::string rewardsId = result == eMatchResult::Won ? WinRewardsId(campaign) : "campaign_loss";
    campaign.PickDifficulty(std::nullopt);
    campaign.ScoreResult(request.Int("player_score"), request.Int("opponent_score"));
    campaign.CompleteWeek(request.Int("player_score"), request.Int("opponent_score"));
    campaign.Send();
    RewardsDefinition granted = Grant(request, rewardsId);
    request.Reply({{"rewards", ToDictionary(granted)}});
}

/// Wins this week's game for a ticket, as if it had been played: it costs the fuel of a match too.
void AutowinMatch(Request& request) {
    Campaign campaign(request);
    campaign.CheckWeek();
    if (request.Field<std::string>("arena_id", campaign.ArenaId()) != campaign.ArenaId())
        Reject("That is not the campaign's arena");
    if (campaign.Opponent() < 0) Reject("The player's club has no game this week");
    if (TeamPower(request.Player()) <= OpponentPower(request, campaign.OpponentPower(campaign.ActiveDifficulty())))
        Reject("The team is not strong enough to win without playing");
    campaign.Fuel().Spend("campaign fuel");
    Wallet(request).Spend(eResourceType::arena_autowin_tickets, 1, "campaign_autowin");
    campaign.PickDifficulty(std::nullopt);
    const std::string rewardsId = WinRewardsId(campaign);
    campaign.ScoreResult(1, 0);
    campaign.CompleteWeek(1, 0);
    campaign.Send();
    RewardsDefinition granted = Grant(request, rewardsId);
    request.Reply({{"rewards", ToDictionary(granted)}});
}

/// Whether every campaign arena below this one's level has been completed: the ladder is climbed in order.
bool HasClimbedTo(const Campaign& campaign, const Arena& arena) {
    for (const Arena& lower : CampaignArenaParams::Instance()->m_arenas)
        if (lower.m_type == Arena::eType::campaign && lower.m_level < arena.m_level &&
            !campaign.HasCompleted(lower.m_id))
            return false;
    return true;
}

/// Begins a season in an arena, for its price or its tickets, leaving any arena still running.
void StartArena(Request& request) {
    Campaign campaign(request);
    const auto params = CampaignArenaParams::Instance();
    const std::string id = request.Text("arena_id");
    const Arena* arena = params->FindProgramArena(id);
    const bool isProgramArena = arena != nullptr;
    for (const Arena& ladder : params->m_arenas)
        if (ladder.m_id == id) arena = &ladder;
    if (!arena) Reject("There is no such arena");
    if (isProgramArena) {
        const Dictionary program = OpenProgramArena(request);
        if (program.Get("arena_id").ToString() != id || request.Now() >= program.Get("finish_ts").ToDouble())
            Reject("That arena is not open");
    } else if (!HasClimbedTo(campaign, *arena)) {
        Reject("An earlier level of the campaign is still to be completed");
    }
    if (TeamPower(request.Player()) < arena->m_teamPower) Reject("The team is not strong enough for that arena");
    const bool usingTickets = request.Field<bool>("using_tickets", false);
    if (usingTickets && !arena->m_ticketCost.HasAnyAmount()) Reject("That arena takes no tickets");
    Wallet(request).Spend(usingTickets ? arena->m_ticketCost : arena->m_cost, "campaign_arena");
    campaign.StartSeason(*arena);
    campaign.Send();
}

void CancelArena(Request& request) {
    Campaign campaign(request);
    campaign.CancelArena();
    campaign.Send();
}

void LevelUp(Request& request) {
    Campaign campaign(request);
    RewardsDefinition granted = campaign.LevelUp();
    campaign.Send();
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void BuyFuel(Request& request) {
    Campaign campaign(request);
    const Dictionary params = request.Params("campaign");
    campaign.Fuel().Add(params.Has("buy_fuel_award_amount") ? params.At("buy_fuel_award_amount").ToInt() : 4,
                        "campaign's fuel");
    Wallet(request).Spend(KW::DictReader(params).Read<ResourceCollection>("fuel_cost"), "campaign_fuel");
    campaign.Send();
}

const Feature kCampaign = Feature("campaign")
                              .OnLogin(SendCampaign)
                              .Handle("setupNextCampaignMatch", SetUpMatch)
                              .Handle("startCampaignMatch", StartMatch)
                              .Handle("finishCampaignMatch", FinishMatch)
                              .Handle("autowinMatch", AutowinMatch)
                              .Handle("startCampaignArena", StartArena)
                              .Handle("cancelCampaignArena", CancelArena)
                              .Handle("levelUpCampaign", LevelUp)
                              .Handle("buyCampaignFuel", BuyFuel);

}  // namespace
}  // namespace Brim::LocalServer
