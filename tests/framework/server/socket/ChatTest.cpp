/*
 * Runs chat rooms against a live test server and checks what a room shows, counts as unseen and
 * does when its connection fails. The Chat fixture signs in, joins a room and counts the room's
 * message events in m_events, which Say uses to tell when the server has confirmed a text. Start
 * must come before Enter or MakeRoom, as it makes the connection and the sign-in. Deliver bypasses
 * the room and has the server send handmade messages to every open socket, so that filtering can
 * be checked field by field.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/platform/ChildProcess.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/socket/ChatController.h"
#include "framework/server/socket/ChatRoom.h"
#include "tests/framework/server/socket/SocketTest.h"

namespace KW::Server {
namespace {

using Engine::Dictionary;
using testing::ElementsAre;
using eRoom = ChatRoom::eState;

class NamedRoom : public ChatRoom {
public:
    using ChatRoom::ChatRoom;

private:
    // Set writes through the const reference, so the name ends up in the message that is being
    // sent.
    void ResetPlayerData(const Dictionary&, const Dictionary& messageData) override { messageData.Set("name", "Ann"); }
};

class Chat : public Tests::SocketTest {
protected:
    void Start() {
        Connect();
        SignIn();
    }

    void MakeRoom() {
        m_room = Engine::Make<NamedRoom>("global_chat");
        m_room->m_messageRecievedEvents.Add(&m_owner, [this] { ++m_events; });
        m_room->Join();
    }

    // Time has to move for the socket to connect, so the first wait steps it; the join needs only
    // the server's answer, so the second lets no time pass.
    void AwaitJoin() {
        ASSERT_TRUE(StepUntil([&] { return m_room->IsConnected(); }));
        ASSERT_TRUE(Await([&] { return m_room->State == eRoom::JOINED; }));
    }

    void Enter() {
        MakeRoom();
        AwaitJoin();
    }

    /// Returns once the server has confirmed it.
    void Say(const std::string& text) {
        // Each own message raises two events, one when it is shown locally and one when the
        // server's version arrives. With m_events at 2, the wait ends at 4.
        const int confirmed = m_events + 2;
        m_room->SendMessageToRoom(text, "msg");
        ASSERT_TRUE(Await([&] { return m_events >= confirmed; }));
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : m_room->Messages()) texts.push_back(message->GetStringData("message"));
        return texts;
    }

    bool AwaitMessages(size_t count) {
        return Await([&] { return m_room->Messages().size() >= count; });
    }

    /// A message from a stranger, `later` seconds from now.
    void Deliver(const char* text, int later, int number, const Dictionary& more = {}) {
        const int ts = static_cast<int>(SyncedTime::GetCurrentTimeInSeconds()) + later;
        const Dictionary message{
            {"room_id", "global_chat"}, {"player_id", "x"}, {"ts", ts}, {"n", number}, {"message", text}};
        // The extra fields are set last, so they can replace a standard one, such as room_id, as
        // well as add a new one.
        for (const auto& [key, value] : more) message.Set(key, value);
        SendRaw(Engine::Json::Write(Engine::List{"chat/msg", message}));
    }

    void AnswerAsTheOtherClient(const char* serverUrl) {
        // The host has to be overridden before the connection object is created, so that this
        // process talks to the first client's server.
        ServerSettings::OverrideHost(serverUrl);
        Engine::Instantiate(Engine::Assets::Require<Engine::SceneObject>("ServerConnection"));
        ASSERT_TRUE(
            StepUntil([] { return ServerController::Instance() && ServerController::Instance()->IsConnected(); }));
        SignIn();
        Enter();
        // The first client's text is already in the room's history at index 0. This reply becomes
        // index 1 and the first client's next text index 2, hence the wait for three messages.
        Say("Saw: " + Texts().at(0));
        ASSERT_TRUE(AwaitMessages(3));
        Say("Heard: " + Texts().at(2));
    }

    Engine::Ref<ChatRoom> m_room;
    int m_events = 0;
};

TEST_F(Chat, TwoClientsTalk) {
    // The other client is this same test, run again in a process of its own.
    if (const char* serverUrl = std::getenv("BRIM_TEST_CHAT_SERVER")) return AnswerAsTheOtherClient(serverUrl);

    Start();
    Enter();
    Say("Anyone?");
    // Moves the server's clock on, so that the other client's reply is stamped later than the own
    // message, which has set the time last seen, and counts as unseen.
    m_server.Control("clock", {{"advance", 2}});
    // A run split into shards would leave the other client's one test to a shard that is not its own, and run nothing.
    Engine::ChildProcess other(
        std::filesystem::read_symlink("/proc/self/exe"), {"--gtest_filter=Chat.TwoClientsTalk"},
        {"BRIM_TEST_CHAT_SERVER=" + m_server.Url(), "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"});
    // Reads until the child has no more lines. Streamed after an assertion it runs only on
    // failure, so a passing run does not drain the output early.
    const auto theOthersOutput = [&other] {
        std::string output;
        while (const auto line = other.ReadLine(60)) output += *line + "\n";
        return output;
    };
    ASSERT_TRUE(AwaitMessages(2)) << theOthersOutput();
    EXPECT_EQ(m_room->GetNumUnseenMessages(), 1);
    Say("Touchdown \U0001F3C8");
    ASSERT_TRUE(AwaitMessages(4)) << theOthersOutput();

    EXPECT_THAT(Texts(), ElementsAre("Anyone?", "Saw: Anyone?", "Touchdown \U0001F3C8", "Heard: Touchdown \U0001F3C8"));
    EXPECT_NE(m_room->Messages()[1]->m_playerId, m_room->Messages()[0]->m_playerId);
    EXPECT_EQ(m_room->Messages()[1]->GetStringData("name"), "Ann");

    // Reading to the end also waits for the child to finish. The count matters, because a filter
    // that matched no test would pass with 0 tests.
    EXPECT_THAT(theOthersOutput(), testing::HasSubstr("PASSED  ] 1 test"));
}

TEST_F(Chat, RejoinsWithItsHistoryAfterTheServerRestarts) {
    Start();
    Enter();
    Say("Before");
    m_server.Kill();
    ASSERT_TRUE(Await([&] { return m_room->State == eRoom::DISCONNECTED; }));
    StepSeconds(8);

    m_server.Restart();
    AwaitJoin();
    Say("After");
    // The earlier text appears once, though the room has joined a second time.
    EXPECT_THAT(Texts(), ElementsAre("Before", "After"));
}

TEST_F(Chat, AnOwnMessageShowsAtOnceAndTakesTheServersVersion) {
    Start();
    Enter();
    m_server.Control("clock", {{"set", StartUtc + 500}});
    m_room->SendMessageToRoom(std::string(600, 'a'), "msg");
    // No frame has run since the sending, so this is the local copy at its full 600 characters.
    EXPECT_THAT(Texts(), ElementsAre(std::string(600, 'a')));

    // The server keeps a line as long as the chat's field takes it, by the clans' game data.
    ASSERT_TRUE(Await([&] { return m_events == 2; }));
    // The server's version, cut to 350 characters, replaces the local copy instead of joining it
    // as a second message.
    EXPECT_THAT(Texts(), ElementsAre(std::string(350, 'a')));
    EXPECT_EQ(m_room->Messages()[0]->m_ts, StartUtc + 500);
    EXPECT_EQ(m_room->LastSeenTime, StartUtc + 500);
}

TEST_F(Chat, SiftsWhatArrivesAndRemembersWhatWasSeen) {
    Start();
    Enter();
    Deliver("old", -10, 0);
    Deliver("first", 10, 1);
    Deliver("a repeat", 10, 1);
    Deliver("for a newer client", 11, 2, {{"api", 99}});
    Deliver("for another room", 12, 3, {{"room_id", "global_chat2"}});
    Deliver("for all rooms that start so", 13, 4, {{"room_id", "global"}});
    // The last message sent is one that the room accepts, so once three are there the rejected
    // ones before it have been dealt with too.
    ASSERT_TRUE(AwaitMessages(3));
    // Dropped are the repeat with the same sender, time and number, the message with api 99, and
    // the one for a longer room id. An id that is a prefix of the room's own, as "global" is of
    // "global_chat", is accepted.
    EXPECT_THAT(Texts(), ElementsAre("old", "first", "for all rooms that start so"));

    // The message dated 10 seconds back is listed but not counted as unseen.
    EXPECT_EQ(m_room->GetNumUnseenMessages(), 2);
    EXPECT_EQ(m_room->PopUnseenMessge()->GetStringData("message"), "first");
    EXPECT_EQ(m_room->GetNumUnseenMessages(), 1);

    const double seen = m_room->LastSeenTime;
    // Enter makes a new room object, so the time last seen must be kept outside the room itself.
    Enter();
    EXPECT_EQ(m_room->LastSeenTime, seen);
}

TEST_F(Chat, FallsBackOnRequestsWhileNoSocketOpens) {
    Start();
    // Nothing is expected to listen on port 1, so the attempt to open a socket fails.
    const Dictionary noSocket{{"urls", Engine::List{"ws://127.0.0.1:1/?v=1"}}};
    m_server.Control("handler", {{"id", "findSocketServerLogic"}, {"reply", noSocket}});
    MakeRoom();
    ASSERT_TRUE(StepUntil([] { return Socket()->NumConnectionAttempts == 1; }));
    // The fallback sets in between 4 and 6 seconds after the first attempt, and the controller
    // then counts as connected without a socket.
    StepSeconds(4);
    EXPECT_FALSE(ChatController::Instance()->IsConnected());
    StepSeconds(2);
    EXPECT_TRUE(ChatController::Instance()->IsConnected());

    m_room->SendMessageToRoom("One", "msg");
    m_room->SendMessageToRoom("Two", "msg");
    // Two messages at two events each make four. The 11 seconds leave room for one poll at the
    // 10-second interval.
    ASSERT_TRUE(StepUntil([&] { return m_events == 4; }, 11));
    EXPECT_THAT(Texts(), ElementsAre("One", "Two"));
    EXPECT_NEAR(ChatController::Instance()->GetTimeToNextPoll(), 10, 0.5) << "the server's interval";
}

TEST_F(Chat, RepeatsAnUnansweredJoinAndLeavesForGood) {
    Start();
    Enter();
    int refusals = 0;
    Socket()->RegisterRoute("refused", ClientSocketController::EventHandler(&m_owner, [&] { ++refusals; }));
    const auto nameless = Engine::Make<ChatRoom>("");
    nameless->Join();
    // Long enough for the unanswered join to be sent once more, which gives the two refusals.
    StepSeconds(5.5);
    EXPECT_TRUE(Await([&] { return refusals == 2; }));

    ChatController::Instance()->DestroyAllRooms();
    EXPECT_TRUE(Await([&] {
        return m_server.Control("sockets").At("sockets").AsList().At(0).AsDictionary().At("rooms").AsList().IsEmpty();
    }));
    // A room that has been destroyed stays out: joining again changes no state and raises an
    // assertion.
    m_room->Join();
    EXPECT_EQ(m_room->State, eRoom::NOT_JOINED);
    EXPECT_EQ(TakeAssertions("Room mismatch for global_chat"), 1);
}

}  // namespace
}  // namespace KW::Server
