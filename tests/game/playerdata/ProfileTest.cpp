/*
 * Exercises the player's profile: lessons, chat locks, levels, avatars, names, clubs, gamer cards
 * and messages of the day. Tests feed the client commands, or script the server's documents and
 * replies through m_server, and then read the client's model. Where something has to be kept,
 * LogInAgain rebuilds the session so that only stored state can satisfy the checks.
 */
#include <stdexcept>

#include "framework/core/SyncedTime.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/profile/PlayerAvatars.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"
#include "game/playerdata/profile/PlayerPermissions.h"
#include "game/playerdata/profile/PlayerProfileCache.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/requests/LevelUpLogic.h"
#include "game/playerdata/requests/SetPlayerAffiliationLogic.h"
#include "game/playerdata/requests/SetPlayerNameLogic.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using testing::ElementsAre;

class Profile : public ModelTest {
protected:
    static double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

    // The clock moves before the push, so the push already goes out under the new time.
    void Wait(double seconds) {
        AdvanceServerClock(seconds);
        Step();
        Push("rewardPlayerXP");
    }

    // Complete's result is ignored because a refused name still brings a reply, whose status the
    // tests read. Only a missing reply throws, which fails the test before an empty optional is
    // read.
    Dictionary Rename(const std::string& name) {
        const auto logic = Make<SetPlayerNameLogic>(name, true);
        Complete(logic);
        const std::optional<Dictionary>& result = logic->GetResult();
        if (!result) throw std::runtime_error("The rename had no reply");
        return *result;
    }

    static std::vector<std::string> IdsOf(const PlayerMessageOfTheDayData::Messages& messages) {
        std::vector<std::string> ids;
        for (const auto& message : messages) ids.push_back(message->Id);
        return ids;
    }
};

TEST_F(Profile, ALessonIsDoneAtOnceAndReportedOnce) {
    using enum PlayerTutorial::eLesson;
    EXPECT_TRUE(PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete());
    // Replaces the finished tutorial by one in which 96 = 64 + 32 marks just two bits. That covers
    // RunBall but not all the compulsory lessons.
    Push("setPlayerTutorial", ServerDocument("tutorial", {{"tutorial_bits", List{96}}}));
    EXPECT_TRUE(PlayerData::GetTutorial()->IsLessonDone(RunBall));
    EXPECT_FALSE(PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete());

    // Passing false here neither sends a request nor outlasts the log-in. Passing true twice for
    // the same lesson sends a single request.
    PlayerData::GetTutorial()->SetTutorialDone(Crafting, false);
    for (int times = 0; times < 2; ++times) PlayerData::GetTutorial()->SetTutorialDone(Kicking, true);
    LogInAgain();
    EXPECT_EQ(RequestsTo("api/completeTutorialLesson").size(), 1);
    EXPECT_TRUE(PlayerData::GetTutorial()->IsLessonDone(Kicking));
    EXPECT_FALSE(PlayerData::GetTutorial()->IsLessonDone(Crafting));
}

TEST_F(Profile, AChatLockHoldsUntilItsTime) {
    constexpr auto chat = PlayerPermissions::eLocks::chat_messages;
    const auto permissions = PlayerData::GetPermissions();
    // The remaining time is answered in whole seconds, so 90.4 reads as 90. The fraction also
    // leaves a little room for the time that passes before the check.
    Command("onPermissionChanged", fmt::format(R"({{"lock_type": "chat_messages", "lock_ts": {}}})", Now() + 90.4));
    // Each bad payload has to throw and leave the lock as it was: an unusable lock type, a missing
    // time, and a list in place of an object. The checks after the loop prove that the lock still
    // stands.
    for (const char* bad : {R"({"lock_type": "NUM", "lock_ts": 0})", R"({"lock_type": "chat_messages"})", "[]"})
        EXPECT_ANY_THROW(Command("onPermissionChanged", bad)) << bad;
    EXPECT_FALSE(permissions->HasPermission(chat));
    EXPECT_EQ(permissions->GetBanTimeRemainingSecs(chat), 90);

    // The whole set is replaced, so an empty one lifts the lock and the remaining time becomes 0.
    Command("setPlayerPermissions", "{}");
    EXPECT_TRUE(permissions->HasPermission(chat));
    EXPECT_EQ(permissions->GetBanTimeRemainingSecs(chat), 0);
}

TEST_F(Profile, ThresholdsFollowTheLevelAndSurviveAnEmptyTable) {
    const auto road = PlayerData::GetXPRoadData();
    SetGameData("xp_reward_road", R"({"enabled": false})");
    SetGameData("leveling", R"({"xpThresholds": [10, 100, 300]})");
    // The last threshold is entry level - 1 and the next one is entry level, both held within the
    // table. Level 1 gives entries 0 and 1, so 10 and 100; level 0 gives the first entry twice,
    // and level 9 gives the last one twice.
    for (const auto [level, last, next] : {std::array{0, 10, 10}, {1, 10, 100}, {9, 300, 300}}) {
        Command("setPlayerLevel", fmt::format(R"({{"level": {}}})", level));
        EXPECT_EQ(road->GetLastRewardThreshold(), last);
        EXPECT_EQ(road->GetNextRewardThreshold(), next);
    }
    // The level is still 9 here, so this also shows that an empty table gives 0 and is not
    // indexed.
    SetGameData("leveling", R"({"xpThresholds": []})");
    EXPECT_EQ(road->GetNextRewardThreshold(), 0);
}

TEST_F(Profile, TheXPRoadGivesItsOwnThresholdsAndWhatWaits) {
    const auto road = PlayerData::GetXPRoadData();
    SetGameData("xp_reward_road", R"({"road": [{"xp": 100}, {"xp": 250}, {"xp": 500}]})");
    // Game data cannot switch the road on; the thresholds that it would give are the road's own.
    XPRewardRoadParams::Instance()->m_enabled = true;
    // Here the number of collected rewards takes the part that the level plays in the levelling
    // table. After 2, the last threshold is entry 1 (250) and the next is entry 2 (500); after 5,
    // both stay at the final 500. The xp of 120 has no influence.
    for (const auto [collected, last, next] : {std::array{0, 100, 100}, {2, 250, 500}, {5, 500, 500}}) {
        Command("setPlayerXPRoadData",
                fmt::format(R"({{"xp": 120, "rewards_collected": {}, "rewards_to_collect": 1}})", collected));
        EXPECT_EQ(road->GetLastRewardThreshold(), last) << collected;
        EXPECT_EQ(road->GetNextRewardThreshold(), next) << collected;
    }
    EXPECT_EQ(road->XP(), 120);
    EXPECT_EQ(road->RewardsToCollect, 1);
    // An update that does not say so has nothing waiting.
    Command("setPlayerXPRoadData", R"({"xp": 10})");
    EXPECT_EQ(road->RewardsToCollect, 0);
}

TEST_F(Profile, CollectingFromTheXPRoadAnnouncesTheNextLevelOnlyWhenOneIsReached) {
    const Dictionary collected{{"status", "SUCCESS"}, {"level", 4}, {"rewards", Dictionary{{"id", "node"}}}};
    const Dictionary refused{{"status", "NOTHING_TO_COLLECT"}};
    // What counts is whether the reply carries a level, not its status: level 4 announces 5, and
    // level 0 without a status still announces 1. A reply without a level announces nothing, so
    // reached keeps its 0.
    for (const auto& [reply, announced, rewards] :
         {std::tuple{collected, 5, "node"}, {refused, 0, ""}, {Dictionary{{"level", 0}}, 1, ""}}) {
        int reached = 0;
        ClientLink::Get().playerLevelReached.Add(&m_owner, [&](int level) { reached = level; });
        m_server.Control("handler", {{"id", "levelUpXPRoad"}, {"reply", reply}});
        const auto logic = Make<LevelUpXPRoadLogic>(100, 0, 1, 1);
        Complete(logic);
        EXPECT_EQ(reached, announced) << rewards << announced;
        EXPECT_EQ(logic->Rewards.m_id, rewards) << announced;
        // The listener holds a reference to this round's local variable, so it has to go before
        // the round ends. Leaving it would also let a later announcement call it.
        ClientLink::Get().playerLevelReached.Remove(&m_owner);
    }
}

TEST_F(Profile, ALevelUpAnnouncesTheNextLevelOnlyWhenTheServerGrantsIt) {
    for (const auto [status, announced] : {std::pair{"SUCCESS", 4}, {"NOT_ENOUGH_XP", 0}}) {
        int reached = 0;
        ClientLink::Get().playerLevelReached.Add(&m_owner, [&](int level) { reached = level; });
        m_server.Control("handler", {{"id", "levelUpPlayer"}, {"reply", Dictionary{{"status", status}}}});
        const int before = PlayerData::Instance()->Level();
        // If the current level were 3, an announced 4 could come from that level as well as from
        // the 3 passed to the logic. This rules the first out.
        ASSERT_NE(before, 3);
        Complete(Make<LevelUpPlayerLogic>(3, 1));
        EXPECT_EQ(reached, announced) << status;
        // Only the server's "setPlayerLevel" moves the level, and neither answer here brings one.
        EXPECT_EQ(PlayerData::Instance()->Level(), before) << status;
        ClientLink::Get().playerLevelReached.Remove(&m_owner);
    }
}

TEST_F(Profile, AvatarBitsRunOnFromPackToPack) {
    SetGameData("avatars", R"({"packs": [{"prefix": "ball", "count": 1}],
        "unlockable_avatars": [{"prefix": "gold", "count": 3}, {"prefix": "retro", "count": 2}]})");
    // Bits are read from the highest of the byte down: 169 is 10101001, which marks slots 0, 2, 4
    // and 7. The slots run gold_1 to gold_3 and then retro_1 and retro_2, so 0, 2 and 4 are
    // gold_1, gold_3 and retro_2. Slot 7 lies past the last avatar and is ignored, and ball_1
    // needs no bit.
    Command("setUnlockedAvatars", R"({"unlocked_avatars": [169]})");
    EXPECT_THAT(PlayerData::GetPlayerAvatars()->GetAllAvailableAvatarNames(),
                ElementsAre("ball_1", "gold_1", "gold_3", "retro_2"));
}

TEST_F(Profile, TheServerJudgesNames) {
    // The stored names are in lower case, yet "Taken" collides with "taken". As "taken1" is in use
    // too, the suggestions start at 2.
    m_server.Control("document", {{"name", "names"}, {"set", Dictionary{{"taken", "other"}, {"taken1", "another"}}}});
    EXPECT_EQ(Rename("<b>Dana").At("status"), "NOT_PERMITTED");
    EXPECT_EQ(Rename("Taken").At("alternatives"), Value(List{"Taken2", "Taken3", "Taken4"}));
    EXPECT_EQ(Rename("Dana").At("status"), "SUCCESS");
    LogInAgain();
    EXPECT_EQ(Player()->PlayerName(), "Dana");
}

TEST_F(Profile, AChosenClubIsTakenAtOnceAndKept) {
    // Submit does not wait for the reply, so the next check proves that the client applies the
    // choice at once; the log-in then proves that the server stored it.
    Make<SetPlayerAffiliationLogic>(BrimStructure::eTeam::anvils, true)->Submit();
    EXPECT_EQ(PlayerData::GetTeamData()->PlayerTeam, BrimStructure::eTeam::anvils);
    LogInAgain();
    EXPECT_EQ(PlayerData::GetTeamData()->PlayerTeam, BrimStructure::eTeam::anvils);
}

TEST_F(Profile, OnlyTheFirewallsPageCountsAsARefusedName) {
    const std::string page = "<p>This website is using a security service to protect itself from online attacks.</p>";
    // A 403 with this page becomes an ordinary refused name with a reply. The same status with
    // another body is a failed transaction, as the second half shows.
    m_server.Control("fail", {{"match", "setPlayerName"}, {"status", 403}, {"body", page}});
    EXPECT_EQ(Rename("Dana").At("status"), "NOT_PERMITTED");

    m_server.Control("fail", {{"match", "setPlayerName"}, {"status", 403}, {"body", "No"}});
    EXPECT_FALSE(Complete(Make<SetPlayerNameLogic>("Dana", true)));
    EXPECT_EQ(TakeFailedTransactions().size(), 1);
    TakeErrors("setPlayerName");
}

TEST_F(Profile, AGamerCardIsKeptForAMinute) {
    const auto cache = PlayerData::GetPlayerProfileCache();
    Rename("Dana");
    cache->FetchPlayer(Player()->PlayerId());
    Settle();
    Ref<PlayerProfileCache::PlayerProfileData> card;
    ASSERT_TRUE(cache->TryGetInDatePlayer(Player()->PlayerId(), card));
    EXPECT_EQ(card->Name, "Dana");

    // The power given equals the card's own, so the card must stay in the cache.
    cache->ExpirePlayerIfPowerMismatch(Player()->PlayerId(), card->GetTeamPower());
    Wait(61);
    // The order of these checks matters. An expired card stays in the cache until
    // TryGetInDatePlayer is asked for it; that call refuses it and removes it, so HasPlayer
    // changes from true to false.
    EXPECT_TRUE(cache->HasPlayer(Player()->PlayerId()));
    EXPECT_FALSE(cache->TryGetInDatePlayer(Player()->PlayerId(), card));
    EXPECT_FALSE(cache->HasPlayer(Player()->PlayerId()));
}

TEST_F(Profile, AGamerCardsPowerMayBeLargeOrMissing) {
    const PlayerProfileCache::PlayerProfileData card({{"team_power", 40'000}});
    // The method returns true when the power lies outside the range. Around 40,000 a difference of
    // 30 is still inside, while 31 is outside in either direction.
    for (const auto [power, isTooFar] : {std::pair{40'030, false}, {40'031, true}, {39'969, true}})
        EXPECT_EQ(card.isPowerInAcceptableRange(power), isTooFar) << power;
    EXPECT_EQ(PlayerProfileCache::PlayerProfileData(Dictionary()).GetTeamPower(), 0);
}

TEST_F(Profile, MessagesStayAwayForTheirDebounceAcrossLogIns) {
    const std::string messages = R"({"messages": [{"id": "sale_b", "priority": 2, "debounce": 1},
        {"id": "news", "priority": 1, "debounce": 4}, {"id": "sale_over", "priority": 3, "finish_ts": 1},
        {"id": "sale_art", "priority": 4, "required_textures": ["missing"]}]})";
    Command("setMessagesOfTheDay", messages);
    auto motd = PlayerData::GetPlayerMessageOfTheDayData();
    // Lower priority numbers come first. "sale_over" is left out because its finish time has
    // passed, and "sale_art" because its texture is missing.
    EXPECT_THAT(IdsOf(motd->GetNextMessages()), ElementsAre("news", "sale_b"));
    motd->SetSeen(*motd->GetNextMessages().at(0));
    // A seen message moves behind those still due and is not dropped while another one is due.
    // Once none is due, the list is empty.
    EXPECT_THAT(IdsOf(motd->GetNextMessages()), ElementsAre("sale_b", "news"));
    motd->SetSeen(*motd->GetNextMessages().at(0));

    LogInAgain();
    Command("setMessagesOfTheDay", messages);
    motd = PlayerData::GetPlayerMessageOfTheDayData();
    EXPECT_TRUE(motd->GetNextMessages().empty());
    // A debounce of 1 has run out after 3700 seconds but one of 4 has not. "sale_b" is therefore
    // due and leads, with "news" behind it in spite of its better priority.
    Wait(3700);
    EXPECT_THAT(IdsOf(motd->GetNextMessages()), ElementsAre("sale_b", "news"));

    Command("clearMessagesOfTheDay", R"({"prefix": "sale_"})");
    // "news" is the only one left and is still within its debounce, so nothing is offered. Adding
    // it again without a debounce makes it due at once.
    EXPECT_TRUE(motd->GetNextMessages().empty());
    Command("addMessageOfTheDay", R"({"id": "news"})");
    EXPECT_THAT(IdsOf(motd->GetNextMessages()), ElementsAre("news"));
}

TEST(MessageTextures, OnlyPlainNamesAreTaken) {
    // Every refused name here is empty or contains a dot, a slash or a backslash. An accepted name
    // therefore cannot lead to another folder or choose its own file extension.
    for (const auto [name, plain] : {std::pair{"motd_sale-2", true},
                                     {"", false},
                                     {"..", false},
                                     {"../../secrets", false},
                                     {"/etc/passwd", false},
                                     {"Textures/Logo", false},
                                     {"C:\\logo", false},
                                     {"logo.png", false}})
        EXPECT_EQ(Brim::IsPlainTextureName(name), plain) << name;
}

TEST_F(Profile, SeenTimesAreForgottenAfterAWeek) {
    const std::string messages = R"({"messages": [{"id": "old", "priority": 1, "debounce": 400},
        {"id": "recent", "priority": 2, "debounce": 400}]})";
    Command("setMessagesOfTheDay", messages);
    auto motd = PlayerData::GetPlayerMessageOfTheDayData();
    // Goes through all messages, not just the next ones, so a message can be marked as seen by its
    // id wherever it stands in the order.
    const auto see = [&](const std::string& id) {
        for (const auto& message : motd->GetAllMessages())
            if (message->Id == id) motd->SetSeen(*message);
    };
    see("old");
    Wait(2 * 86'400);
    see("recent");
    // "old" was now seen 7 days and 60 seconds ago, and "recent" 5 days and 60 seconds ago. The
    // debounce of 400 outlasts both, so nothing is due until the log-in drops the time that is
    // over a week old.
    Wait(5 * 86'400 + 60);
    EXPECT_TRUE(motd->GetNextMessages().empty());

    LogInAgain();
    Command("setMessagesOfTheDay", messages);
    motd = PlayerData::GetPlayerMessageOfTheDayData();
    // "old" is due again, which is enough to fill the list; "recent" follows it.
    EXPECT_THAT(IdsOf(motd->GetNextMessages()), ElementsAre("old", "recent"));
}

}  // namespace
}  // namespace Tests
