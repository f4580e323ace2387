/*
 * Sends the events of the stadiums mode. The functions of StadiumAnalyticsIntegration are the
 * game's way in: they look up the StadiumAnalytics singleton, do nothing if they need it and it is
 * absent, and add what the player's data and the match know. The singleton carries the stadium,
 * its entry cost, the session's start and the plays from one call to the next.
 * LogStadiumMatchCompleted draws on these and then clears the plays for the next match.
 */
#include "game/app/analytics/match/StadiumAnalytics.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/utils/MathUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

namespace Brim {

using namespace Engine;
using KW::CoreAnalytics;

ENGINE_REGISTER(StadiumAnalytics);

void StadiumAnalytics::LogStadiumEntered(const std::string& stadiumId, int costSpent, const std::string& costType) {
    // The id and the cost outlive this call: LogCrateSpeedUp and LogPlayScore send the id, and
    // each completed match sends the cost, until another stadium is entered.
    m_currentStadiumId = stadiumId;
    m_currentEntryCost = costSpent;
    StartStadiumSession();
    CoreAnalytics::Log("stadium_entered",
                       {{"stadium_id", stadiumId}, {"cost_spent", costSpent}, {"cost_type", costType}});
}

void StadiumAnalytics::LogMatchmakingStarted(const std::string&) { m_matchmakingStartTime = Time::Now(); }

// The time comes from the caller and is sent as it is. The reason is fixed, so use this only when
// the player cancelled.
void StadiumAnalytics::LogMatchmakingAbandoned(const std::string& stadiumId, float timeInMatchmaking) const {
    CoreAnalytics::Log(
        "matchmaking_abandoned",
        {{"stadium_id", stadiumId}, {"time_in_matchmaking", timeInMatchmaking}, {"reason", "user_cancelled"}});
}

void StadiumAnalytics::LogPlayScore(int playNumber, int playerScore, int opponentScore, const std::string& playType,
                                    float gameTime) {
    // Reporting a play number again replaces its entry, so the match's summary holds the latest
    // score once, yet each report still sends its own event below.
    m_playScores[playNumber] = {.playNumber = playNumber,
                                .playerScore = playerScore,
                                .opponentScore = opponentScore,
                                .gameTime = gameTime,
                                .playType = playType};
    m_currentPlayNumber = playNumber;
    CoreAnalytics::Log("play_by_play_score", {{"stadium_id", m_currentStadiumId},
                                              {"play_number", playNumber},
                                              {"player_score", playerScore},
                                              {"opponent_score", opponentScore},
                                              {"play_type", playType},
                                              {"game_time", gameTime}});
}

// The result is supplied by the caller, while the entry cost, the plays and the time in the
// stadium come from this object. Total plays is the number of the last play, not a count of
// entries: plays 1, 2 and 4 give 4.
void StadiumAnalytics::LogStadiumMatchCompleted(const MatchResult& result) {
    const Dictionary event{
        {"stadium_id", result.stadiumId},         {"result", result.won ? "won" : "lost"},
        {"player_score", result.playerScore},     {"opponent_score", result.opponentScore},
        {"trophies_won", result.trophiesWon},     {"crate_rewarded", result.crateRewarded.value_or("none")},
        {"match_duration", result.matchDuration}, {"forfeit", result.forfeit},
        {"forfeit_reason", result.forfeitReason}, {"entry_cost", m_currentEntryCost},
        {"total_plays", m_currentPlayNumber},     {"time_in_stadium", GetStadiumSessionTime()}};
    // Without any reported play, both the list and the drop-off play are left out of the event.
    if (!m_playScores.empty()) {
        const List plays;
        for (const auto& [number, play] : m_playScores)
            plays.Add(Dictionary{{"play", play.playNumber},
                                 {"player", play.playerScore},
                                 {"opponent", play.opponentScore},
                                 {"time", play.gameTime}});
        event.Set("play_scores", plays);
        event.Set("player_drop_off_play", m_currentPlayNumber);
    }
    CoreAnalytics::Log("stadium_match_completed", event);
    // Cleared only after the event has used them, so that the next match starts empty. The
    // stadium, its cost and the session's start are kept.
    m_playScores.clear();
    m_currentPlayNumber = 0;
}

void StadiumAnalytics::LogCrateOpened(const std::string& crateId, const std::string& stadiumId,
                                      const List& rewards) const {
    CoreAnalytics::Log(
        "stadium_crate_opened",
        {{"crate_id", crateId}, {"stadium_id", stadiumId}, {"rewards_count", rewards.Count()}, {"rewards", rewards}});
}

// Takes seconds and sends minutes, so 90 becomes 1.5. The stadium is the one last entered through
// LogStadiumEntered, as the caller gives none.
void StadiumAnalytics::LogCrateSpeedUp(const std::string& crateId, int gemsSpent, float timeRemaining) const {
    CoreAnalytics::Log("stadium_crate_speed_up",
                       {{"crate_id", crateId},
                        {"gems_spent", gemsSpent},
                        {"time_remaining_minutes", timeRemaining / KW::MathUtils::MINUTES_TO_SECONDS},
                        {"stadium_id", m_currentStadiumId}});
}

void StadiumAnalytics::LogStadiumCompleted(const std::string& stadiumId, int totalMatches, float timeToComplete,
                                           int totalTrophies) const {
    // The time arrives in seconds and leaves in hours: 5400 becomes 1.5.
    CoreAnalytics::Log("stadium_completed",
                       {{"stadium_id", stadiumId},
                        {"total_matches", totalMatches},
                        {"time_to_complete_hours", timeToComplete / KW::MathUtils::HOURS_TO_SECONDS},
                        {"total_trophies", totalTrophies}});
}

// Runs on entering a stadium and again when a match in it starts, and the later call wins. Entered
// at 100, with a match begun at 130 and completed at 250, the session time is 120.
void StadiumAnalytics::StartStadiumSession() { m_stadiumEnteredTime = Time::Now(); }

float StadiumAnalytics::GetStadiumSessionTime() const { return Time::Now() - m_stadiumEnteredTime; }

namespace StadiumAnalyticsIntegration {

void OnStadiumMatchStart(const InGameModeSetup& setup) {
    const auto analytics = StadiumAnalytics::Instance();
    if (analytics && setup.Mode == eGameMode::STADIUMS_MODE) analytics->StartStadiumSession();
}

void OnStadiumMatchCompleted(const InGameModeSetup& setup, bool won, int playerScore, int opponentScore) {
    const auto analytics = StadiumAnalytics::Instance();
    // The checks come before the match is touched, since Game's instance is dereferenced below
    // without a test and is needed only for a stadium match.
    if (!analytics || setup.Mode != eGameMode::STADIUMS_MODE || !PlayerData::GetStadiumsModeData()) return;
    const Game& game = *Game::Instance();
    // C++ requires designated initialisers to follow the order in which MatchResult declares its
    // members, so keep both in step. The forfeit type is named only when the match was forfeited,
    // and is empty otherwise.
    analytics->LogStadiumMatchCompleted({.stadiumId = PlayerData::GetStadiumsModeData()->CurrentStadium(),
                                         .won = won,
                                         .playerScore = playerScore,
                                         .opponentScore = opponentScore,
                                         .crateRewarded = "",
                                         .forfeit = game.Forfeited(),
                                         .matchDuration = analytics->GetStadiumSessionTime(),
                                         .forfeitReason = game.Forfeited() ? EnumName(game.ForfeitType) : ""});
}

// Unlike the two match functions above, this doesn't check the mode; the caller has to know that a
// stadium is being entered.
void OnStadiumEntered(const std::string& stadiumId, int entryCost, const std::string& costType) {
    if (const auto analytics = StadiumAnalytics::Instance())
        analytics->LogStadiumEntered(stadiumId, entryCost, costType);
}

void OnMatchmakingStarted(const std::string& stadiumId) {
    if (const auto analytics = StadiumAnalytics::Instance()) analytics->LogMatchmakingStarted(stadiumId);
}

void OnMatchmakingAbandoned(const std::string& stadiumId, float timeInMatchmaking) {
    if (const auto analytics = StadiumAnalytics::Instance())
        analytics->LogMatchmakingAbandoned(stadiumId, timeInMatchmaking);
}

// MatchRecord calls this at the end of each stadium play; its arguments go unused and nothing is
// sent.
void OnPlayCompleted(int, int, int, const std::string&) {}

bool IsInStadiumMode() { return false; }

void OnCrateOpened(const std::string& crateId, const List& rewards) {
    const auto analytics = StadiumAnalytics::Instance();
    if (!analytics) return;
    const auto data = PlayerData::GetStadiumsModeData();
    // The crate is reported even when the player has no stadium data, with an empty stadium id.
    analytics->LogCrateOpened(crateId, data ? data->CurrentStadium() : "", rewards);
}

// Hand over seconds here, as LogCrateSpeedUp does the conversion; converting earlier would divide
// twice.
void OnCrateSpeedUp(const std::string& crateId, int gemsSpent, float timeRemaining) {
    if (const auto analytics = StadiumAnalytics::Instance())
        analytics->LogCrateSpeedUp(crateId, gemsSpent, timeRemaining);
}

void OnStadiumCompleted(const std::string& stadiumId, int totalMatches, float timeToComplete, int totalTrophies) {
    if (const auto analytics = StadiumAnalytics::Instance())
        analytics->LogStadiumCompleted(stadiumId, totalMatches, timeToComplete, totalTrophies);
}

void OnPlayerExitMidGame(int) {}

void TrackStadiumPlayTime() {}

// Each call sends one event and nothing is remembered, so the caller has to match every entry with
// an exit.
void TrackStadiumCCU(const std::string& stadiumId, bool entering) {
    CoreAnalytics::Log("stadium_ccu_tracking", {{"stadium_id", stadiumId}, {"action", entering ? "enter" : "exit"}});
}

}  // namespace StadiumAnalyticsIntegration
}  // namespace Brim
