/*
 * Checks how the server changes a player's resources, experience and level, and how it refuses a
 * change. The first group of tests works within one open request, so each step sees what the
 * earlier ones did. The second sends each step as a request of its own and commits it, so the next
 * has to find the result through the backend. Level thresholds are set on the shared
 * LevelingParams, the road's switch in the backend's game data.
 */
#include "localserver/features/Wallet.h"

#include "game/config/cards/LevelingParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Rewards.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

using enum eResourceType;
using testing::HasSubstr;
using eType = RewardItem::eType;

/// A new account, in the middle of a request.
class ServerWallet : public Tests::GameDataTest {
protected:
    ServerWallet() { m_request.Run(CreateAccount); }

    /// The road on for everyone, as a developer turns it on.
    static void SwitchOnTheRoad(Backend& backend) {
        const Engine::Dictionary road = backend.gameData.Entry("xp_reward_road").Copy();
        road.Set("enabled", true);
        backend.gameData.Override("xp_reward_road", road);
    }

    // The order matters: the backend works in the folder and the request on the backend, and
    // members are destroyed in reverse.
    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    Request m_request{m_backend, "deal", {}};
};

TEST_F(ServerWallet, SpendsOnlyWhatIsThere) {
    Wallet wallet(m_request);
    const int balance = wallet.Balance(gems);
    // The same resource appears twice: each entry is affordable alone, but together they ask for
    // one gem more than there is, so CanAfford has to add them up.
    const ResourceCollection twice{{{gems, balance}, {gems, 1}}};
    EXPECT_FALSE(wallet.CanAfford(twice));
    EXPECT_THROW(wallet.Spend(gems, balance + 1), Declined);
    EXPECT_THROW(wallet.Spend(gems, -1), Rejected);
    wallet.Spend(gems, balance - 7, "hat");
    // The answer carries this JSON inside a JSON string, hence the backslashes before the quotes.
    EXPECT_THAT(m_request.Answer(), HasSubstr(R"({\"gems\":7,\"update\":true})"));
}

TEST_F(ServerWallet, GrantsABundleAndLevelsThePlayerUp) {
    LevelingParams::Instance()->m_xpThresholds = {10, 40, 60};
    // INT_MAX on top of a positive balance would overflow an int; the total is expected to stop at
    // 2,000,000,000. The 40 experience meets the thresholds 10 and 40 but not 60, which makes
    // level 2. The invalid item is left out, so three of the four are granted.
    const RewardsDefinition bundle{.m_items = {{.m_type = eType::resource, .m_resourceType = cash, .m_num = INT_MAX},
                                               {.m_type = eType::xp, .m_num = 40},
                                               {.m_type = eType::avatar, .m_id = "gold_2"},
                                               {.m_type = eType::invalid}}};
    EXPECT_EQ(Grant(m_request, bundle).m_items.size(), 3);
    EXPECT_EQ(Wallet(m_request).Balance(cash), 2'000'000'000);
    EXPECT_EQ(PlayerLevel(m_request.Player()), 2);
    EXPECT_THAT(m_request.Answer(), HasSubstr(R"({\"unlocked_avatars\":[64]})"));
}

TEST_F(ServerWallet, WithTheRoadOffALevelUpTakesTheNextThresholdsExperience) {
    LevelingParams::Instance()->m_xpThresholds = {10, 40, 60};
    Wallet(m_request).Add(xp, 30);
    ASSERT_EQ(PlayerLevel(m_request.Player()), 1);
    // Turns a refusal into its text so that outcomes compare as strings; an exception of another
    // type still fails the test.
    const auto levelUp = [&]() -> std::string {
        try {
            m_request.Run(FeatureRegistry::Instance().endpoints.at("levelUpPlayer").handler);
        } catch (const Declined& declined) {
            return declined.what();
        }
        return "SUCCESS";
    };
    // 30 experience is past 10 but short of 40.
    EXPECT_EQ(levelUp(), "NOT_ENOUGH_XP");
    // Game data that asks less from now on leaves the level behind the experience, until the player asks.
    LevelingParams::Instance()->m_xpThresholds = {10, 20, 60};
    EXPECT_EQ(levelUp(), "SUCCESS");
    EXPECT_EQ(PlayerLevel(m_request.Player()), 2);
    EXPECT_EQ(levelUp(), "NOT_ENOUGH_XP");
    LevelingParams::Instance()->m_xpThresholds = {10, 20};
    // Two thresholds allow two levels, and the player already has both.
    EXPECT_EQ(levelUp(), "MAX_LEVEL");
    EXPECT_EQ(PlayerLevel(m_request.Player()), 2);
}

TEST_F(ServerWallet, ExperienceFillsTheXPRoadWhileItIsOn) {
    Wallet(m_request).Add(xp, 10);
    EXPECT_FALSE(m_request.Player().Document("xp_road").Has("xp")) << "the shipped road is off";
    SwitchOnTheRoad(m_backend);
    Wallet(m_request).Add(xp, 30);
    EXPECT_EQ(PlayerLevel(m_request.Player()), 0);
    // Only the 30 gained since the switch count, not the 10 from before. They fill the first node,
    // which takes 25, and leave 5 towards the 40 of the second, so one reward waits.
    EXPECT_EQ(m_request.Player().Document("xp_road").Get("xp").ToInt(), 30);
    EXPECT_THAT(m_request.Answer(), HasSubstr(R"(\"rewards_to_collect\":1)"));
}

/// A road that a developer has turned on: its first nodes take 25, then 40 experience.
class ServerXPRoad : public Tests::GameDataTest {
protected:
    ServerXPRoad() {
        const Engine::Dictionary road = m_backend.gameData.Entry("xp_reward_road").Copy();
        road.Set("enabled", true);
        m_backend.gameData.Override("xp_reward_road", road);
        Request setup(m_backend, "login", {});
        setup.Run([this](Request& request) { m_playerId = CreateAccount(request).At("player_id").AsText(); });
        // Each Ask opens a new request and knows the player only by id, so the account has to be
        // stored first.
        setup.Commit();
    }

    // Runs one request from start to commit and returns a copy of its reply with the cash balance
    // added. The id "xp" is a shortcut that adds 70 experience directly, without going through an
    // endpoint.
    Dictionary Ask(const std::string& id, const Dictionary& fields, Dictionary* road = nullptr) {
        Request request(m_backend, id, fields);
        request.SetPlayer(m_playerId);
        request.Run(id == "xp" ? [](Request& r) { Wallet(r).Add(xp, 70); }
                               : FeatureRegistry::Instance().endpoints.at(id).handler);
        if (road) *road = request.Player().Document("xp_road").Copy();
        const int cash = Wallet(request).Balance(eResourceType::cash);
        request.Commit();
        Dictionary reply = request.Reply().Copy();
        reply.Set("cash", cash);
        return reply;
    }

    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    std::string m_playerId;
};

TEST_F(ServerXPRoad, CollectsTheNodesThatTheExperienceReachesOnceAndRaisesTheLevel) {
    const int cash = Ask("xp", {}).At("cash").ToInt();
    const Dictionary collect{{"amount", 25}, {"reward_index", 0}, {"rewards_to_collect", 2}};
    Dictionary road;
    const Dictionary reply = Ask("levelUpXPRoad", collect, &road);
    EXPECT_EQ(reply.At("rewards").AsDictionary().At("items").AsList().Count(), 2);
    EXPECT_EQ(reply.At("level").ToInt(), 1);
    EXPECT_EQ(reply.At("cash").ToInt(), cash + 300);
    // 70 experience less 25 and 40 for the two nodes leaves 5.
    EXPECT_EQ(road.At("xp").ToInt(), 5);
    EXPECT_EQ(road.At("rewards_collected").ToInt(), 2);

    // The same collection again, as a client that missed the answer would ask for it, grants nothing.
    const Dictionary again = Ask("levelUpXPRoad", collect);
    EXPECT_EQ(again.At("status").AsText(), "NOTHING_TO_COLLECT");
    EXPECT_EQ(again.At("cash").ToInt(), cash + 300);
}

}  // namespace
}  // namespace Brim::LocalServer
