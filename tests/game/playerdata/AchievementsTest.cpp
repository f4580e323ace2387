/*
 * Pushes account statistics to the client with the setPlayerStats command and checks what the
 * achievements in AccountStats make of them. A statistic moves an achievement's progress, while
 * its level, which picks the current target, moves through the "achievements" list of the same
 * command or through CompleteAchievement. Descriptions are built from the fixture's own small set
 * of texts, so wording and number format can be compared exactly. The last test makes achievements
 * directly, outside the player's list.
 */
#include "framework/core/DictSerialiser.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/AchievementKinds.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum eAchievementType;

class AchievementsTest : public ModelTest {
protected:
    // In the descriptions {0} takes the target and {1} the plural ending, so a text shows both the
    // chosen target and whether an ending was added. The separator entry is what turns 2000 into
    // "2,000".
    static Engine::Dictionary Texts() {
        return {{"TEXT_Achievement_Touchdowns", "Score {0} touchdown{1}"},
                {"TEXT_Achievement_PassYards", "Pass for {0} yard{1}"},
                {"TEXT_BestRank:X", "Best rank: {0}"},
                {"TEXT_NiceNumberSeperator", ","}};
    }
    void SetUp() override { KW::Frontend::Localization::Set("en", Texts(), true); }

    static Engine::Handle<AccountStats> Stats() { return PlayerData::GetAccountStats(); }
    static Engine::Ref<SimpleTargetAchievement> Get(eAchievementType type) { return Stats()->GetAchievement(type); }
};

TEST_F(AchievementsTest, EachKindCountsItsOwnStatistic) {
    // The distances carry fractions on purpose: 1234.9 must read as 1234 and 88.99 as 88, so
    // progress is cut down to a whole number and not rounded.
    Command("setPlayerStats", R"({"total_distance_ran": 1234.9, "total_distance_passed": 88.99,
        "total_touchdowns_scored": 7, "total_qb_touchdowns_scored": 3, "number_of_one_point_conversions": 5,
        "number_of_two_point_conversions": 2, "join_a_guild": 1, "top_league_event_rank": 40})");
    // Every statistic has a different value except the two that are 1 and 0 by nature of a yes or
    // no, so an achievement that read its neighbour's statistic would show the wrong number.
    const std::pair<eAchievementType, int> cases[] = {
        {total_distance_ran, 1234},
        {total_distance_passed, 88},
        {total_touchdowns_scored, 7},
        {total_qb_touchdowns_scored, 3},
        {number_of_one_point_conversions, 5},
        {number_of_two_point_conversions, 2},
        {join_a_guild, 1},
        {orvane_account_linked, 0},
    };
    for (const auto& [type, progress] : cases) {
        const auto achievement = Get(type);
        // Stops the test on a missing type, because the next line goes through the reference.
        ASSERT_TRUE(achievement) << Engine::EnumName(type);
        EXPECT_EQ(achievement->GetProgress(), progress) << Engine::EnumName(type);
    }
    EXPECT_TRUE(Get(total_distance_ran).As<DistanceAchievement>());
    EXPECT_TRUE(Get(number_of_two_point_conversions).As<TouchdownAchievement>());
    EXPECT_TRUE(Get(join_a_guild).As<JoinedGuildAchievement>());

    // Linking raises this progress from 0 to 1 on the client, with no new setPlayerStats, and 1 is
    // enough to complete the first target.
    Player()->OnAccountLinked();
    EXPECT_EQ(Get(orvane_account_linked)->GetProgress(), 1);
    EXPECT_TRUE(Get(orvane_account_linked)->IsComplete());
}

TEST_F(AchievementsTest, TheLinkedAccountLadderFollowsTheTweakWhenTheStatisticsAreMade) {
    SetGameData("tweaks", R"({"show_orvane_account_linked_achievement": false})");
    // The tweak is read while the statistics are being made, so the player data must be made again
    // after the tweak is set; the objects made before it would still hold the achievement.
    RecreatePlayerData();
    EXPECT_EQ(Stats()->Achievements().size(), 7u);
    EXPECT_FALSE(Get(orvane_account_linked));
    // A level sent for a type that has no achievement here is passed over and does not count as
    // completed.
    Command("setPlayerStats", R"({"achievements": {"orvane_account_linked": 1}})");
    EXPECT_EQ(Stats()->GetNumCompletedAchievements(), 0);
}

// Progress and level are separate. With targets 1, 25 and 250, a count of 30 passes two targets,
// so two wait to be collected while the level is still 0.
TEST_F(AchievementsTest, LevelsComeOnlyFromTheServersListAndALocalCollection) {
    const auto touchdowns = Get(total_touchdowns_scored);
    Command("setPlayerStats", R"({"total_touchdowns_scored": 30})");
    EXPECT_EQ(touchdowns->Level(), 0);
    EXPECT_EQ(touchdowns->GetQueueOfCompleted(), 2);

    Command("setPlayerStats", R"({"achievements": {"total_touchdowns_scored": 1}})");
    // Names another type only. The touchdown level of 1 from the command before must survive,
    // which shows that the list is merged by type and not taken as the whole truth.
    Command("setPlayerStats", R"({"achievements": {"total_distance_ran": 2}})");
    EXPECT_EQ(touchdowns->Level(), 1) << "a type missing from the list keeps its level";
    EXPECT_EQ(touchdowns->GetTarget(), 25);
    EXPECT_EQ(Get(total_distance_ran)->GetTarget(), 10000);

    // Collecting on the client raises the level at once, from 1 to 2. The target becomes 250, and
    // since 30 is short of it the achievement is no longer complete.
    Stats()->CompleteAchievement(total_touchdowns_scored);
    EXPECT_EQ(touchdowns->Level(), 2);
    EXPECT_EQ(touchdowns->GetTarget(), 250);
    EXPECT_FALSE(touchdowns->IsComplete());
}

// Level 3 lies past the last of the three targets. There is then no target to reach, so even 900
// touchdowns do not count as complete, and the description falls back to the last real target,
// 250.
TEST_F(AchievementsTest, AClimbedLadderShowsItsLastTargetAndAsksForNothing) {
    Command("setPlayerStats", R"({"total_touchdowns_scored": 900, "achievements": {"total_touchdowns_scored": 3}})");
    const auto touchdowns = Get(total_touchdowns_scored);
    EXPECT_FALSE(touchdowns->IsActive());
    EXPECT_EQ(touchdowns->GetTarget(), Achievement::kNoTarget);
    EXPECT_FALSE(touchdowns->IsComplete());
    EXPECT_EQ(touchdowns->GetDescription(), "Score 250 touchdowns");

    KW::DictWriter writer;
    touchdowns->AddLogicData(writer);
    const Engine::Dictionary written = writer.GetHashtable();
    // The absent target is written out as -1, so whoever reads this data has to allow for a
    // negative target.
    EXPECT_EQ(written.Get("current_target").ToInt(), -1);
    EXPECT_FALSE(written.Get("is_progress_towards_target_complete").ToBool());
}

TEST_F(AchievementsTest, OnlyEnglishDescriptionsOfMoreThanOneTakeThePluralEnding) {
    // Both targets are above one, 25 and 2,000, but only the touchdown text receives the "s"; the
    // passing text has a {1} as well and gets nothing for it.
    Command("setPlayerStats", R"({"achievements": {"total_touchdowns_scored": 1, "total_distance_passed": 1}})");
    EXPECT_EQ(Get(total_touchdowns_scored)->GetDescription(), "Score 25 touchdowns");
    EXPECT_EQ(Get(total_distance_passed)->GetDescription(), "Pass for 2,000 yard");
    // The list can lower a level too: back at level 0 the target is 1, which takes the singular.
    Command("setPlayerStats", R"({"achievements": {"total_touchdowns_scored": 0}})");
    EXPECT_EQ(Get(total_touchdowns_scored)->GetDescription(), "Score 1 touchdown");

    // The texts stay the same and only the language changes, so the missing ending at 25 comes
    // from the language code and not from the wording.
    KW::Frontend::Localization::Set("fr", Texts(), false);
    Command("setPlayerStats", R"({"achievements": {"total_touchdowns_scored": 1}})");
    EXPECT_EQ(Get(total_touchdowns_scored)->GetDescription(), "Score 25 touchdown");
}

TEST_F(AchievementsTest, ARankIsReachedFromBelowAndTheOtherKindsReadOnlyWhatIsStored) {
    // The type given here supplies only the targets. The progress comes from
    // top_league_event_rank, whatever type the achievement was made with.
    const auto rank = Engine::Make<RankAchievement>(total_touchdowns_scored);  // Targets 1, 25 and 250.
    EXPECT_TRUE(rank->IsProgressReversed());
    // The stored rank counts from zero, so 4 is shown as place 5. Lower is better: place 5 misses
    // target 1, and 1 / 5 in whole numbers leaves the bar at 0.
    Command("setPlayerStats", R"({"top_league_event_rank": 4})");
    EXPECT_EQ(rank->GetProgress(), 5);
    EXPECT_FALSE(rank->IsComplete());
    EXPECT_EQ(rank->GetProgressAsString(), "Best rank: 5");
    EXPECT_FLOAT_EQ(rank->GetNormalisedProgress(), 0) << "the target over the place, in whole numbers";
    // Stored rank 0 is place 1, which meets target 1 and fills the bar, 1 / 1.
    Command("setPlayerStats", R"({"top_league_event_rank": 0})");
    EXPECT_TRUE(rank->IsComplete());
    EXPECT_FLOAT_EQ(rank->GetNormalisedProgress(), 1);

    Command("setPlayerStats", R"({"total_touchdowns_scored": 40})");
    // These are made after the statistic was set to 40 and still show 0 of 1, so none of the four
    // kinds picks up the statistic of the type it was made with.
    for (const Engine::Ref<SimpleTargetAchievement>& stored :
         {Engine::Ref<SimpleTargetAchievement>(Engine::Make<WinAchievement>(total_touchdowns_scored)),
          Engine::Ref<SimpleTargetAchievement>(Engine::Make<CardRarityAchievement>(total_touchdowns_scored)),
          Engine::Ref<SimpleTargetAchievement>(Engine::Make<CurrencyAchievement>(total_touchdowns_scored)),
          Engine::Ref<SimpleTargetAchievement>(Engine::Make<ScoreAchievement>(total_touchdowns_scored))}) {
        EXPECT_EQ(stored->GetProgressAsString(), "0/1");
        EXPECT_FALSE(stored->IsComplete());
    }
}

}  // namespace
}  // namespace Tests
