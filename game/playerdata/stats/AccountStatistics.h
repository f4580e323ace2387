/*
 * Holds plain counters that start at zero and are filled by a single Serialise call, with one
 * total derived from them on demand.
 */
#pragma once

namespace KW {
// A forward declaration is enough for a reference parameter, and spares those who include this
// header the serialiser's own.
class DictSerialiser;
}

namespace Brim {

/// A player's lifetime figures. Only the server counts them.
struct AccountStatistics {
    void Serialise(KW::DictSerialiser& s);
    // Campaign, league and tiered league wins only: 10, 5 and 3 give 18. Crownmatch and stadium
    // wins have their own fields and are not included, so this is not the counterpart of
    // MatchesPlayed.
    int MatchesWon() const { return CampaignWins + LeagueWins + TieredLeagueWins; }

    int CampaignWins = 0;
    int LeagueWins = 0;
    int CrownmatchWins = 0;
    float TotalDistanceRan = 0;
    float TotalDistancePassed = 0;
    int CommonCardCount = 0;  ///< The server does not send it.
    int RareCardCount = 0;
    int EpicCardCount = 0;
    int LegendaryCardCount = 0;
    int TotalNumberOfPlayers = 0;
    int TotalTouchdownsScored = 0;
    int TotalQBTouchdownsScored = 0;
    int TotalOnePointConversions = 0;
    int TotalTwoPointConversions = 0;
    int GuildJoined = 0;
    int GamesPlayedWithoutOpponentScoring = 0;
    float LongestRunningPlay = 0;
    float LongestThrowingPlay = 0;
    int TotalHCSpent = 0;
    int TotalSCSpent = 0;
    int TopLeagueEventRank = 0;
    int TieredLeagueWins = 0;
    int PlayoffsMade = 0;
    int PowerMinimumSixtyCollected = 0;
    int PowerMinimumSeventyCollected = 0;
    int PowerMinimumEightyCollected = 0;
    int PowerMinimumNintyCollected = 0;
    int LiveEventsParticipated = 0;
    int MatchesPlayed = 0;
    int StadiumMatchesWon = 0;
    int PacksOpened = 0;
    int CardsUpgraded = 0;
    int HighestOffensivePower = 0;
    int HighestDefensivePower = 0;
    int HighestSpecialTeamsPower = 0;
    int TotalTouchdownsScoredWhileDiving = 0;
    int GamesWonWithRunningOnly = 0;
    int GamesWonWithPassingOnly = 0;
    int TotalInterceptions = 0;
    bool OrvaneAccountLinked = false;
};

}  // namespace Brim
