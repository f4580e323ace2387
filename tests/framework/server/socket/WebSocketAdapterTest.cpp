/*
 * Checks the three socket adapters, plain, threaded and browser, and the component that turns
 * their text frames into named events. Watch subscribes to an adapter's four callbacks and adds
 * each to m_heard, so that order, repeats and omissions all show in one list. The plain and
 * threaded adapters hold the same conversation with a live server, while the browser one is driven
 * by calling its listener interface as a page would. The component test counts how many handlers
 * each frame reaches.
 */
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "framework/server/socket/WebSocketClient.h"
#include "framework/server/socket/WebSocketClientThreaded.h"
#include "framework/server/socket/WebSocketClientWebGL.h"
#include "framework/server/socket/WebSocketComponent.h"
#include "tests/framework/server/socket/SocketTest.h"

namespace KW::Server {
namespace {

using testing::ElementsAre;

class Adapters : public Tests::SocketTest {
protected:
    template <class Adapter>
    Engine::Handle<Adapter> Watch() {
        const auto adapter = Spawn<Adapter>();
        adapter->OnOpen.Add(&m_owner, [this] { m_heard.emplace_back("open"); });
        adapter->OnMessage.Add(&m_owner, [this](const auto&, const std::string& text) { m_heard.push_back(text); });
        adapter->OnError.Add(&m_owner, [this] { m_heard.emplace_back("error"); });
        adapter->OnClose.Add(
            &m_owner, [this](const auto&, uint16_t code) { m_heard.push_back("close " + std::to_string(code)); });
        return adapter;
    }

    std::string Address() const {
        const Engine::Dictionary player = m_server.Control("account");
        return Engine::Format("{0}socket?player_id={1}&authtoken={2}", Engine::Replace(m_server.Url(), "http", "ws"),
                              player.At("player_id"), player.At("authtoken"));
    }

    bool AwaitHeard(size_t count) {
        return Await([&] { return m_heard.size() >= count; });
    }

    /// Exchanges messages, the last of them long and sent just before the server closes.
    void ExpectAWholeConversation(WebSocketAdapter& adapter) {
        const std::string longText(10000, 'x');
        adapter.Connect();
        // The two are the opening and the server's authenticated frame; the refusal of "nonsense"
        // is the third.
        ASSERT_TRUE(AwaitHeard(2));
        adapter.Send("nonsense");
        ASSERT_TRUE(AwaitHeard(3));
        // The loop below runs no frames until the connection has closed, so the long text and the
        // close are both still to be delivered when frames run again. Neither may be lost, which
        // brings the list from 3 to 5.
        m_server.Control("sockets", {{"send", longText}, {"close", true}});
        while (adapter.IsConnectionOpen()) std::this_thread::yield();
        ASSERT_TRUE(AwaitHeard(5));
        EXPECT_THAT(m_heard, ElementsAre("open", R"(["authenticated",{}])", testing::HasSubstr("refused"), longText,
                                         "close 1000"));
    }

    std::vector<std::string> m_heard;
};

TEST_F(Adapters, TheClientReportsInOrderAndForgetsAReplacedConnection) {
    const auto client = Watch<WebSocketClient>();
    // With no connection yet, the text is dropped without an error.
    client->Send("before Init");
    client->Init("ws://127.0.0.1:1/");
    client->Connect();
    while (client->IsConnecting()) std::this_thread::yield();
    EXPECT_EQ(client->SocketState(), eSocketState::Aborted);

    // The new Init replaces the failed connection before any frame has reported it. The
    // conversation then has to begin with "open", so an error left over from the first connection
    // would fail it.
    client->Init(Address());
    ExpectAWholeConversation(*client);
}

TEST_F(Adapters, TheThreadedOneKeepsItsFirstAddressAndLosesNoLastMessage) {
    const auto client = Watch<WebSocketClientThreaded>();
    client->Init(Address());
    // The second address is ignored; were it taken, the conversation below could not open.
    client->Init("ws://127.0.0.1:1/");
    ExpectAWholeConversation(*client);

    m_heard.clear();
    client->Connect();
    ASSERT_TRUE(AwaitHeard(2));
    // A killed server sends no close frame, so the loss is reported as an error and no close
    // follows. The two further steps give a stray event the chance to show.
    m_server.Kill();
    ASSERT_TRUE(AwaitHeard(3));
    Step(2);
    EXPECT_THAT(m_heard, ElementsAre("open", testing::_, "error"));
}

TEST_F(Adapters, TheBrowserOneFollowsWhatThePageReports) {
    const auto bridge = Watch<WebSocketClientWebGL>();
    IBrowserSocketListener& page = *bridge;
    bridge->Connect();
    page.WsOnError("refused");
    Step();
    EXPECT_EQ(bridge->SocketState(), eSocketState::Aborted);

    bridge->Connect();
    // A second Connect while the first is under way has no effect of its own: a single "open" is
    // heard.
    bridge->Connect();
    page.WsOnConnected();
    Step();
    page.WsOnMessage("hello");
    page.WsOnClose();
    // The page reports both the close and the disconnection, yet only one close is passed on.
    page.WsOnDisconnected();
    EXPECT_EQ(bridge->SocketState(), eSocketState::Closed);
    EXPECT_THAT(m_heard, ElementsAre("error", "open", "hello", "close 1000"));
}

/// Notes each event that it hears by its name and data, and can refuse one.
class Hearer : public Engine::Object {
public:
    void Hear(const WebSocketEvent& ev) { heard.push_back(ev.id + " " + Engine::Json::Write(ev.data)); }
    void Refuse(const WebSocketEvent&) { throw std::runtime_error("refused by a handler"); }

    std::vector<std::string> heard;
};

TEST_F(Adapters, TheComponentFramesEventsAndHandsEachToItsHandlersInTheOrderTheyWereAdded) {
    const auto socket = Spawn<WebSocketComponent>();
    const auto hearer = Engine::Make<Hearer>();
    const WebSocketComponent::Handler hear{hearer.Get(), &Hearer::Hear};
    for (const char* ev : {"open", "refused", "chat/msg"}) socket->On(ev, hear);
    // Stands between two equal handlers, so the second of them is heard only if an exception in
    // one handler does not stop the rest.
    socket->On("chat/msg", {hearer.Get(), &Hearer::Refuse});
    socket->On("chat/msg", hear);
    bool isClosed = false;
    socket->On("close", {&m_owner, [&](const WebSocketEvent&) { isClosed = true; }});
    // A reconnection makes a new connection but keeps the component's hold on its client: one of each frame still.
    socket->Init("ws://127.0.0.1:1/");
    socket->Init(Address());
    socket->Connect();
    ASSERT_TRUE(Await([&] { return socket->IsConnected(); }));
    ASSERT_TRUE(Await([&] { return !hearer->heard.empty(); }));

    socket->Emit("no_such_event", {});
    ASSERT_TRUE(Await([&] { return hearer->heard.size() == 2; }));
    EXPECT_THAT(hearer->heard.back(), testing::HasSubstr("There is no such event")) << "so the frame itself was read";

    for (const char* frame : {"nonsense", R"(["chat/msg"])", R"([7, {}])", R"(["chat/msg", {}, "more"])"})
        SendRaw(frame);
    // Of the four frames only the last is taken, with its extra element ignored, and both Hear
    // handlers note it: 2 + 2 = 4. Neither a name without data nor a name that is a number reaches
    // a handler.
    ASSERT_TRUE(Await([&] { return hearer->heard.size() == 4; }));
    // Off matches by object and method and removes one registration, so the next chat/msg is noted
    // once, as the fifth entry.
    socket->Off("chat/msg", hear);
    SendRaw(R"(["chat/msg", [1]])");
    ASSERT_TRUE(Await([&] { return hearer->heard.size() == 5; }));
    socket->Off("chat/msg", hear);
    socket->Off("chat/msg", {hearer.Get(), &Hearer::Refuse});
    socket->Off("open", hear);
    // No handler is left for chat/msg or open, so neither this frame nor the two events raised
    // locally may add to the list.
    SendRaw(R"(["chat/msg", 2])");
    socket->EmitEvent("open");
    socket->EmitEvent(WebSocketEvent{"chat/msg", 3});
    // What comes before the close has been heard by then.
    socket->Close();
    ASSERT_TRUE(Await([&] { return isClosed; }));
    EXPECT_THAT(hearer->heard, ElementsAre("open null", testing::_, "chat/msg {}", "chat/msg {}", "chat/msg [1]"));
}

}  // namespace
}  // namespace KW::Server
