#include <filesystem>
#include <thread>

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/ChildProcess.h"
#include "engine/scene/Scene.h"
#include "framework/core/location/LocationServices.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/socket/ChatController.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanModerationRequests.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/social/ClanChatController.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using Brim::ClanChatController;
using KW::Server::PlayerClanData;

constexpr const char* kServerVariable = "BRIM_TEST_CLAN_SERVER";
constexpr const char* kClanVariable = "BRIM_TEST_CLAN_ID";

/// The clan chat of a booted client, whose other member is another client: this same test, run again in a process of
/// its own against this one's server.
class ClanChat : public BootTest {
protected:
    static ClanChatController& Chat() { return *ClanChatController::Instance(); }

    /// Steps frames until the other client has done its part, which takes it time of its own.
    [[nodiscard]] bool Await(Engine::FunctionRef<bool()> condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            StepFrame();
            std::this_thread::yield();
        }
        return true;
    }

    static bool HasLine(const std::string& text, bool fromOther) {
        const std::string& me = Player()->PlayerId();
        return std::ranges::any_of(Chat().ChatMessages(), [&](const auto& message) {
            return message->m_type == "msg" && message->GetStringData("message") == text &&
                   (message->m_playerId != me) == fromOther;
        });
    }

    void EnterChatOf(const std::string& clanId) {
        Chat().EnterClanChat(clanId);
        const auto room = KW::Server::ChatController::Instance()->GetChatRoom("clan:" + clanId);
        ASSERT_TRUE(room);
        ASSERT_TRUE(Await([&] { return room->State == KW::Server::ChatRoom::eState::JOINED; }));
    }

    /// The other client: joins the clan, answers, and is put out when the owner kicks him.
    void AnswerAsTheOtherMember(const std::string& serverUrl, const std::string& clanId) {
        KW::LocationServices::Get().UseHost(serverUrl);
        KW::Server::ServerSettings::OverrideHost(serverUrl);
        Engine::Scenes::Load("BootGame");
        WaitForFrontend();
        const auto join = Engine::Make<KW::Server::JoinClanLogic>(clanId, false);
        ASSERT_TRUE(Complete(join));
        ASSERT_EQ(join->GetResult(), KW::Server::JoinClanLogic::eResult::SUCCESS);
        ASSERT_EQ(PlayerClanData::Instance()->GetPlayerClanId(), clanId);
        EnterChatOf(clanId);

        ASSERT_TRUE(Await([] { return HasLine("Anyone?", true); }));
        Chat().SendChatMessage("Here!");
        ASSERT_TRUE(Await([] { return HasLine("Welcome aboard", true); }));
        // The owner kicks once he reads the thanks: a kick that came in the same frame as the welcome would take the
        // chat away before this client saw the line.
        Chat().SendChatMessage("Thanks");
        // The kick reaches this client by socket, and the chat goes at once.
        ASSERT_TRUE(Await([] { return !PlayerClanData::Instance()->IsPlayerInClan(); }));
        EXPECT_FALSE(Chat().IsConnected());
        EXPECT_TRUE(Chat().ChatMessages().empty());
    }
};

TEST_F(ClanChat, TwoMembersTalkBothWaysAndAKickedOneIsPutOut) {
    if (const char* serverUrl = std::getenv(kServerVariable))
        return AnswerAsTheOtherMember(serverUrl, std::getenv(kClanVariable));

    StartGame();
    WaitForFrontend();
    const auto create = Engine::Make<KW::Server::CreateClanLogic>(
        "Chatters", "We talk", KW::Server::ClanData::eJoinCriteria::EVERYONE, 1, "en", true);
    ASSERT_TRUE(Complete(create));
    const std::string clanId = create->GetClanID();
    ASSERT_FALSE(clanId.empty());
    EnterChatOf(clanId);
    Chat().SendChatMessage("Anyone?");

    // A run split into shards would leave the other client's one test to a shard that is not its own.
    Engine::ChildProcess other(
        std::filesystem::read_symlink("/proc/self/exe"),
        {"--gtest_filter=ClanChat.TwoMembersTalkBothWaysAndAKickedOneIsPutOut"},
        {std::string(kServerVariable) + "=" + m_server.Url(), std::string(kClanVariable) + "=" + clanId,
         "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"});
    const auto theOthersOutput = [&other] {
        std::string output;
        while (const auto line = other.ReadLine(120)) output += *line + "\n";
        return output;
    };
    ASSERT_TRUE(Await([] { return HasLine("Here!", true); })) << theOthersOutput();
    const auto here = std::ranges::find_if(Chat().ChatMessages(),
                                           [](const auto& m) { return m->GetStringData("message") == "Here!"; });
    const std::string otherId = (*here)->m_playerId;
    EXPECT_FALSE((*here)->GetStringData("name").empty());
    Chat().SendChatMessage("Welcome aboard");

    ASSERT_TRUE(Await([] { return HasLine("Thanks", true); })) << theOthersOutput();
    // The server keeps the room's lines.
    const Engine::Dictionary room = m_server.Control("document", {{"name", "chat:clan:" + clanId}});
    ASSERT_TRUE(room.Has("messages"));
    EXPECT_EQ(room.At("messages").AsList().Count(), 4);
    const auto kick = Engine::Make<KW::Server::KickPlayerFromClanLogic>(clanId, otherId, "Bye", "N", true);
    ASSERT_TRUE(Complete(kick));
    EXPECT_EQ(kick->GetResult(), KW::Server::KickPlayerFromClanLogic::eResult::SUCCESS);
    EXPECT_THAT(theOthersOutput(), testing::HasSubstr("PASSED  ] 1 test"));
}

/// The chat of a booted client, in a clan of its own.
class OwnClanChat : public ClientTest {
protected:
    static ClanChatController& Chat() { return *ClanChatController::Instance(); }

    std::string CreateClan(const std::string& name) {
        const auto create = Engine::Make<KW::Server::CreateClanLogic>(
            name, "", KW::Server::ClanData::eJoinCriteria::EVERYONE, 1, "en", true);
        EXPECT_TRUE(Complete(create));
        return create->GetClanID();
    }
    void EnterChatOf(const std::string& clanId) {
        Chat().EnterClanChat(clanId);
        const auto room = KW::Server::ChatController::Instance()->GetChatRoom("clan:" + clanId);
        ASSERT_TRUE(room);
        ASSERT_TRUE(StepUntil([&] { return room->State == KW::Server::ChatRoom::eState::JOINED; }));
    }
    /// Another player joins the clan, which tells the notices room.
    void AnotherJoins(const std::string& clanId) {
        const Engine::Dictionary other = m_server.Control("account");
        const Engine::Dictionary body{{"nonce", 1},
                                      {"session_ts", 1000.0},
                                      {"player_id", other.At("player_id")},
                                      {"authtoken", other.At("authtoken")},
                                      {"clan_id", clanId},
                                      {"invited", false}};
        EXPECT_EQ(Engine::HttpExchange::Fetch(m_server.Signed("api/joinClan", Engine::Json::Write(body))).status, 200);
    }
    static long Notices() {
        return std::ranges::count_if(Chat().ChatMessages(), [](const auto& m) { return m->m_type == "join"; });
    }
};

TEST_F(OwnClanChat, ANoticeNewWhenListedStaysUntilExpiredAndOneAlreadySeenIsHidden) {
    const std::string clanId = CreateClan("Noticers");
    EnterChatOf(clanId);
    Chat().SendChatMessage("Mine");
    StepSeconds(3);
    AnotherJoins(clanId);
    ASSERT_TRUE(StepUntil([] { return Notices() == 1; }));
    // The player's own line is never unseen.
    EXPECT_EQ(Chat().GetNumUnseenMessages(), 1);

    Chat().RecordAllMessagesSeen();
    EXPECT_EQ(Chat().GetNumUnseenMessages(), 0);
    Chat().RebuildMessages();
    EXPECT_EQ(Notices(), 1);
    Chat().ExpireSeenNotifications();
    EXPECT_EQ(Notices(), 0);
    EXPECT_EQ(Chat().ChatMessages().size(), 1u);

    // Entering the same clan's chat again joins nothing anew, nor does another clan's, which only its members may see;
    // a seen notice stays hidden when the rooms come back.
    Chat().EnterClanChat(clanId);
    Chat().EnterClanChat("mc1");
    EXPECT_TRUE(Chat().IsConnected());
    EXPECT_EQ(Chat().ClanId(), clanId);
    EXPECT_FALSE(KW::Server::ChatController::Instance()->GetChatRoom("clan:mc1"));
    Chat().LeaveClanChat();
    EXPECT_FALSE(Chat().IsConnected());
    EnterChatOf(clanId);
    EXPECT_EQ(Notices(), 0);
    EXPECT_EQ(Chat().ChatMessages().size(), 1u);
}

TEST_F(OwnClanChat, TheServersEditsStillReachTheChatAfterARestart) {
    const std::string clanId = CreateClan("Rebooters");
    EnterChatOf(clanId);
    ClanChatController::Instance()->SendChatMessage("Typo");
    ASSERT_TRUE(StepUntil([&] {
        const Engine::Dictionary room = m_server.Control("document", {{"name", "chat:clan:" + clanId}});
        return room.Has("messages");
    }));

    Manager()->RebootPlayer();
    WaitForFrontend();
    // The rooms were the player's before.
    EXPECT_FALSE(ClanChatController::Instance()->IsConnected());
    EnterChatOf(clanId);
    const auto& messages = ClanChatController::Instance()->ChatMessages();
    const auto typo =
        std::ranges::find_if(messages, [](const auto& m) { return m->GetStringData("message") == "Typo"; });
    ASSERT_NE(typo, messages.end());

    ASSERT_TRUE(Complete(Engine::Make<KW::Server::ChatMessageDeleteLogic>(**typo)));
    EXPECT_EQ((*typo)->GetStringData("message"), "TEXT_MessageDeleted");
}

TEST_F(OwnClanChat, AClansLinesShowAtOnceWhenItsChatIsEnteredRightAfterTheGameStarts) {
    const std::string clanId = CreateClan("Early Birds");
    EnterChatOf(clanId);
    Chat().SendChatMessage("Morning");
    ASSERT_TRUE(StepUntil([&] {
        const Engine::Dictionary room = m_server.Control("document", {{"name", "chat:clan:" + clanId}});
        return room.Has("messages");
    }));

    RestartEngine();
    StartGame();
    WaitForFrontend();
    Chat().EnterClanChat(clanId);
    EXPECT_TRUE(StepUntil([] { return !Chat().ChatMessages().empty(); }, 2));
}

}  // namespace
}  // namespace Tests
