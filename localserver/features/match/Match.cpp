/*
 * Keeps the id of the match a player has under way in his "match" document and tells the client
 * how that match is set up. SendMatchAgainstClub sends the mode's settings and then both teams;
 * SendLiveOpponent sends the opponent's part of the teams again. BeginMatch stores the id, and
 * EndMatch, CallOffMatch and FinishBareMatch go on only when the stored id is the expected one,
 * then remove it.
 */
#include "localserver/features/match/Match.h"

#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Club.h"
#include "localserver/features/Roster.h"
#include "localserver/features/clans/ClanStore.h"
#include "localserver/features/match/MatchSide.h"
#include "localserver/features/programs/Stats.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kMatch = "match";
constexpr const char* kBareMatch = "bare";  ///< The id of a match that belongs to no mode, such as a developer's.

// Writes into `target` itself although it is const, which does not guard the entries. A key
// already there is overwritten, so the last overlay wins.
void Overlay(const Dictionary& target, const Dictionary& values) {
    for (const auto& [key, value] : values) target.Set(key, value);
}

/// The client drops what it kept of the match in case of a crash.
void ForgetMatch(Request& request, const Dictionary& match) {
    match.Remove("id");
    request.Command("clearCrashData", Dictionary());
}

/// A match of no mode counts for nothing and pays nothing; the server only keeps its last score.
void StartBareMatch(Request& request) { BeginMatch(request, kBareMatch); }

void FinishBareMatch(Request& request) {
    const Dictionary match = request.Player().Document(kMatch);
    // Checked before anything changes, so a bare finish leaves a mode's match under way.
    if (match.Get("id").ToString() != kBareMatch) Reject("That match is not under way");
    ForgetMatch(request, match);
    match.Set("last_bare_score", List{request.Int("player_score"), request.Int("opponent_score")});
}

const Feature kBareMatches =
    Feature("bare matches").Handle("startMatch", StartBareMatch).Handle("finishMatch", FinishBareMatch);

}  // namespace

void SendMatchAgainstClub(Request& request, const Dictionary& mode, BrimStructure::eTeam club, int power,
                          const std::string& opponentName, const std::string& teamId) {
    const Dictionary overrides = request.Shared().Document("match_overrides");
    const BrimStructure::eTeam ownClub = ClubOf(request.Player());

    // The club is at home, in line with `is_player_home` being false below. The mode may replace
    // these teams, and the test overrides come last so that they win over both.
    const Dictionary setup{{"home_team", static_cast<int>(club)}, {"away_team", static_cast<int>(ownClub)}};
    Overlay(setup, mode);
    if (overrides.Has("setup")) Overlay(setup, overrides.At("setup").AsDictionary());
    request.Command("setInGameMode", setup);

    power = OpponentPower(request, power);
    // With a "player_power" override the side is made of the starters of the player's own club,
    // and `teamId` plays no part.
    const Dictionary ownSide = overrides.Has("player_power")
                                   ? ClubSide(request, ownClub, overrides.At("player_power").ToInt())
                                   : LineupSide(request, teamId);
    const std::string name = request.Player().Document(kProfile).Get("name").ToString();
    request.Command("setInGameTeams",
                    {{"player_name", name.empty() ? "TEXT_DefaultPlayerName" : name},
                     {"player_team", Engine::EnumName(ownClub)},
                     {"opponent_name", opponentName.empty() ? "TEXT_Short_" + Engine::EnumName(club) : opponentName},
                     {"opponent_team", Engine::EnumName(club)},
                     {"is_player_home", false},
                     {"player", ownSide},
                     {"opponent", ClubSide(request, club, power)}});
}

// `opponent` holds another player's documents, while `request` stays the asking player's. Only the
// power of his lineup is used, and a test's "opponent_power" replaces even that.
void SendLiveOpponent(Request& request, Documents& opponent, const std::string& teamId) {
    const BrimStructure::eTeam club = ClubOf(opponent);
    const std::string name = opponent.Document(kProfile).Get("name").ToString();
    request.Command("setInGameTeams",
                    {{"opponent_name", name.empty() ? "TEXT_DefaultPlayerName" : name},
                     {"opponent_team", Engine::EnumName(club)},
                     {"opponent", ClubSide(request, club, OpponentPower(request, TeamPower(opponent, teamId)))}});
}

int OpponentPower(Request& request, int power) {
    const Dictionary overrides = request.Shared().Document("match_overrides");
    return overrides.Has("opponent_power") ? overrides.At("opponent_power").ToInt() : power;
}

void BeginMatch(Request& request, const std::string& id) {
    request.Player().Document(kMatch).Set("id", id);
    // The client keeps it, adds the score as it changes, and sends it back with its next log-in after a crash.
    request.Command("setCrashData", {{"match", id}});
}

// On a mismatch the stored id stays as it is. Unlike EndMatch, this counts no statistics.
bool CallOffMatch(Request& request, const std::string& id) {
    const Dictionary match = request.Player().Document(kMatch);
    if (!match.Has("id") || match.At("id").AsText() != id) return false;
    ForgetMatch(request, match);
    return true;
}

eMatchResult EndMatch(Request& request, const std::string& id, const char* winStatistic, bool scoresForClan) {
    const Dictionary match = request.Player().Document(kMatch);
    if (!match.Has("id") || match.At("id").AsText() != id) Reject("That match is not under way");
    // Removing the id here makes a second finish of the same match fail the check above.
    ForgetMatch(request, match);
    const bool isForfeit = request.Field("forfeit", false);
    // A forfeit is settled first, whatever the scores. A draw is a loss: 14 is not greater than
    // 14, so 14 to 14 gives Lost.
    const eMatchResult result = isForfeit                                                     ? eMatchResult::Forfeited
                                : request.Int("player_score") > request.Int("opponent_score") ? eMatchResult::Won
                                                                                              : eMatchResult::Lost;
    const bool isWon = result == eMatchResult::Won;
    // A forfeit is passed on as not won, here and to the clan, and only a win names the mode's
    // statistic.
    CountMatchStats(request, isForfeit, isWon, isWon ? winStatistic : nullptr);
    if (scoresForClan) Clans::CountMatchForClan(request, isWon);
    return result;
}

}  // namespace Brim::LocalServer
