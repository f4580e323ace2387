/*
 * Builds the analytics events of a match as it is joined, started, completed and ended, and adds a
 * points ledger and play details where the setup asks for them. OnMatchStart prepares what later
 * steps read: the start time behind the duration, and a new record that follows the running game
 * and supplies possession, touchdown times and plays. It therefore has to run before
 * LogMatchCompleted and OnMatchEnd, and all three need a running Game. PvP events get further
 * fields from PvpMatchTracker when there is one.
 */
#include "game/app/analytics/match/GameplayTracker.h"

#include "game/app/analytics/match/PvpMatchTracker.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/app/live/PhotonManager.h"

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/analytics/trackers/FramerateTracker.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/analytics/Analytics.h"
#include "game/app/analytics/match/MatchDescription.h"
#include "game/app/analytics/match/MatchRecord.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/MatchStats.h"
#include "game/match/rules/PointHistory.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace MatchDescription;
using KW::CoreAnalytics;

// Writes into the caller's event although it is passed as const, since a const Dictionary still
// accepts Set. Callers rely on this to build one event in several steps.
void AddAll(const Dictionary& event, const Dictionary& entries) {
    for (const auto& [key, value] : entries) event.Set(key, value);
}

// A win is decided by the game and not by the score, so it counts even at 14:14. Without a win,
// equal scores give `drawn` and anything else gives `lost`, even if the player has more points.
const char* ByResult(const Game& game, const char* won, const char* lost, const char* drawn) {
    if (game.HasWon()) return won;
    return game.PlayerScore() == game.OpponentScore() ? drawn : lost;
}

int SynergyPowerOf(const TeamData& team) {
    int power = 0;
    for (const Ref<PlayerStats>& player : team.m_players) power += player->m_synergyPower;
    return power;
}

// Deltas are the player's value minus the opponent's. The last two set one side's offense against
// the other's defense: an offense of 80 against a defense of 90 gives an offdef_power_delta of
// -10.
Dictionary PowersOf(const TeamData& player, const TeamData& opponent) {
    return {{"player_total_strength", player.TotalPower},
            {"opponent_total_strength", opponent.TotalPower},
            {"total_power_delta", player.TotalPower - opponent.TotalPower},
            {"player_offense_power", player.OffensivePower},
            {"player_defense_power", player.DefensivePower},
            {"opponent_offense_power", opponent.OffensivePower},
            {"opponent_defense_power", opponent.DefensivePower},
            {"offdef_power_delta", player.OffensivePower - opponent.DefensivePower},
            {"defoff_power_delta", player.DefensivePower - opponent.OffensivePower}};
}

Dictionary CountsOf(const MatchStats& stats) {
    return {{"touchdowns", stats.Touchdowns},
            {"1pt_attempts", stats.OnePointAttempts},
            {"1pt_success", stats.OnePointConversions},
            {"2pt_attempts", stats.TwoPointAttempts},
            {"2pt_success", stats.TwoPointConversions},
            {"fg_attempts", stats.FieldGoalAttempts},
            {"fg_success", stats.FieldGoalSuccess},
            {"possessions", stats.Possession},
            {"play_count", stats.NumberOfPlays},
            {"first_downs", stats.FirstDowns},
            {"rushing_yds", stats.TotalDistanceRanWithBall},
            {"passing_yds", stats.TotalDistanceBallThrown},
            {"incomplete_passes", stats.IncompletePasses},
            {"opponent_interceptions", stats.Interceptions},
            {"sacks", stats.Sacked},
            {"plays_shortpass", stats.ShortPassPlays},
            {"plays_longpass", stats.LongPassPlays},
            {"plays_run", stats.RunningPlays},
            {"punts", stats.Punts}};
}

/// In a banked-points match the other side's touchdowns are only seen in the ledger.
List BankedOpponentTouchdownTimes(const PointHistory& history) {
    const List times;
    for (const PointHistory::Event& event : history.OpponentEvents()) {
        // Both type and text must match, as other entries can be banked too. Times are rounded up,
        // so 12.2 is listed as 13.
        if (event.m_type == PointHistory::eType::Bank && event.m_text == "TouchdownBank")
            times.Add(CeilToInt(event.m_gameTime));
    }
    return times;
}

// Makes one comma-separated line per event, with the words "Bank" and "Score" taken out of its
// text. A "TouchdownBank" of drive 2 at game time 12.34 and real time 40, with 25 yards and 6
// points, becomes "P,2,Touchdown,12.3,40.0,25,6". No events give an empty string.
std::string GenerateHistory(const std::vector<PointHistory::Event>& events, const char* prefix) {
    std::string history;
    for (const PointHistory::Event& event : events) {
        history += Format("{0},{1},{2},{3:F1},{4:F1},{5},{6}\n", prefix, event.m_driveIndex,
                          Replace(Replace(event.m_text, "Bank", ""), "Score", ""), event.m_gameTime, event.m_realTime,
                          event.m_yards, event.m_points);
    }
    return history;
}

}  // namespace

ENGINE_REGISTER(GameplayTracker);

void GameplayTracker::Awake() {
    SingletonComponent::Awake();
    // Gives the later steps a record to call even before the first match start replaces it.
    m_record = Make<MatchRecord>();
    // The setup is looked up when the signal comes, so it is the one current at joining and not at
    // Awake.
    ClientLink::Get().matchJoining.Add(this, [this] { OnMatchJoin(InGameModeSetup::Current()); });
}

// The qualifier is needed: a plain GetMatchId would find this member again and recurse without
// end.
std::string GameplayTracker::GetMatchId(const InGameModeSetup& setup) { return MatchDescription::GetMatchId(setup); }

void GameplayTracker::OnMatchJoin(const InGameModeSetup& setup) {
    CoreAnalytics::Log("match_join", GetMatchParams(setup, GetMatchInfo(setup)));
}

void GameplayTracker::OnMatchStart(const InGameModeSetup& setup) {
    const Dictionary event = GetMatchParams(setup, GetMatchInfo(setup));
    event.Set("lineup", GetLineup(setup));
    if (IsPvpEvent(setup)) {
        if (const auto tracker = PvpMatchTracker::Instance()) tracker->AddMatchStartData(event);
        event.Set("opponent_id", setup.EventOpponentId);
        const auto live = PhotonManager::Instance();
        // With no live manager or no opponent the handle is empty, and the id is logged as
        // "(null)" so that the field is still present.
        const auto opponent = live ? live->GetOpponentPlayer(true) : Engine::Handle<PhotonPlayerInfo>();
        event.Set("network_opponent_id", opponent ? opponent->PlayerId : std::string("(null)"));
    }
    CoreAnalytics::Log("match_start", event);

    m_matchStartTime = Time::PreciseNow();
    AeoEvents::Instance()->SetEarnCycleState(AeoEvents::eEarnCycleState::PLAYED_MATCH);
    AeoEvents::Instance()->OnMatchStart(setup.Mode);
    KW::FramerateTracker::Instance()->Begin();
    // A new record for each start keeps the plays of the previous match out of this one.
    m_record = Make<MatchRecord>();
    m_record->Follow(*Game::Instance());
    StadiumAnalyticsIntegration::OnStadiumMatchStart(setup);
}

void GameplayTracker::LogMatchCompleted(const InGameModeSetup& setup, const MatchStats& stats) {
    const Game& game = *Game::Instance();
    // Comes before the mode check, so a win in mode NONE is still reported here, though no
    // match_completed event follows.
    if (game.HasWon()) AeoEvents::Instance()->OnMatchWon();
    if (setup.Mode == eGameMode::NONE) return;
    StadiumAnalyticsIntegration::OnStadiumMatchCompleted(setup, game.HasWon(), game.PlayerScore(),
                                                         game.OpponentScore());

    const Opponent opponent = GetOpponent(setup);
    const PlayerCampaignData& campaign = *PlayerData::GetCampaignData();
    const Dictionary event{{"match_type", EnumName(setup.Mode)},
                           {"match_id", GetMatchId(setup)},
                           {"opponent_id", opponent.id},
                           {"opponent_difficulty", opponent.difficulty},
                           {"player_score", game.PlayerScore()},
                           {"opponent_score", game.OpponentScore()},
                           {"score_delta", game.PlayerScore() - game.OpponentScore()}};
    AddAll(event, PowersOf(*setup.PlayerTeam(), *setup.OpponentTeam()));
    AddAll(event, CountsOf(stats));
    // Season and week are logged one higher than the campaign's values: season 0 with 3 weeks
    // played gives season 1, week 4. The duration is rounded to a whole number.
    AddAll(event, {{"season", campaign.Season() + 1},
                   {"week", campaign.WeeksPlayed() + 1},
                   {"duration", RoundToInt(Time::PreciseNow() - m_matchStartTime)},
                   {"match_name", opponent.matchName},
                   {"match_def_id", opponent.matchDefId},
                   {"arena_id", opponent.arenaId}});
    m_record->AddPossession(event);
    AddAll(event, {{"player_strength_synergy_bonus", SynergyPowerOf(*setup.PlayerTeam())},
                   {"opponent_strength_synergy_bonus", SynergyPowerOf(*setup.OpponentTeam())},
                   {"forfeit", game.Forfeited() ? EnumName(game.ForfeitType) : ""}});

    const bool isPvp = IsPvpEvent(setup);
    if (const LoggingTweaks& tweaks = ClientTweakParams::Instance()->m_loggingTweaks; tweaks.m_logTouchdownTimes) {
        m_record->AddTouchdownTimes(event, tweaks.m_logTouchdownStartTimes);
        // Added for PvP alone, from the ledger, and under the same tweak as the record's own
        // times.
        if (isPvp) event.Set("q4_opponent_touchdown_times", BankedOpponentTouchdownTimes(game.PointHistory()));
    }
    if (isPvp) {
        if (const auto tracker = PvpMatchTracker::Instance()) tracker->AddMatchCompletedData(event);
        // Replaces the mode's name set above. The point history takes its match_type from the
        // setup again, so there the mode's name stays.
        event.Set("match_type", "PvP");
    }
    CoreAnalytics::Log("match_completed", event);
    if (setup.SendPointHistoryLog) LogPointHistory(setup, event);
}

void GameplayTracker::LogPointHistory(const InGameModeSetup& setup, const Dictionary& completed) {
    const PointHistory& history = Game::Instance()->PointHistory();
    Dictionary event{{"match_type", EnumName(setup.Mode)}};
    // These keys are read back from the completed event, so renaming one there means renaming it
    // here as well.
    for (const char* key : {"match_id", "opponent_id", "player_score", "opponent_score", "score_delta"})
        event.Set(key, completed.At(key));
    // All the player's lines come first, then the opponent's; the two are not merged by time.
    event.Set("point_history",
              GenerateHistory(history.PlayerEvents(), "P") + GenerateHistory(history.OpponentEvents(), "O"));
    setup.m_difficulty.AddLogData(event);
    CoreAnalytics::Log("ingame_point_history", event, CoreAnalytics::ELASTICSEARCH);
}

void GameplayTracker::OnMatchEnd(const InGameModeSetup& setup) {
    const Game& game = *Game::Instance();
    const Dictionary info = GetMatchInfo(setup);
    // The result goes into the match info before GetMatchParams builds the event from it.
    AddAll(info, {{"player_score", game.PlayerScore()},
                  {"opponent_score", game.OpponentScore()},
                  {"event_score", GetEventScore(setup)},
                  {"result", ByResult(game, "won", "lost", "draw")}});
    const Dictionary event = GetMatchParams(setup, info);
    // A forfeit hides who won in this field; "result" above still tells it.
    event.Set("reason_for_end", game.Forfeited() ? "Forfeit" : ByResult(game, "Win", "Lose", "Draw"));
    event.Set("stadium", setup.m_stadiumSetup.m_scene);
    CoreAnalytics::Log("match_end", event);

    // Closes the measurement begun in OnMatchStart, before its figures are sent under the
    // stadium's scene.
    KW::FramerateTracker::Instance()->End();
    KW::FramerateTracker::Instance()->SendAnalytics(setup.m_stadiumSetup.m_scene);
    Analytics::DoUserUpdate();
    // Everything below is for setups that log play details; steps meant for every match belong
    // above this line.
    if (!setup.m_logPlayDetails) return;
    CoreAnalytics::Log("play_details",
                       {{"player_power", setup.PlayerTeam()->TotalPower},
                        {"opponent_power", setup.OpponentTeam()->TotalPower},
                        {"plays", m_record->Plays()}},
                       CoreAnalytics::ELASTICSEARCH);
}

}  // namespace Brim
