/*
 * Checks the client's copies of the campaign, tiered league, stadiums and clan league modes. Each
 * test sends a mode's data as a server command and reads the result from the object that
 * PlayerData hands out, which takes later commands in place. Commands often carry only some
 * fields, and several tests depend on the others keeping their values. Tests of seasons and expiry
 * move the clock forward, with Time::Skip for a jump and stepping where requests must go out on
 * the way.
 */
#include "engine/core/Time.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/modes/LevelUpCampaignLogic.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

using Campaign = ModelTest;
using TieredLeague = ModelTest;
using Stadiums = ModelTest;
using ClanLeague = ModelTest;
using CharterLeague = ModelTest;

TEST_F(Campaign, StandingsCountOnlyTheRegularWeeksPlayed) {
    const auto campaign = PlayerData::GetCampaignData();
    const auto& table = campaign->Standings;
    // Sort is the "stands above" comparison for two teams, so a result is checked pair by pair and
    // not by sorting the whole table.
    const auto isAbove = [&](int a, int b) { return PlayerCampaignData::TeamStanding::Sort(table[a], table[b]); };
    // A fixture is two teams followed by their scores. Only week_0 has been played: team 5 wins 21
    // to 7, teams 6 and 7 draw. The order is then winner, draw, teams without a result, loser, so
    // an unplayed 0 stands above the beaten 4.
    Command("setCampaignData", R"({"weeks_played": 1, "week_0": [[4, 5, 7, 21], [6, 7, 3, 3]],
                                   "week_1": [[5, 4, 9, 0]], "week_18": [[5, 6, 1, 0]]})");
    EXPECT_EQ(table[5].Wins, 1);
    for (auto [a, b] : {std::pair{5, 6}, {6, 0}, {0, 4}, {0, 1}}) EXPECT_TRUE(isAbove(a, b)) << a << " " << b;

    // The weeks are not sent again and must be kept. With 20 weeks played, week_1 adds team 5's
    // second win, but its win in week_18 is not counted, or there would be three. The new season
    // index also turns round the order of the level teams 0 and 1.
    Command("setCampaignData", R"({"weeks_played": 20, "season_index": 1})");
    EXPECT_EQ(table[5].Wins, 2);
    EXPECT_TRUE(isAbove(1, 0));
}

TEST_F(Campaign, FixturesFollowTheWeekAndEndWithTheSeason) {
    using enum PlayerCampaignData::eWeekType;
    const auto campaign = PlayerData::GetCampaignData();
    // The server starts a new player's first season; this one has none yet.
    std::string noSeason = R"({"arena": "")";
    // Every week is emptied by name, because a week left out of the command would keep the
    // fixtures it had. Each piece brings its own leading comma, and the closing brace is added
    // when the text is sent.
    for (int week = 0; week < PlayerCampaignData::NUM_CAMPAIGN_MATCHES; ++week)
        noSeason += fmt::format(R"(, "week_{}": [])", week);
    Command("setCampaignData", noSeason + "}");
    EXPECT_EQ(campaign->GetWeekType(), NotStarted);
    EXPECT_EQ(campaign->Fuel.GetFuel(), 5);

    // The player's team 3 stands second in one fixture and first in the other, so the opponent has
    // to be found on either side. Fixtures without scores are accepted.
    Command("setCampaignData", R"({"arena": "a", "player_team": 3, "week_18": [[1, 2], [9, 3]], "week_21": [[3, 8]]})");
    // GetNextOpponent looks past weeks without a fixture for the team: from week 18 it skips 19
    // and 20 and finds 8 in week 21. A value of -1 means no opponent, as in week 17, which has no
    // fixtures, and after the last week.
    for (auto [week, type, now, next] : {std::tuple{17, SeasonWeek, -1, 9},
                                         {18, WildcardRound, 9, 8},
                                         {21, Crownmatch, 8, -1},
                                         {22, SeasonFinished, -1, -1}}) {
        Command("setCampaignData", fmt::format(R"({{"weeks_played": {}}})", week));
        EXPECT_EQ(campaign->GetWeekType(), type);
        EXPECT_EQ(campaign->GetCurrentWeeksOpponent(), now);
        EXPECT_EQ(campaign->GetNextOpponent(1), next);
    }
}

TEST_F(Campaign, ALevelUpCarriesTheStateItWasMadeInAndBringsItsRewards) {
    const Dictionary reply = KW::DictReader(R"({"rewards": {"items": [{"type": "xp", "num": 3}]}})").GetHashtable();
    m_server.Control("handler", {{"id", "levelUpCampaign"}, {"reply", reply}});
    // A score_delta of -2 brings the active difficulty down to 2, while the stored one stays at 3.
    // The two differ, so the request below shows which of them is sent.
    Command("setCampaignData", R"({"difficulty": 3, "score_delta": -2})");
    EXPECT_EQ(PlayerData::GetCampaignData()->ActiveDifficulty(), 2);
    // The request takes its difficulty when the logic is made. The command after it raises the
    // stored value to 4, and 3 must still be sent.
    const auto logic = Make<LevelUpCampaignLogic>();
    Command("setCampaignData", R"({"difficulty": 4})");

    ASSERT_TRUE(Complete(logic));
    EXPECT_EQ(RequestsTo("api/levelUpCampaign").at(0).fields.At("difficulty"), 3);
    EXPECT_EQ(logic->Rewards().m_items.at(0).m_num, 3);
}

TEST_F(TieredLeague, ANewPlayerIsInTheTableAndMovesOnToTheNextSeason) {
    const auto league = PlayerData::GetTieredLeagueData();
    EXPECT_EQ(league->State(), PlayerTieredLeagueData::eState::ACTIVE);
    ASSERT_TRUE(league->PlayerScore());
    EXPECT_GT(league->PlayerScore()->m_teamPower, 0);
    EXPECT_EQ(league->Fuel.GetFuel(), 5);
    EXPECT_FALSE(league->RequiresUpdate());

    const int season = league->SeasonIndex();
    // Jumps exactly to the finish, which already counts as over.
    Time::Skip(league->FinishTime() - KW::SyncedTime::GetCurrentTimeInSeconds());
    EXPECT_TRUE(league->RequiresUpdate());
    // The two states are waited for in turn: the old season is first seen as processing, and only
    // the answer to the fetch brings the next season and makes the league active again.
    ASSERT_TRUE(StepUntil([&] { return league->State() == PlayerTieredLeagueData::eState::PROCESSING; }));
    ASSERT_TRUE(StepUntil([&] { return league->State() == PlayerTieredLeagueData::eState::ACTIVE; }));
    EXPECT_EQ(league->SeasonIndex(), season + 1);

    league->RefreshData();
    league->RefreshData();
    Settle();
    // One request came from the change of season and one from the two RefreshData calls together,
    // since the second call finds the first still on its way.
    EXPECT_EQ(RequestsTo("api/getTieredLeagueData").size(), 2u);
}

TEST_F(TieredLeague, RowsStandInTheirZones) {
    using enum PlayerTieredLeagueData::Score::ePositionState;
    // Where a qualifying score is set, it alone promotes: rank 1 with 99 of 100 is only safe, and
    // rank 9 with exactly 100 goes up. With a qualifying score of 0 the ranks decide, up to 3 for
    // promotion and from 8 on for demotion, both included. A demotion rank of -1 turns demotion
    // off.
    for (auto [qualifying, demotion, rank, score, zone] : {std::tuple{100, 8, 1, 99, Safe},
                                                           {100, 8, 9, 100, Promotion},
                                                           {0, 8, 3, 0, Promotion},
                                                           {0, 8, 7, 0, Safe},
                                                           {0, 8, 8, 0, Demotion},
                                                           {0, -1, 9, 0, Safe}}) {
        Command("setTieredLeague", fmt::format(R"({{"scores": [{{"rank": {}, "score": {}}}],
            "tier_data": {{"qualifying_score": {}, "promotion_rank": 3, "demotion_rank": {}}}}})",
                                               rank, score, qualifying, demotion));
        EXPECT_EQ(PlayerData::GetTieredLeagueData()->Scores().at(0)->PositionState, zone) << rank << " " << score;
    }
}

TEST_F(TieredLeague, ARevengeIsNewOnceAndIsJudgedOverBothMatches) {
    using enum PlayerTieredLeagueData::RevengeData::eRevengeState;
    auto& revenge = PlayerData::GetTieredLeagueData()->Revenge();
    // RecordSeen remembers the opponent, so the same "a" sent again is no longer new and "b" is.
    for (auto [opponent, isNew] : {std::pair{"a", true}, {"a", false}, {"b", true}}) {
        Command("setTieredLeague", fmt::format(R"({{"revenge": {{"opponent_id": "{}"}}}})", opponent));
        EXPECT_EQ(revenge.IsNew, isNew);
        revenge.RecordSeen();
    }
    Command("setTieredLeague", "{}");
    EXPECT_EQ(revenge.State, Available);

    // The first match was lost 7 to 14. A 21 to 7 gives 28 to 21 in all, Revenged. A 14 to 10 wins
    // the second match but leaves 21 to 24, Equalled. A 7 to 7 wins nothing and leaves 14 to 21,
    // Lost.
    for (auto [ours, theirs, state] : {std::tuple{21, 7, Revenged}, {14, 10, Equalled}, {7, 7, Lost}}) {
        Command("setTieredLeague",
                fmt::format(R"({{"revenge": {{"opponent_id": "a", "revenged": true, "player_score": 7,
            "opponent_score": 14, "revenge_player_score": {}, "revenge_opponent_score": {}}}}})",
                            ours, theirs));
        EXPECT_EQ(revenge.State, state);
    }
}

TEST_F(Stadiums, OnlyAStadiumThatWasLockedCountsAsNewlyUnlocked) {
    const auto stadiums = PlayerData::GetStadiumsModeData();
    // A new player's own stadium is open from the start and is not announced as an unlock.
    EXPECT_FALSE(stadiums->GetStadiumData(stadiums->CurrentStadium())->IsLocked);
    EXPECT_TRUE(stadiums->NewlyUnlockedStadiums().empty());

    Command("setPlayerStadiumsModeData", R"({"stadiums": {"s1": {}, "s2": {"is_locked": true}}})");
    // A stadium without is_locked counts as unlocked. Only s2 goes from locked to unlocked; s1 was
    // open before, and s3 was not known, so neither is reported.
    Command("updatePlayerStadiumsModeData", R"({"stadiums": {"s1": {}, "s2": {}, "s3": {}}, "extra_fuel": 2})");
    // Consuming hands over the list and empties it, so an unlock is announced once.
    EXPECT_EQ(stadiums->ConsumeNewlyUnlockedStadiums(), std::vector<std::string>{"s2"});
    EXPECT_TRUE(stadiums->ConsumeNewlyUnlockedStadiums().empty());
    float wait = 1;
    EXPECT_EQ(stadiums->GetFuel(wait), 7);
}

TEST_F(Stadiums, OneCrateUnlocksAtATimeAndKeepsExactTimes) {
    const auto stadiums = PlayerData::GetStadiumsModeData();
    // The null and the crate with an empty id are dropped and the rest close up, which puts
    // "silver_" in slot 1 and the numeric id 7 in slot 2. The slots used below are these new
    // positions, not the places in the command.
    Command("setPlayerStadiumsModeData", R"({"free_crate_next_available_ts": 1800000037, "crates": [
        {"id": "gold_tier_2"}, null, {"id": ""}, {"id": "silver_", "open_ts": 2}, {"id": 7, "state": "unlocked"}]})");
    // A slot outside the list is ignored; had it started anything, slot 1 could not be unlocking
    // below.
    stadiums->StartUnlockingCrate(-1);
    stadiums->StartUnlockingCrate(1);

    for (auto [slot, state] : {std::pair{0, "busy"}, {1, "unlocking"}, {2, "unlocked"}, {3, ""}})
        EXPECT_EQ(stadiums->GetCrateState(slot), state);
    // The icon is the part of the id before the first underscore.
    EXPECT_EQ(stadiums->Crates[0]->IconName(), "gold");
    EXPECT_EQ(stadiums->Crates[1]->IconName(), "silver");
    // open_ts is a length in hours here, so 2 becomes 7200 seconds from the moment of the unlock.
    EXPECT_EQ(stadiums->Crates[1]->OpenFinishTs, KW::SyncedTime::GetCurrentTimeInSeconds() + 7200);
    // A 32-bit float can hold only every 128th whole number at this size, so the 37 at the end
    // would be lost if the time passed through one.
    EXPECT_EQ(stadiums->FreeCrateNextAvailableTS(), 1800000037);
}

TEST_F(ClanLeague, APartialTableIsGoodForFiveMinutesAfterAFullOne) {
    const auto leagues = PlayerData::GetClanLeagueData();
    const std::string partial = R"({"clan_id": "c", "full_update": false, "scores": []})";
    Command("setClanLeagueData", partial);
    // A partial table with no full one before it is not enough to show.
    EXPECT_FALSE(leagues->GetValidClanLeagueData("c"));

    // A table without full_update counts as full. The partial one that follows has no rows, yet
    // rank 4 is still there, so the rows of the full table are kept.
    Command("setClanLeagueData", R"({"clan_id": "c", "scores": [{"clan_id": "b"}, {"clan_id": "c", "rank": 4}]})");
    Time::Skip(200);
    Command("setClanLeagueData", partial);
    EXPECT_EQ(leagues->GetValidClanLeagueData("c")->GetPlayerClanScore()->m_rank, 4);
    // Now 301 seconds after the full table but only 101 after the partial one. The table is no
    // longer valid, so the partial one did not start the five minutes again.
    Time::Skip(101);
    EXPECT_FALSE(leagues->GetValidClanLeagueData("c"));
}

TEST_F(ClanLeague, ATableIsFetchedOnceAndPolledAfterItsSeason) {
    // The same finish time is sent with each answer, so a later fetch finds the season still over
    // and the table stays in processing.
    const Dictionary table{{"clan_id", "c"}, {"finish_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + 2}};
    m_server.Control("handler", {{"id", "getClanLeagueData"}, {"commands", Dictionary{{"setClanLeagueData", table}}}});
    const auto leagues = PlayerData::GetClanLeagueData();
    int finished = 0;
    for (const bool fetches : {true, false}) {
        // The return value says whether a request was sent. The callback runs in both rounds, also
        // when the table at hand is good enough, so a caller can wait for it without asking which
        // case it was.
        EXPECT_EQ(leagues->TryUpdateClanLeagueData({&m_owner, [&] { ++finished; }}, "c"), fetches);
        Settle();
    }
    EXPECT_EQ(finished, 2);

    StepSeconds(63);
    EXPECT_EQ(leagues->GetClanLeagueData("c")->State(), ClanLeagueData::eState::PROCESSING);
    // Index 1 is the request made by the poll after the season ended; index 0 is the first fetch.
    EXPECT_EQ(RequestsTo("api/getClanLeagueData").at(1).fields.At("is_charter_league_owner"), false);
}

TEST_F(CharterLeague, MarksTheRequestsOfItsOwnerOnly) {
    // Sends a plain request that has nothing to do with leagues, and looks only at whether the
    // field is present, not at its value.
    const auto isMarked = [&] {
        Complete(Make<KW::Server::GenericServerTransactionLogic>("test", KW::Server::TransactionLogic::NONE));
        return RequestsTo("api/test").back().fields.Has("is_charter_league_owner");
    };
    EXPECT_FALSE(isMarked());
    Command("setOwnedCharterLeague", R"({"ids": ["c"]})");
    EXPECT_TRUE(isMarked());
    // New player data owns no league, so the mark must go with the old data and not linger on the
    // requests that follow.
    RecreatePlayerData();
    EXPECT_FALSE(isMarked());
}

}  // namespace
}  // namespace Tests
