#include <filesystem>
#include <thread>

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/ChildProcess.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/location/LocationServices.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/socket/ChatController.h"
#include "framework/server/socket/ClientSocketController.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanModerationRequests.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/social/ClanChatController.h"
#include "game/ui/social/clans/ClanChatAccess.h"
#include "game/ui/social/clans/ClanChatWidgets.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using Brim::ClanChatController;
using KW::Server::ChatRoom;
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
        AwaitJoined(clanId);
    }
    /// Runs frames in which no time passes until the server's answer has come, so that what the chat shows then is
    /// what came with it. A minute on the wall clock is long enough for any answer.
    [[nodiscard]] static bool AwaitAnswer(Engine::FunctionRef<bool()> hasCome) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!hasCome()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::Frame::Run(0);
            std::this_thread::yield();
        }
        return true;
    }
    /// Until the server has answered the joins of both rooms of the clan.
    void AwaitJoined(const std::string& clanId) {
        const auto chat = KW::Server::ChatController::Instance();
        const auto rooms = {chat->GetChatRoom("clan:" + clanId), chat->GetChatRoom("clan_notif:" + clanId)};
        for (const auto& room : rooms)
            if (!room) FAIL() << "The chat has not entered the rooms of " << clanId;
        ASSERT_TRUE(AwaitAnswer([&] {
            return std::ranges::all_of(rooms, [](const auto& room) { return room->State == ChatRoom::eState::JOINED; });
        })) << "The server never answered the joins of the rooms";
    }
    /// Until the server holds a line of the clan's chat.
    void AwaitHeldLine(const std::string& clanId) {
        ASSERT_TRUE(AwaitAnswer([&] {
            return m_server.Control("document", {{"name", "chat:clan:" + clanId}}).Has("messages");
        })) << "The server never took the line";
    }
    static bool HasLine(const std::string& text) {
        return std::ranges::any_of(Chat().ChatMessages(),
                                   [&](const auto& message) { return message->GetStringData("message") == text; });
    }

    /// Another player, who acts through the server's interface as his own client would.
    Engine::Dictionary AsTheOther(const std::string& handlerId, const Engine::Dictionary& fields) {
        if (m_other.IsEmpty()) m_other = m_server.Control("account");
        const Engine::Dictionary body = fields.Copy();
        body.Set("nonce", ++m_otherNonce);
        body.Set("session_ts", 1000.0);
        body.Set("player_id", m_other.At("player_id"));
        body.Set("authtoken", m_other.At("authtoken"));
        const Engine::HttpReply reply =
            Engine::HttpExchange::Fetch(m_server.Signed("api/" + handlerId, Engine::Json::Write(body)));
        EXPECT_EQ(reply.status, 200) << handlerId << ": " << reply.body;
        return Engine::Dictionary{{"entries", Engine::Json::Parse(reply.body).value_or(Engine::List())}};
    }
    /// Another player joins the clan, which tells the notices room.
    void AnotherJoins(const std::string& clanId) { AsTheOther("joinClan", {{"clan_id", clanId}, {"invited", false}}); }
    /// The other player founds a clan, admitting players as it says, and writes a line in its chat.
    std::string TheOtherFoundsAClanAndWrites(const std::string& name, const std::string& joinCriteria,
                                             const std::string& line) {
        const Engine::Dictionary made = AsTheOther("createClan", {{"name", name},
                                                                  {"motto", ""},
                                                                  {"join_criteria", joinCriteria},
                                                                  {"symbol", 1},
                                                                  {"lang_code", "en"},
                                                                  {"reject_bad_words", true}});
        std::string clanId;
        for (const Engine::Value& entry : made.At("entries").AsList())
            if (entry.AsDictionary().Get("ID") == Engine::Value("setClanData"))
                clanId = Engine::Json::Parse(entry.AsDictionary().At("data").AsText())
                             ->AsDictionary()
                             .At("clan_id")
                             .AsText();
        EXPECT_FALSE(clanId.empty()) << Engine::Json::Write(made);
        const Engine::Dictionary said{{"room_id", "clan:" + clanId},
                                      {"player_id", m_other.At("player_id")},
                                      {"message", line},
                                      {"n", 1},
                                      {"name", "Host"}};
        AsTheOther("emitChatMessage", {{"route", "chat/msg"}, {"data", said}});
        return clanId;
    }

    /// The latest line that the entrance of the clan area shows.
    static std::string EntranceLine() {
        // Hidden while the player is in no clan.
        const auto widgets = Engine::SceneObject::FindAll<Brim::ClanLastSentMessageWidget>(true);
        if (widgets.size() != 1) return "no entrance";
        return widgets.front()->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("message").ToString();
    }
    void OpenTheClanArea() {
        Flow().PushFlowFsm("Clan");
        SettleScreens();
        ASSERT_EQ(TopScreen(), "ClanPlayerOwnerSelectScreen");
        ASSERT_EQ(EntranceLine(), "TEXT_NoMessages");
    }

    static long Notices() {
        return std::ranges::count_if(Chat().ChatMessages(), [](const auto& m) { return m->m_type == "join"; });
    }

    Engine::Dictionary m_other;
    int m_otherNonce = 0;
};

TEST_F(OwnClanChat, ANoticeNewWhenListedStaysUntilExpiredAndOneAlreadySeenIsHidden) {
    const std::string clanId = CreateClan("Noticers");
    EnterChatOf(clanId);
    Chat().SendChatMessage("Mine");
    AwaitHeldLine(clanId);
    // The notice comes in a later second than the one in which the rooms were joined, and so is new.
    StepSeconds(3);
    AnotherJoins(clanId);
    ASSERT_TRUE(AwaitAnswer([] { return Notices() == 1; })) << "The notice never came";
    // The player's own line is never unseen.
    EXPECT_EQ(Chat().GetNumUnseenMessages(), 1);
    // With no applications to answer, the clan's badge still asks the player to read what others wrote since he last
    // looked at the chat.
    const auto clan = PlayerClanData::Instance()->GetPlayerClan();
    ASSERT_TRUE(clan);
    EXPECT_TRUE(Brim::ClanCTAWidget::CanShowCTA(*clan));
    KW::PerPlayerPrefs::SetDouble(Brim::ClanChat::LastSeenKey(clanId), KW::SyncedTime::GetCurrentTimeInSeconds());
    EXPECT_FALSE(Brim::ClanCTAWidget::CanShowCTA(*clan));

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
    AwaitHeldLine(clanId);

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
    AwaitHeldLine(clanId);

    RestartEngine();
    StartGame();
    WaitForFrontend();
    EnterChatOf(clanId);
    EXPECT_TRUE(HasLine("Morning"));
}

TEST_F(OwnClanChat, AClansLinesShowAtOnceWhenItsChatIsEnteredRightAfterTheGameRestarts) {
    const std::string clanId = CreateClan("Night Shift");
    EnterChatOf(clanId);
    Chat().SendChatMessage("Evening");
    AwaitHeldLine(clanId);

    // The restart closes the socket and tests the server afresh, which answers at once: nothing was lost, and the
    // socket opens again without the delay that follows a loss. Until the attempt, only this client's own clock and
    // requests, which every frame waits for, are at work.
    Manager()->RebootPlayer();
    WaitForFrontend();
    const auto socket = KW::Server::ClientSocketController::Instance();
    const int attempts = socket->NumConnectionAttempts;
    Chat().EnterClanChat(clanId);
    using eSocket = KW::Server::ClientSocketController::eState;
    ASSERT_TRUE(StepUntil(
        [&] {
            return socket->NumConnectionAttempts > attempts || socket->State() == eSocket::CONNECTING ||
                   socket->State() == eSocket::CONNECTED;
        },
        1))
        << "The socket waits before it connects again";
    AwaitJoined(clanId);
    EXPECT_TRUE(HasLine("Evening"));
}

TEST_F(OwnClanChat, AClansLinesShowAtOnceAtTheEntranceOfTheClanAreaAfterThePlayerJoinsIt) {
    const std::string clanId = TheOtherFoundsAClanAndWrites("Open Door", "EVERYONE", "Come in");
    OpenTheClanArea();
    Flow().SendFlowEvent("ON_VIEW_CLAN");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "CreateOrJoinClanScreen");

    // The entrance stays under the screens where the player finds and joins a clan, and shows the clan's latest line
    // when he is back.
    const auto join = Engine::Make<KW::Server::JoinClanLogic>(clanId, false);
    ASSERT_TRUE(Complete(join));
    ASSERT_EQ(join->GetResult(), KW::Server::JoinClanLogic::eResult::SUCCESS);
    Flow().SendFlowEvent("ON_JOINED_CLAN");
    SettleScreens();
    AwaitJoined(clanId);
    EXPECT_TRUE(HasLine("Come in"));
    Flow().SendFlowEvent("ON_BACK");
    SettleScreens();
    EXPECT_EQ(TopScreen(), "ClanPlayerOwnerSelectScreen");
    EXPECT_EQ(EntranceLine(), "Come in");
}

TEST_F(OwnClanChat, AClansLinesShowAtOnceAtTheEntranceOfTheClanAreaAfterThePlayerIsAccepted) {
    const std::string clanId = TheOtherFoundsAClanAndWrites("By Letter", "APPLICATION", "Welcome");
    OpenTheClanArea();
    const auto apply = Engine::Make<KW::Server::RequestClanInviteLogic>(clanId, "Let me in");
    ASSERT_TRUE(Complete(apply));
    ASSERT_EQ(apply->GetResult(), KW::Server::RequestClanInviteLogic::eResult::SUCCESS);

    // The player waits at the entrance, which asked for the chat before the server said that he is in the clan. He
    // hears of it with his next request, and the chat of his new clan is entered then.
    AsTheOther("respondClanInvite",
               {{"clan_id", clanId}, {"requesting_player_id", Player()->PlayerId()}, {"accepted", true}});
    ASSERT_TRUE(Complete(Engine::Make<KW::Server::GenericServerTransactionLogic>(
        "getPlayerClanData", KW::Server::TransactionLogic::ORDER_DEPENDENT)));
    ASSERT_EQ(PlayerClanData::Instance()->GetPlayerClanId(), clanId);
    AwaitJoined(clanId);
    EXPECT_EQ(EntranceLine(), "Welcome");
}

}  // namespace
}  // namespace Tests
