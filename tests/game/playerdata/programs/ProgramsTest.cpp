/*
 * Exercises the seasonal program, its reward passes, tasks, achievements, information pages and
 * the reward calendar. Tests set state with Command or Push, which deliver server messages to the
 * client, or with ServerDocument, which changes what the server itself holds and shows only after
 * signing in again. Much of the state is derived from the clock, so tests either move time with
 * StepSeconds or place timestamps around Now. Messages update only the fields they name, and
 * several tests build on fields set by an earlier message.
 */
#include "engine/core/Json.h"
#include "framework/core/SyncedTime.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/passes/RewardRoadPass.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/ProgramInfo.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/CollectRequests.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using eState = PlayerSeasonalProgramData::eState;

class ProgramsTest : public ModelTest {
protected:
    // Looks the object up on every call, so a test that signs in again does not keep a handle from
    // before.
    static Engine::Handle<PlayerSeasonalProgramData> Season() { return PlayerData::GetSeasonalProgramData(); }
    static Engine::Handle<AccountStats> Stats() { return PlayerData::GetAccountStats(); }
    static double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }
};

TEST_F(ProgramsTest, ASeasonRunsWhateverTheDate) {
    EXPECT_EQ(Season()->State(), eState::Active);
    ServerDocument("season", {{"points", 500}});
    // The points were changed on the server's side only, and the client learns of them at sign-in.
    LogInAgain();
    EXPECT_EQ(Season()->GetUncollectedRewardCount(), 2);

    // 400 days outlast the season, so the next sign-in must bring a running one that has its own
    // definition and starts from no points.
    AdvanceServerClock(400 * 24 * 3600);
    LogInAgain();
    EXPECT_GT(Season()->FinishTs(), Now());
    EXPECT_EQ(Season()->Points(), 0);
    EXPECT_TRUE(Season()->GetDefinition());
}

TEST_F(ProgramsTest, TheStateFollowsTheClock) {
    // The season opens in one second and closes in three. Steps of two seconds land inside it and
    // then past its end, and no further message is sent, so the state has to come from the clock.
    Push("setSeasonalProgram", {{"start_ts", Now() + 1}, {"finish_ts", Now() + 3}, {"points", 500}});
    EXPECT_EQ(Season()->State(), eState::Pending);
    // The points would already earn rewards, but a season that has not started offers none. One
    // that has finished still does.
    EXPECT_FALSE(Season()->HasUncollectedReward());
    StepSeconds(2);
    EXPECT_EQ(Season()->State(), eState::Active);
    StepSeconds(2);
    EXPECT_EQ(Season()->State(), eState::Finished);
    EXPECT_TRUE(Season()->HasUncollectedReward());
}

TEST_F(ProgramsTest, ThePassMarksTheHighestRunOfCollectableTiers) {
    // Tiers are stored as bits from the highest down, so 64 marks tier 1 as collected. That splits
    // the collectable tiers and leaves 2 and 3 as the highest run.
    Command("setSeasonalProgram", R"({"points": 840, "collected_reward_tiers": [64]})");
    const auto pass = Season()->GetSeasonRewardData(Season()->GetDefinition());
    for (const auto& tier : pass->Rewards()) {
        // Only the top tier of the run shows the collect button, while every tier in the run is
        // marked as part of a multiple collection.
        EXPECT_EQ(tier->m_showCollect, tier->Index() == 3);
        EXPECT_EQ(tier->m_multipleRewardsToCollect, tier->Index() == 2 || tier->Index() == 3);
    }
    EXPECT_FLOAT_EQ(pass->Rewards()[3]->m_progress, 0.7f);
    EXPECT_EQ(pass->GetOffscreenTierIndex(), 2);
    EXPECT_EQ(pass->GetLastMilestoneIndex(), 11);
    EXPECT_EQ(Season()->GetNextRewardTier()->Index, 2);

    Command("setSeasonalProgram", R"({"premium_battle_pass": true, "points": 2700})");
    EXPECT_EQ(Season()->GetUncollectedRewardCount(), 11 + 12 + 1);
    // The points stay as they were, but a program without a known definition has no tiers to
    // collect.
    Command("setSeasonalProgram", R"({"program_id": "unheard_of"})");
    EXPECT_FALSE(Season()->HasUncollectedReward());
}

TEST_F(ProgramsTest, APremiumRoadLongerThanTheFreeOneIsCollectedAndAdvertisedOnlyByAPremiumPlayer) {
    // The free road has two tiers and the premium road three, and their milestones sit on
    // different tiers: index 1 on the free road, index 0 on the premium one.
    SetGameData("seasonal_programs", R"({"programs": {"short": {"id": "short", "is_premium_enabled": true,
        "reward_road": [{"points": 0, "reward": {"items": [{"type": "resource", "resource_type": "cash", "num": 1}]}},
            {"points": 100, "is_milestone_reward": true,
             "reward": {"items": [{"type": "resource", "resource_type": "cash", "num": 2}]}}],
        "premium_reward_road": [{"points": 0, "is_milestone_reward": true,
             "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 1}]}},
            {"points": 100, "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 2}]}},
            {"points": 200, "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 3}]}}]}}})");
    using enum PassReward::eState;
    // Asks for the pass anew each time, so it reflects the messages sent before the call.
    const auto pass = [] { return Season()->GetSeasonRewardData(Season()->GetDefinition()); };

    Command("setSeasonalProgram", R"({"program_id": "short", "points": 150})");
    const RewardRoadPass::Tiers tiers = pass()->Rewards();
    // The pass is as long as the longer road, even for a player without premium.
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_EQ(tiers[2]->PremiumReward()->m_state, Active);
    EXPECT_EQ(tiers[2]->GetState(), Inactive) << "a tier of the premium road alone";
    EXPECT_EQ(pass()->GetActiveTierIndex(), 2) << "none is active, so the last";
    EXPECT_EQ(pass()->GetOffscreenTierIndex(), 0);
    EXPECT_TRUE(tiers[1]->m_showCollect);
    EXPECT_TRUE(tiers[0]->m_multipleRewardsToCollect);
    EXPECT_EQ(tiers[0]->GetMilestoneReward(), nullptr) << "the premium milestone is not for him";
    EXPECT_EQ(pass()->GetLastMilestoneIndex(), 1);
    // 150 points lie halfway between 100 and 200, yet the last tier shows no progress, because
    // only the premium road has it.
    EXPECT_THAT(std::vector({tiers[0]->m_progress, tiers[1]->m_progress, tiers[2]->m_progress}),
                testing::ElementsAre(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(tiers[0]->m_progressText, KW::Frontend::Localization::Get("TEXT_Max")) << "a reward is waiting";

    Command("setSeasonalProgram", R"({"premium_battle_pass": true})");
    const Engine::Ref<PassTier> first = pass()->Rewards()[0];
    // Compares addresses: the milestone is the premium reward itself and not a copy.
    EXPECT_EQ(first->GetMilestoneReward(), &first->PremiumReward()->GetReward());

    // The first tier is the highest bit of the first byte: the free road's first two, the premium's first and third.
    Command("setSeasonalProgram", R"({"points": 250, "collected_reward_tiers": [192],
        "collected_premium_reward_tiers": [160]})");
    // 192 is 128 + 64, free tiers 0 and 1; 160 is 128 + 32, premium tiers 0 and 2. At 250 points
    // all tiers are reached, so the premium reward of tier 1 is the one left to collect.
    const RewardRoadPass::Tiers premium = pass()->Rewards();
    EXPECT_EQ(premium[0]->GetState(), Collected);
    EXPECT_EQ(premium[2]->GetState(), Collected) << "its premium reward is collected";
    EXPECT_TRUE(premium[1]->IsCollectable()) << "by its premium reward";
    EXPECT_FALSE(premium[0]->IsCollectable());
}

TEST_F(ProgramsTest, TheNewPlayersPassShowsUntilItsLastTierIsCollected) {
    const auto data = PlayerData::GetFtueTaskData();
    Command("setFtueTaskData", R"({"points": 15, "collected_reward_tiers": [128]})");
    EXPECT_TRUE(data->ShowFtuePass());
    EXPECT_FLOAT_EQ(data->GetRewardRoadPass()->Rewards()[0]->m_progressToNextReward, 0.5f);
    // 8 is the fifth bit from the top, so only tier 4 is marked. Collecting the last tier hides
    // the pass whether or not the earlier ones are marked.
    Command("setFtueTaskData", R"({"collected_reward_tiers": [8]})");
    EXPECT_FALSE(data->ShowFtuePass());
}

TEST_F(ProgramsTest, SeenTasksStaySeenAndAnExpiredListIsRefreshed) {
    EXPECT_TRUE(Season()->HasNewTasks());
    Stats()->m_programTasks->RecordTasksSeen();
    // Signing in again shows that the seen mark was stored and not just held in memory.
    LogInAgain();
    EXPECT_FALSE(Season()->HasNewTasks());

    // The list arrives empty and expires in two seconds. Stepping three makes the client ask for a
    // new one, and Settle lets it arrive before the first task is read.
    Push("setPlayerStats", {{"program_tasks", Engine::Dictionary{{"expire_ts", Now() + 2}}}});
    EXPECT_TRUE(Stats()->m_programTasks->Tasks().empty());
    StepSeconds(3);
    Settle();
    const auto task = Stats()->m_programTasks->Tasks().at(0);
    Push("updateProgramTask", {{"id", task->Id()}, {"progress", 99}});
    EXPECT_TRUE(Season()->HasUncollectedTask());
}

TEST_F(ProgramsTest, InformationPagesAreNewUntilSeenAndRewordingCountsFromTheNextSignIn) {
    using namespace ProgramInfo;
    // Replaces the English texts. Program "q" has no pages of its own, only an announcement whose
    // second body is empty, so that one must not count as a page.
    const auto texts = [](const char* secondPage) {
        KW::Frontend::Localization::Set("en",
                                        Engine::Dictionary{{"TEXT_AboutTab_p_hub", "About"},
                                                           {"TEXT_AboutPage_p_hub_1", "Kick-off"},
                                                           {"TEXT_AboutPage_p_hub_2", secondPage},
                                                           {"TEXT_ProgramName_q_AnnounceBody_1", "Announced"},
                                                           {"TEXT_ProgramName_q_AnnounceBody_2", ""}},
                                        true);
    };
    texts("Overtime");
    ASSERT_EQ(GetAboutInfoData("p", "hub").Count(), 2);
    EXPECT_EQ(GetAboutInfoData("q", "hub").Count(), 1) << "the announcement stands in for missing pages";
    EXPECT_FALSE(IsFeatureInfoNew("p", "hub")) << "a program without a feature tab has nothing new";

    EXPECT_TRUE(IsAboutInfoNew("p", "hub"));
    RecordAboutInfoSeen("p", "hub");
    EXPECT_FALSE(IsAboutInfoNew("p", "hub"));
    EXPECT_TRUE(IsAboutInfoEnabled("p", "hub") && !IsAboutInfoEnabled("p", "activity"));

    texts("Sudden death");
    // The new wording is already loaded, but what counts as seen stays fixed until the player
    // signs in again.
    EXPECT_FALSE(IsAboutInfoNew("p", "hub"));
    LogInAgain();
    EXPECT_TRUE(IsAboutInfoNew("p", "hub"));
}

TEST_F(ProgramsTest, CollectingAnAchievementPaysAndClimbsAtOnce) {
    constexpr auto kType = eAchievementType::total_distance_ran;
    Command("setPlayerStats", R"({"total_distance_ran": 1234.9})");
    const auto achievement = Stats()->GetAchievement(kType);
    EXPECT_EQ(achievement->GetQueueOfCompleted(), 2);

    const int gems = PlayerData::GetResources()->GetResource(eResourceType::gems);
    // The distance was pushed to the client alone. Without this handler the server would refuse
    // the collection, as the next test shows.
    m_server.Control("handler", {{"id", "collectAchievement"}});
    Complete(Engine::Make<CollectAchievementLogic>(kType));
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::gems), gems + 10);
    // The fraction of 1234.9 is cut off, and the target shown is the one after the level just
    // collected.
    EXPECT_EQ(achievement->GetProgressAsString(), "1234/1000");
    EXPECT_EQ(RequestsTo("api/collectAchievement").at(0).fields.At("last_collected_achievement"), "N/A");

    Command("setPlayerStats", R"({"achievements": {"total_distance_ran": 3}})");
    EXPECT_FALSE(Stats()->HasAchievementToCollect());
}

TEST_F(ProgramsTest, ACollectionThatTheServerRefusesTakesBackWhatItPaidAtOnce) {
    constexpr auto kType = eAchievementType::total_distance_ran;
    // The client has counted a run that the server never heard of.
    Command("setPlayerStats", R"({"total_distance_ran": 1234.9})");
    const auto achievement = Stats()->GetAchievement(kType);
    const int level = achievement->Level();
    const int gems = PlayerData::GetResources()->GetResource(eResourceType::gems);

    // No handler is set here, so the server judges by its own records and refuses. The gems and
    // the level raised in advance must both return to their earlier values.
    Complete(Engine::Make<CollectAchievementLogic>(kType));
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::gems), gems);
    EXPECT_EQ(achievement->Level(), level);
}

TEST_F(ProgramsTest, OnlySomeCalendarsLapseAndAMissingOneOffersNothing) {
    const auto calendar = PlayerData::GetRewardCalender();
    EXPECT_TRUE(calendar->IsARewardAvailable());
    // The last collection lies far in the past, yet the calendar at index 0 does not lapse. Index
    // 1, with the same timestamps, does.
    Command("setRewardCalender", R"({"last_collected_reward": 0, "last_collected_reward_ts": 1})");
    EXPECT_FALSE(calendar->ShouldReset());
    Command("setRewardCalender", R"({"calender_index": 1})");
    EXPECT_EQ(calendar->GetResetState(), RewardCalender::eResetState::RewardExpired);
    // An index of -1 means no calendar, which has nothing to collect and nothing to reset.
    Command("setRewardCalender", R"({"calender_index": -1})");
    EXPECT_FALSE(calendar->IsARewardAvailable());
    EXPECT_FALSE(calendar->ShouldReset());
}

TEST_F(ProgramsTest, ACalendarOpensAfterItsBufferAndLapsesAfterItsPeriod) {
    const auto calendar = PlayerData::GetRewardCalender();
    using enum RewardCalender::eResetState;
    // Read once, so every timestamp below is measured from the same moment. The margins of five
    // seconds keep the time the test takes from deciding a result.
    const double now = Now();
    // The buffer is 20 hours and the period 24, so a reward opens 72,000 seconds after the last
    // one and lapses at 72,000 + 86,400 = 158,400. An end of 0 means the calendar has no end.
    const auto collected = [&](int index, int day, double secondsAgo, double end = 0) {
        const Engine::Dictionary state{{"calender_index", index},
                                       {"last_collected_reward", day},
                                       {"last_collected_reward_ts", now - secondsAgo},
                                       {"calender_end_ts", end},
                                       {"collection_buffer_time", 72'000},
                                       {"collection_period", 86'400}};
        Command("setRewardCalender", Engine::Json::Write(state));
    };

    collected(1, 0, 72'000 - 5);
    EXPECT_FALSE(calendar->CanCollect());
    // The end is counted from the last collection, now - 72,000 + 5, and not from the present.
    EXPECT_DOUBLE_EQ(calendar->GetEndOfCollectionTS(), now - 72'000 + 5 + 158'400);
    collected(1, 0, 72'000 + 5);
    EXPECT_TRUE(calendar->IsARewardAvailable());
    EXPECT_EQ(calendar->GetResetState(), Active);

    collected(1, 0, 158'400 + 5);
    EXPECT_EQ(calendar->GetResetState(), RewardExpired);
    collected(0, 0, 158'400 + 5);
    EXPECT_EQ(calendar->GetResetState(), Active);
    // The calendar ended a second ago. The reward's own window is still open, so CanCollect holds
    // while the reset state reports the calendar as expired.
    collected(0, 0, 72'000 + 5, now - 1);
    EXPECT_TRUE(calendar->CanCollect());
    EXPECT_EQ(calendar->GetResetState(), CalenderExpired);

    // The buffer has long passed, but nothing follows the day at index 6, so no reward is on
    // offer.
    collected(0, 6, 30 * 86'400);
    EXPECT_FALSE(calendar->IsARewardAvailable());
}

TEST(ProgramColours, ParseOrAreNone) {
    using Program = SeasonalProgramsParams::ProgramDefinition;
    // The fourth pair is the alpha: 80 in hexadecimal is 128 out of 255. Without it, as in the
    // next line, the colour is opaque.
    EXPECT_EQ(Program::HexToColor("#FF000080"), (Engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(Program::HexToColor("0x00FF00"), (Engine::Color{0, 1, 0, 1}));
    // Covers no digits, the three-digit short form and letters outside hexadecimal. Each gives no
    // colour at all and not black.
    for (const char* bad : {"", "#FFF", "#GGGGGG"}) EXPECT_FALSE(Program::HexToColor(bad)) << bad;
}

}  // namespace
}  // namespace Tests
