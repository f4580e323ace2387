// The tiered league. The document "tiered_league" holds the player's "season", "tier", "score" and "fuel" timer; the
// season's "rivals", each a row as the table shows it with the "form" that sets how fast its score grows and the
// "bonus" it has won from the player; the rivals "beaten" this season; the match "set_up" or under way; the "revenge"
// offer; and the season's points "log". A season ends on the server's clock: the first request after its end ranks
// the player, moves him up or down a tier (by his place, or, in a tier with a qualifying score, by his points), mails
// the season's rewards and starts the next season.

#include "localserver/features/modes/TieredLeague.h"

#include <algorithm>

#include "framework/core/ListExtensions.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Club.h"
#include "localserver/features/FuelTank.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"

namespace Brim::LocalServer {
namespace {

using ePositionState = PlayerTieredLeagueData::Score::ePositionState;

constexpr const char* kRewardsScreen = "TieredLeagueRewardsScreen";

/// What the player's result against one rival came to.
struct Outcome {
    bool won = false;
    int playerScore = 0;
    int opponentScore = 0;
};

Dictionary TableSettings(const Request& request) { return request.Params("tieredleague").At("table").AsDictionary(); }

double SeasonSeconds(const Dictionary& settings) { return settings.At("season_days").ToInt() * 24.0 * 3600; }

/// Seasons are numbered from 1970 by the server's clock.
int SeasonAt(const Dictionary& settings, double now) { return static_cast<int>(now / SeasonSeconds(settings)); }

/// One player's place in the league: the running season's table, and what a match does to it.
class League {
public:
    explicit League(Request& request);

    Dictionary ToCommand() const;
    void Send() const { m_request.Command("setTieredLeague", ToCommand()); }

    /// Rejects the request unless the player may play this rival now, as a revenge or not.
    void CheckOpponent(const std::string& opponentId, bool isRevenge) const;
    Dictionary Rival(const std::string& id) const;
    int PointsAgainst(const std::string& id, bool isRevenge) const;
    FuelTank Fuel() const;
    void SetUp(const std::string& opponentId, bool isRevenge);
    /// The match that was set up; rejects the request when none was, or it was against another rival.
    Dictionary SetUpMatch(const std::string& opponentId) const;
    std::string MatchId(const Dictionary& setUp) const;
    void EndSetUp() { m_state.Remove("set_up"); }
    int Season() const;
    /// Counts a result of this season's, and returns the league points it earned.
    int Record(const std::string& opponentId, bool isRevenge, const Outcome& outcome);
    void MailOutcome(const std::string& outcome);

private:
    int Setting(std::string_view key) const { return m_settings.At(key).ToInt(); }
    int Tier() const { return m_state.Get("tier").ToInt(); }
    int NumTiers() const { return static_cast<int>(TieredLeagueParams::Instance()->m_seasonRewards.m_tiers.size()); }
    double SeasonLength() const { return SeasonSeconds(m_settings); }
    /// How far through its season a moment is, from 0 to 1.
    double SeasonGone(int season) const;
    /// The points that promote whoever reaches them, in a tier that is left by points rather than by place; 0 in the
    /// others. Nobody falls out of such a tier.
    int QualifyingScore() const;
    int PromotionRank() const {
        return Tier() + 1 < NumTiers() && QualifyingScore() < 1 ? Setting("promoted") - 1 : -1;
    }
    int DemotionRank(int numEntrants) const {
        return Tier() > 0 && QualifyingScore() < 1 ? numEntrants - Setting("demoted") : -1;
    }

    void StartSeason(int season);
    void CloseSeason();
    void PostSeasonMail(const std::string& tag, const std::string& outcome, int rewardTier,
                        const PlayerTieredLeagueData::Score& place, RewardsDefinition rewards);
    void DrawRivals(int season);
    /// Every row, ranked, at that point of the stored season.
    std::vector<Dictionary> Rows(double seasonGone) const;
    Dictionary PlayerRow() const;
    int PlayerRank(const std::vector<Dictionary>& rows) const;
    /// What a win over that rival earns, by the places between them in these rows.
    int PointsAgainst(const std::string& id, const std::vector<Dictionary>& rows) const;
    List Opponents(const std::vector<Dictionary>& rows) const;
    Dictionary TierData(int numEntrants) const;
    /// The offer as the client reads it, or null when there is none or it has run out.
    Value Revenge(const std::vector<Dictionary>& rows) const;
    void OfferRevenge(const Dictionary& rival, const Outcome& outcome, int winPoints);
    void PlayRevenge(const Outcome& outcome, int& points);
    bool IsBeaten(const std::string& id) const;

    Request& m_request;
    Dictionary m_settings;
    Dictionary m_state;
};

League::League(Request& request)
    : m_request(request), m_settings(TableSettings(request)), m_state(request.Player().Document(kTieredLeague)) {
    if (m_state.Has("season") && m_state.At("season").ToInt() == Season()) return;
    if (m_state.Has("season")) CloseSeason();
    StartSeason(Season());
}

int League::Season() const { return SeasonAt(m_settings, m_request.Now()); }

int League::QualifyingScore() const {
    if (Tier() + 1 >= NumTiers() || !m_settings.Get("qualifying_scores").IsList()) return 0;
    const List scores = m_settings.At("qualifying_scores").AsList();
    return Tier() < scores.Count() ? std::max(0, scores.At(Tier()).ToInt()) : 0;
}

double League::SeasonGone(int season) const { return std::clamp(m_request.Now() / SeasonLength() - season, 0.0, 1.0); }

void League::StartSeason(int season) {
    m_state.Set("season", season);
    m_state.Set("score", 0);
    for (const char* key : {"beaten", "revenge", "log"}) m_state.Remove(key);
    DrawRivals(season);
}

/// Ranks the player in the season that has ended, moves him by its rules, and mails what the place earned. A season
/// in which the player played no match earns nothing and moves nobody.
void League::CloseSeason() {
    const std::vector<Dictionary> rows = Rows(1);
    if (ListIn(m_state, "log").Count() == 0) return;

    // The rules by which the client shows the zones of the table.
    const auto place = Engine::Make<PlayerTieredLeagueData::Score>();
    place->m_rank = PlayerRank(rows);
    place->m_score = m_state.Get("score").ToInt();
    place->UpdatePositionState(QualifyingScore(), PromotionRank(), DemotionRank(static_cast<int>(rows.size())));

    const int tier = Tier();
    const auto& rewardTier = TieredLeagueParams::Instance()->GetRewardTier(tier);
    RewardsDefinition rewards;
    if (const RewardsDefinition* band = rewardTier.GetLeagueRewardsDefinition(place->m_rank, place->m_score))
        rewards.m_items = band->m_items;
    std::string outcome = "stayed";
    if (place->PositionState == ePositionState::Promotion) {
        outcome = "promoted";
        m_state.Set("tier", tier + 1);
        if (const RewardsDefinition* promotion = rewardTier.GetPromotionRewardsDefinition())
            rewards.m_items.insert(rewards.m_items.end(), promotion->m_items.begin(), promotion->m_items.end());
    } else if (place->PositionState == ePositionState::Demotion) {
        outcome = "demoted";
        m_state.Set("tier", tier - 1);
    }

    PostSeasonMail(fmt::format("tiered_league_rewards:{}", m_state.At("season").ToInt()), outcome, tier, *place,
                   rewards);
}

/// The mail of a season that ended now with that outcome, for the player's place as it stands. Nobody moves.
void League::MailOutcome(const std::string& outcome) {
    const std::vector<Dictionary> rows = Rows(SeasonGone(Season()));
    const auto place = Engine::Make<PlayerTieredLeagueData::Score>();
    place->m_rank = PlayerRank(rows);
    place->m_score = m_state.Get("score").ToInt();
    const auto& rewardTier = TieredLeagueParams::Instance()->GetRewardTier(Tier());
    RewardsDefinition rewards;
    if (const RewardsDefinition* band = rewardTier.GetLeagueRewardsDefinition(place->m_rank, place->m_score))
        rewards.m_items = band->m_items;
    const RewardsDefinition* promotion = rewardTier.GetPromotionRewardsDefinition();
    if (outcome == "promoted" && promotion)
        rewards.m_items.insert(rewards.m_items.end(), promotion->m_items.begin(), promotion->m_items.end());
    PostSeasonMail(fmt::format("tiered_league_test:{}", static_cast<std::int64_t>(m_request.Now())), outcome, Tier(),
                   *place, rewards);
}

void League::PostSeasonMail(const std::string& tag, const std::string& outcome, int rewardTier,
                            const PlayerTieredLeagueData::Score& place, RewardsDefinition rewards) {
    PostMail(m_request, {.tag = tag,
                         .screen = kRewardsScreen,
                         .data = {{"title", "TEXT_TieredLeagueRewardsTitle"},
                                  {"type", outcome},
                                  {"season", m_state.At("season").ToInt()},
                                  {"reward_tier", rewardTier},
                                  {"new_tier", Tier()},
                                  {"rank", place.m_rank},
                                  {"place", place.m_rank + 1},
                                  {"score", place.m_score}},
                         .rewards = ToDictionary(rewards)});
}

void League::DrawRivals(int season) {
    const int tierPower = Setting("base_power") + Tier() * Setting("power_per_tier");
    const Dictionary avatars = m_request.Params("avatars").At("packs").AsList().At(0).AsDictionary();
    Engine::Random random((static_cast<uint64_t>(season) * 100 + static_cast<uint64_t>(Tier())) ^
                          std::hash<std::string>()(m_request.Player().Id()));

    const List rivals;
    for (const Value& name : m_settings.At("rivals").AsList()) {
        const float form = random.NextFloat();
        const int avatar = 1 + random.Range(0, avatars.At("count").ToInt());
        rivals.Add(Dictionary{{"entrant_id", fmt::format("rival_{}", rivals.Count())},
                              {"n", name},
                              {"a", fmt::format("{}_{}", avatars.At("prefix").AsText(), avatar)},
                              {"t", random.Range(0, BrimStructure::kNumClubs)},
                              {"team_power", tierPower + Engine::RoundToInt(form * Setting("power_per_tier"))},
                              {"form", form},
                              {"bonus", 0}});
    }
    m_state.Set("rivals", rivals);
}

std::vector<Dictionary> League::Rows(double seasonGone) const {
    std::vector<Dictionary> rows;
    for (const Value& value : ListIn(m_state, "rivals")) {
        const Dictionary rival = value.AsDictionary();
        const double form = rival.At("form").ToDouble();
        // Most rivals are middling: the form counts squared.
        const int score =
            Engine::RoundToInt(static_cast<float>(form * form * seasonGone * Setting("best_rival_score")));
        rows.push_back({{"entrant_id", rival.At("entrant_id")},
                        {"n", rival.At("n")},
                        {"a", rival.At("a")},
                        {"t", rival.At("t")},
                        {"team_power", rival.At("team_power")},
                        {"score", score + rival.Get("bonus").ToInt()}});
    }
    rows.push_back(PlayerRow());
    std::ranges::stable_sort(rows, std::greater<>(), [](const Dictionary& row) { return row.At("score").ToInt(); });
    for (int rank = 0; rank < std::ssize(rows); ++rank) rows[rank].Set("rank", rank);
    return rows;
}

Dictionary League::PlayerRow() const {
    Documents& player = m_request.Player();
    const Dictionary profile = player.Document(kProfile);
    return {{"entrant_id", player.Id()},
            {"n", profile.Get("name").ToString()},
            {"a", profile.Get("avatar").ToString()},
            {"t", static_cast<int>(ClubOf(player))},
            {"team_power", TeamPower(player)},
            {"score", m_state.Get("score").ToInt()}};
}

int League::PlayerRank(const std::vector<Dictionary>& rows) const {
    for (const Dictionary& row : rows)
        if (row.At("entrant_id").AsText() == m_request.Player().Id()) return row.At("rank").ToInt();
    return -1;
}

bool League::IsBeaten(const std::string& id) const {
    const std::vector<Value>& beaten = ListIn(m_state, "beaten").Items();
    return std::ranges::find(beaten, Value(id)) != beaten.end();
}

int League::PointsAgainst(const std::string& id, bool isRevenge) const {
    if (isRevenge) return m_state.At("revenge").AsDictionary().At("win_points").ToInt();
    return PointsAgainst(id, Rows(SeasonGone(Season())));
}

int League::PointsAgainst(const std::string& id, const std::vector<Dictionary>& rows) const {
    const auto rival = std::ranges::find_if(rows, [&](const Dictionary& row) { return row.At("entrant_id") == id; });
    const int placesAbove = rival == rows.end() ? 0 : PlayerRank(rows) - rival->At("rank").ToInt();
    return Setting("win_points") + Setting("points_per_place") * std::clamp(placesAbove, 0, Setting("places_counted"));
}

List League::Opponents(const std::vector<Dictionary>& rows) const {
    const List opponents;
    for (const Dictionary& row : rows) {
        const std::string id = row.At("entrant_id").AsText();
        if (id == m_request.Player().Id()) continue;
        opponents.Add(Dictionary{{"id", id}, {"points", PointsAgainst(id, rows)}, {"locked", IsBeaten(id)}});
    }
    return opponents;
}

Dictionary League::TierData(int numEntrants) const {
    return {{"season", Season()},
            {"tier", Tier()},
            {"num_tiers", NumTiers()},
            {"qualifying_score", QualifyingScore()},
            {"promotion_rank", PromotionRank()},
            {"demotion_rank", DemotionRank(numEntrants)}};
}

Value League::Revenge(const std::vector<Dictionary>& rows) const {
    if (!m_state.Has("revenge")) return {};
    const Dictionary offer = m_state.At("revenge").AsDictionary().Copy();
    if (offer.At("expire_ts").ToDouble() <= m_request.Now()) return {};
    for (const Dictionary& row : rows) {
        if (row.At("entrant_id") != offer.At("opponent_id")) continue;
        offer.Set("opponent_league_score", row.At("score"));
        offer.Set("opponent_league_rank", row.At("rank"));
    }
    return offer;
}

Dictionary League::ToCommand() const {
    const std::vector<Dictionary> rows = Rows(SeasonGone(Season()));
    const List scores;
    for (const Dictionary& row : rows) scores.Add(row);
    const Dictionary player = rows.at(PlayerRank(rows));
    const Dictionary command{
        {"season_data", Dictionary{{"season", Season()}, {"finish_ts", (Season() + 1) * SeasonLength()}}},
        {"tier_data", TierData(static_cast<int>(rows.size()))},
        {"entrant", Dictionary{{"rank", player.At("rank")}, {"score", player.At("score")}}},
        {"scores", scores},
        {"opponents", Opponents(rows)},
        {"log", ListIn(m_state, "log")},
        {"fuel", m_state.Get("fuel").ToDouble()}};
    // Without the key the client keeps an offer that has run out.
    const Value revenge = Revenge(rows);
    command.Set("revenge", revenge.IsNull() ? Value(Dictionary()) : revenge);
    return command;
}

Dictionary League::Rival(const std::string& id) const {
    for (const Value& rival : ListIn(m_state, "rivals"))
        if (rival.AsDictionary().At("entrant_id").AsText() == id) return rival.AsDictionary();
    Reject("There is no rival " + id + " in the player's tier");
}

void League::CheckOpponent(const std::string& opponentId, bool isRevenge) const {
    Rival(opponentId);
    if (isRevenge) {
        const Value revenge = Revenge(Rows(SeasonGone(Season())));
        if (revenge.IsNull() || revenge.AsDictionary().At("opponent_id").AsText() != opponentId ||
            revenge.AsDictionary().Get("revenged").ToBool())
            Reject("There is no revenge to play against " + opponentId);
    } else if (IsBeaten(opponentId)) {
        Reject("The player has already beaten " + opponentId + " this season");
    }
    if (Fuel().Units() < 1) Reject("There is no league fuel left");
}

FuelTank League::Fuel() const {
    const auto params = TieredLeagueParams::Instance();
    return {m_state, "fuel", params->m_maxFuel, params->m_hoursPerFuel * 3600.0, m_request.Now()};
}

void League::SetUp(const std::string& opponentId, bool isRevenge) {
    m_state.Set("set_up", Dictionary{{"opponent_id", opponentId}, {"is_revenge", isRevenge}, {"season", Season()}});
}

Dictionary League::SetUpMatch(const std::string& opponentId) const {
    const Value& setUp = m_state.Get("set_up");
    if (!setUp.IsDictionary() || setUp.AsDictionary().At("opponent_id").AsText() != opponentId)
        Reject("No league match against " + opponentId + " was set up");
    return setUp.AsDictionary();
}

std::string League::MatchId(const Dictionary& setUp) const {
    return fmt::format("tiered:{}:{}", setUp.At("season").ToInt(), setUp.At("opponent_id").AsText());
}

int League::Record(const std::string& opponentId, bool isRevenge, const Outcome& outcome) {
    const Dictionary rival = Rival(opponentId);
    int points = outcome.won ? PointsAgainst(opponentId, isRevenge) : 0;
    if (isRevenge) {
        PlayRevenge(outcome, points);
    } else if (!outcome.won) {
        // The revenge is worth what the rival was offered at before the loss, as the player last saw it.
        const int offered = PointsAgainst(opponentId, false);
        rival.Set("bonus", rival.Get("bonus").ToInt() + Setting("win_points"));
        OfferRevenge(rival, outcome, offered);
    }
    if (outcome.won) ListIn(m_state, "beaten").Add(opponentId);
    m_state.Set("score", m_state.Get("score").ToInt() + points);
    ListIn(m_state, "log")
        .Add(Dictionary{{"ts", m_request.Now()},
                        {"opponent_id", opponentId},
                        {"n", rival.At("n")},
                        {"won", outcome.won},
                        {"is_revenge", isRevenge},
                        {"player_score", outcome.playerScore},
                        {"opponent_score", outcome.opponentScore},
                        {"points", points}});
    return points;
}

void League::OfferRevenge(const Dictionary& rival, const Outcome& outcome, int winPoints) {
    const std::string id = rival.At("entrant_id").AsText();
    m_state.Set("revenge", Dictionary{{"opponent_id", id},
                                      {"n", rival.At("n")},
                                      {"a", rival.At("a")},
                                      {"t", rival.At("t")},
                                      {"team_power", rival.At("team_power")},
                                      {"expire_ts", m_request.Now() + Setting("revenge_hours") * 3600.0},
                                      {"revenged", false},
                                      {"player_score", outcome.playerScore},
                                      {"opponent_score", outcome.opponentScore},
                                      {"win_points", winPoints},
                                      {"revenge_points", Setting("revenge_points")}});
}

/// The revenge pays its points for a win, and its bonus when the two matches together are won.
void League::PlayRevenge(const Outcome& outcome, int& points) {
    const Dictionary revenge = m_state.At("revenge").AsDictionary();
    revenge.Set("revenged", true);
    revenge.Set("revenge_player_score", outcome.playerScore);
    revenge.Set("revenge_opponent_score", outcome.opponentScore);
    const int ours = revenge.At("player_score").ToInt() + outcome.playerScore;
    const int theirs = revenge.At("opponent_score").ToInt() + outcome.opponentScore;
    if (ours > theirs) points += revenge.At("revenge_points").ToInt();
}

void SetUpMatch(Request& request) {
    League league(request);
    const std::string opponentId = request.Text("opponent_id");
    const bool isRevenge = request.Field<bool>("is_revenge");
    league.CheckOpponent(opponentId, isRevenge);
    league.SetUp(opponentId, isRevenge);
    const Dictionary rival = league.Rival(opponentId);
    SendMatchAgainstClub(request, request.Params("tieredleague").At("match_setup").AsDictionary(),
                         static_cast<BrimStructure::eTeam>(rival.At("t").ToInt()), rival.At("team_power").ToInt(),
                         rival.At("n").AsText());
}

void StartMatch(Request& request) {
    League league(request);
    const Dictionary setUp = league.SetUpMatch(request.Text("opponent_id"));
    if (setUp.At("season").ToInt() != league.Season()) Reject("That league match was set up in the season before");
    league.CheckOpponent(setUp.At("opponent_id").AsText(), setUp.At("is_revenge").ToBool());
    league.Fuel().Spend("league fuel");
    BeginMatch(request, league.MatchId(setUp));
    league.Send();
}

/// A match that began in a season that has since ended counts for nothing, but is still taken. A win scores squad
/// points for the player's clan while the game data lets the league award them.
void FinishMatch(Request& request) {
    League league(request);
    const Dictionary setUp = league.SetUpMatch(request.Text("opponent_id"));
    const eMatchResult result = EndMatch(request, league.MatchId(setUp), "tiered_league_matches_won",
                                         TieredLeagueParams::Instance()->m_awardSquadPoints);
    league.EndSetUp();
    const bool won = result == eMatchResult::Won;
    if (setUp.At("season").ToInt() == league.Season()) {
        league.Record(setUp.At("opponent_id").AsText(), setUp.At("is_revenge").ToBool(),
                      {won, request.Int("player_score"), request.Int("opponent_score")});
    }
    league.Send();
    // Only a match played to the end pays, as in every mode.
    if (result == eMatchResult::Forfeited) return request.Reply({{"rewards", Dictionary{{"items", List()}}}});
    RewardsDefinition granted = Grant(request, won ? "tiered_league_win" : "tiered_league_loss");
    request.Reply({{"rewards", ToDictionary(granted)}});
}

void AutowinMatch(Request& request) {
    League league(request);
    const std::string opponentId = request.Text("opponent_id");
    const bool isRevenge = request.Field<bool>("is_revenge");
    if (!TieredLeagueParams::Instance()->m_allowAutowin) Reject("The league has no autowins");
    league.CheckOpponent(opponentId, isRevenge);
    if (league.Rival(opponentId).At("team_power").ToInt() >= TeamPower(request.Player()))
        Reject("The team is not strong enough to win without playing");
    Wallet(request).Spend(eResourceType::arena_autowin_tickets, 1, "tiered_league_autowin");
    league.Fuel().Spend("league fuel");
    league.Record(opponentId, isRevenge, {true, 1, 0});
    league.Send();
    RewardsDefinition granted = Grant(request, "tiered_league_win");
    request.Reply({{"rewards", ToDictionary(granted)}});
}

/// The first request after the player's season ends by the server's clock closes it, and the client's table goes stale,
/// so that it fetches the next season's when it shows it.
void CloseEndedSeason(Request& request) {
    if (!request.HasPlayer()) return;
    // Every request asks, and nearly all of them in the season that the player's table holds: those leave it unopened.
    const Value& stored = request.Player().Peek(kTieredLeague).Get("season");
    if (stored.IsNull() || stored.ToInt() == SeasonAt(TableSettings(request), request.Now())) return;
    const Dictionary state = request.Player().Document(kTieredLeague);
    const int season = state.At("season").ToInt();
    League league(request);
    if (state.At("season").ToInt() != season) request.Command("invalidateTieredLeague");
}

const Feature kFeature = Feature("tiered league")
                             .OnEveryRequest(CloseEndedSeason)
                             .OnLogin(SendTieredLeague)
                             .Handle("getTieredLeagueData", SendTieredLeague)
                             .Handle("setupTieredLeagueMatch", SetUpMatch)
                             .Handle("startTieredLeagueMatch", StartMatch)
                             .Handle("finishTieredLeagueMatch", FinishMatch)
                             .Handle("autowinTieredLeagueMatch", AutowinMatch);

}  // namespace

void SendTieredLeague(Request& request) { League(request).Send(); }

void MailTieredLeagueOutcome(Request& request, const std::string& outcome) { League(request).MailOutcome(outcome); }

}  // namespace Brim::LocalServer
