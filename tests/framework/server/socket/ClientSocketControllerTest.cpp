/*
 * Drives the client's socket controller against a live test server: the dispatch of frames to
 * routes and commands, reconnection after a loss, and the search for a socket address. A Listener
 * writes down each callback as a string, so a test can compare both what was heard and in what
 * order. SetUp connects and signs in but opens no socket; tests that need one call Open, while the
 * discovery tests first replace the server's answer and then connect. Most timing checks step to
 * just before a deadline and then just past it.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "framework/server/ServerTransactionController.h"
#include "tests/framework/server/socket/SocketTest.h"

namespace KW::Server {
namespace {

using Engine::Dictionary;
using Engine::List;
using testing::ElementsAre;

constexpr const char* kDiscovery = "findSocketServerLogic";

class Listener : public Engine::Object, public ISocketHandler {
public:
    void OnConnected() override { heard.emplace_back("connected"); }
    void OnAuthenticated() override { heard.emplace_back("authenticated"); }
    void OnDisconnected() override { heard.emplace_back("disconnected"); }
    void OnEvent(const WebSocketEvent& ev) { heard.push_back(Engine::Json::Write(ev.data)); }
    // An absent value means that the frame's data was not an object.
    void OnObject(const std::optional<Dictionary>& data) { heard.emplace_back(data ? "object" : "no object"); }
    void OnCommand(const std::string& json) { heard.push_back(json); }

    std::vector<std::string> heard;
};

class SocketClient : public Tests::SocketTest {
protected:
    void SetUp() override {
        Connect();
        m_playerId = SignIn();
    }

    // Connecting may need time to pass, while authentication only waits for the server, so that
    // wait runs frames of zero length.
    void Open() {
        Socket()->Connect(false);
        ASSERT_TRUE(StepUntil([] { return Socket()->State() == eSocket::CONNECTED; }));
        ASSERT_TRUE(Await([] { return Socket()->IsAuthenticated; }));
        Step();
    }

    void AnswerDiscoveryWith(const Dictionary& reply) {
        m_server.Control("handler", {{"id", kDiscovery}, {"reply", reply}});
    }
    std::vector<WireRequest> Discoveries() const { return RequestsTo(std::string("api/") + kDiscovery); }
    int OpenSockets() const { return m_server.Control("sockets").At("sockets").AsList().Count(); }
    bool AwaitHeard(size_t count) {
        return Await([&] { return m_listener.heard.size() >= count; });
    }

    std::string m_playerId;
    Listener m_listener;
};

TEST_F(SocketClient, RunsPushedCommandsAndSurvivesBadFrames) {
    ServerTransactionController::RegisterClientCommand("giveCoins", {&m_listener, &Listener::OnCommand});
    Open();
    for (const char* frame : {"nonsense", "[]", "[1,{}]", R"(["action",{}])", R"(["action",{"action_id":"giveCoins"}])",
                              R"(["action",{"action_id":"unknown","data":"{}"}])", R"(["action",5])",
                              R"(["action",{"action_id":"giveCoins","data":{}},"extra"])"})
        SendRaw(frame);
    // Sent after the bad frames, so its arrival shows that the connection outlived them. The id in
    // capitals still reaches the handler registered as giveCoins.
    m_server.Control("push", {{"player_id", m_playerId}, {"id", "GIVECOINS"}, {"data", Dictionary{{"n", 3}}}});

    ASSERT_TRUE(AwaitHeard(2));
    // The empty string comes from the giveCoins frame without data: the handler still runs, and
    // one error is logged.
    EXPECT_THAT(m_listener.heard, ElementsAre("", R"({"n":3})"));
    EXPECT_EQ(TakeErrors("null data in socket triggered action"), 1);

    Dictionary stats;
    ClientSocketController::OnBiStats().Add(&m_owner,
                                            [&](const std::string&, const Dictionary& sent) { stats = sent; });
    // Quitting makes the controller report its statistics; the 2 matches the two commands that the
    // listener heard.
    Engine::Frame::NotifyQuit();
    EXPECT_EQ(stats.Get("num_actions").ToInt(), 2);
}

TEST_F(SocketClient, RoutesTakeTheirKindOfDataAndComeOffOneAtATime) {
    const ClientSocketController::DictionaryHandler onObject(&m_listener, &Listener::OnObject);
    const ClientSocketController::EventHandler onEvent(&m_listener, &Listener::OnEvent);
    for (const char* route : {"a", "b"}) Socket()->RegisterRoute(route, onObject);
    for (int i = 0; i < 3; ++i) Socket()->RegisterRoute("c", onEvent);
    // Takes the handler off route "a" only; the same handler stays on "b". Of the three equal
    // registrations on "c" one goes, so the single frame for "c" is heard twice.
    Socket()->UnregisterRoute("a", onObject);
    Socket()->UnregisterRoute("c", onEvent);
    Open();

    for (const char* frame : {R"(["a",{}])", R"(["b",{}])", R"(["b",[]])", R"(["c",7])"}) SendRaw(frame);
    ASSERT_TRUE(AwaitHeard(4));
    EXPECT_THAT(m_listener.heard, ElementsAre("object", "no object", "7", "7"));
}

TEST_F(SocketClient, ComesBackAfterEveryKindOfLossUntilToldToDisconnect) {
    Open();
    Socket()->Register(&m_listener);
    // The socket was already open, so registering reports the present state at once instead of
    // waiting for the next change.
    EXPECT_THAT(m_listener.heard, ElementsAre("connected", "authenticated"));

    // The server closes the socket, the server tells the client to drop it, and the game is
    // paused.
    const std::function<void()> losses[] = {
        [&] { m_server.Control("sockets", {{"close", true}}); },
        [&] { SendRaw(R"(["clear_connection",{}])"); },
        [] { Engine::Frame::NotifyPause(true); },
    };
    for (const auto& lose : losses) {
        m_listener.heard.clear();
        lose();
        ASSERT_TRUE(AwaitHeard(1));
        // The client waits before it reconnects: still disconnected after 4.5 seconds, connected
        // again within the next 2.
        StepSeconds(4.5);
        EXPECT_EQ(Socket()->State(), eSocket::DISCONNECTED);
        ASSERT_TRUE(StepUntil([] { return Socket()->State() == eSocket::CONNECTED; }, 2));
        ASSERT_TRUE(AwaitHeard(3));
        EXPECT_THAT(m_listener.heard, testing::UnorderedElementsAre("disconnected", "connected", "authenticated"));
    }
    // A new test of a server that has answered all along, as a restart of the game makes, loses nothing: the socket
    // that it closes opens again at once.
    m_listener.heard.clear();
    ServerController::Instance()->TestConnection();
    ASSERT_TRUE(StepUntil([] { return Socket()->State() == eSocket::CONNECTED && Socket()->IsAuthenticated; }, 1));
    EXPECT_THAT(m_listener.heard, testing::UnorderedElementsAre("disconnected", "connected", "authenticated"));

    // News of the connection that comes after it was closed tells no handler, which would join its rooms again and so
    // connect anew.
    m_listener.heard.clear();
    SendRaw(R"(["authenticated",{}])");
    // A real sleep that runs no frame, so the text can arrive and still be waiting to be handled
    // when Disconnect is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Socket()->Disconnect();
    EXPECT_TRUE(Await([&] { return OpenSockets() == 0; }));
    StepSeconds(6);
    EXPECT_EQ(Socket()->State(), eSocket::DISCONNECTED);
    EXPECT_THAT(m_listener.heard, ElementsAre("disconnected"));
    EXPECT_FALSE(Socket()->IsAuthenticated);
    Socket()->Emit("late", {});
    EXPECT_EQ(TakeAssertions("Trying to emit while not connected. State=DISCONNECTED"), 1);
}

TEST_F(SocketClient, TriesEachAddressThreeTimesAndThenAsksAgainMoreSlowly) {
    const std::string refused = "ws://127.0.0.1:1/?v=1";
    const std::string malformed = "no address";
    AnswerDiscoveryWith({{"urls", List{refused, malformed}}, {"server_data", Dictionary{{"shard", 4}}}});
    Socket()->Connect(false);
    Settle();

    std::vector<std::string> tried;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        // The address is noted before its attempt is made, as the controller moves on to the next
        // one after a failure.
        tried.push_back(Socket()->Url());
        ASSERT_TRUE(StepUntil([&] { return Socket()->NumConnectionAttempts == attempt; }, 5.5));
        Step();
    }
    EXPECT_THAT(tried, ElementsAre(refused, malformed, refused, malformed, refused, malformed));
    // Six attempts have five waits of about 5 seconds between them, which makes 25.
    EXPECT_NEAR(Socket()->TimeDisconnected, 25, 1);

    // The second discovery comes about 15 seconds after the last failure: not yet at 14.5, but by
    // 15.5.
    StepSeconds(14.5);
    EXPECT_EQ(Discoveries().size(), 1u);
    StepSeconds(1);
    ASSERT_EQ(Discoveries().size(), 2u);
    // The server_data of the first answer is sent back as fields of the next discovery request.
    EXPECT_EQ(Discoveries()[1].fields.Get("shard").ToInt(), 4);
}

TEST_F(SocketClient, WaitsBeforeRepeatingADiscoveryThatFoundNothing) {
    AnswerDiscoveryWith({{"urls", List()}});
    // Time spent before connecting does not count towards the wait, which runs for about 5 seconds
    // from the discovery itself.
    StepSeconds(6);
    Socket()->Connect(false);
    StepSeconds(4.5);
    EXPECT_EQ(Discoveries().size(), 1u);
    StepSeconds(1);
    EXPECT_EQ(Discoveries().size(), 2u);
}

}  // namespace
}  // namespace KW::Server
