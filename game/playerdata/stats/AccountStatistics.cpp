/*
 * Maps each statistic to its key in the server's data through one list of Serialise calls. The
 * keys are a contract with the server and differ from the field names in places, so a field can be
 * renamed freely but a key cannot.
 */
#include "game/playerdata/stats/AccountStatistics.h"

#include "framework/core/DictSerialiser.h"

namespace Brim {

// A new statistic needs both a field in the struct and an entry here, or it stays at its default.
void AccountStatistics::Serialise(KW::DictSerialiser& s) {
    s.Serialise("campaign_matches_won", CampaignWins);
    // The key speaks of events, but the value goes to LeagueWins, and from there into
    // MatchesWon().
    s.Serialise("event_matches_won", LeagueWins);
    // The spelling of this key is part of the format and has to stay as it is, like "ninty"
    // further down.
    s.Serialise("crownmatchs_won", CrownmatchWins);
    s.Serialise("total_distance_ran", TotalDistanceRan);
    s.Serialise("total_distance_passed", TotalDistancePassed);
    // The card counts begin at rare, so CommonCardCount keeps its 0.
    s.Serialise("rare_count", RareCardCount);
    s.Serialise("epic_count", EpicCardCount);
    s.Serialise("legendary_count", LegendaryCardCount);
    s.Serialise("total_number_of_players", TotalNumberOfPlayers);
    s.Serialise("total_touchdowns_scored", TotalTouchdownsScored);
    s.Serialise("total_qb_touchdowns_scored", TotalQBTouchdownsScored);
    s.Serialise("number_of_one_point_conversions", TotalOnePointConversions);
    s.Serialise("number_of_two_point_conversions", TotalTwoPointConversions);
    s.Serialise("join_a_guild", GuildJoined);
    s.Serialise("games_played_without_opponent_scoring", GamesPlayedWithoutOpponentScoring);
    s.Serialise("longest_running_play", LongestRunningPlay);
    s.Serialise("longest_throwing_play", LongestThrowingPlay);
    s.Serialise("total_hc_spent", TotalHCSpent);
    s.Serialise("total_sc_spent", TotalSCSpent);
    s.Serialise("top_league_event_rank", TopLeagueEventRank);
    // The last of the three figures that MatchesWon() adds up, after the campaign and event wins
    // at the top.
    s.Serialise("tiered_league_matches_won", TieredLeagueWins);
    s.Serialise("playoffs_made", PlayoffsMade);
    s.Serialise("power_minimum_sixty_collected", PowerMinimumSixtyCollected);
    s.Serialise("power_minimum_seventy_collected", PowerMinimumSeventyCollected);
    s.Serialise("power_minimum_eighty_collected", PowerMinimumEightyCollected);
    s.Serialise("power_minimum_ninty_collected", PowerMinimumNintyCollected);
    s.Serialise("live_events_participated", LiveEventsParticipated);
    s.Serialise("matches_played", MatchesPlayed);
    s.Serialise("stadium_matches_won", StadiumMatchesWon);
    s.Serialise("packs_opened", PacksOpened);
    s.Serialise("cards_upgraded", CardsUpgraded);
    s.Serialise("highest_offensive_power", HighestOffensivePower);
    s.Serialise("highest_defensive_power", HighestDefensivePower);
    // The key is shorter than the field's name, which adds "Teams".
    s.Serialise("highest_special_power", HighestSpecialTeamsPower);
    s.Serialise("total_touchdowns_scored_by_diving", TotalTouchdownsScoredWhileDiving);
    s.Serialise("games_won_with_running_only", GamesWonWithRunningOnly);
    s.Serialise("games_won_with_passing_only", GamesWonWithPassingOnly);
    s.Serialise("total_interceptions", TotalInterceptions);
    s.Serialise("orvane_account_linked", OrvaneAccountLinked);
}

}  // namespace Brim
