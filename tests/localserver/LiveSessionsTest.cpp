/*
 * Drives the live session service over real links, with clients that write each JSON message by
 * hand. A LiveClient connects, signs in and then sends operations; whatever arrives is stored in
 * order until a test asks for it by its op. The fixture supplies accounts and a ready pair of
 * players, while the server's control calls set network conditions and pace and show the sessions
 * from inside. Nothing runs in the background on the client side, so messages are taken in only
 * while a test is waiting in Next or calling Poll.
 */
#include <chrono>
#include <thread>

#include "engine/net/LiveLink.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using Engine::LiveLink;

// The limit for an answer that should come. A wait ends as soon as the message is there, so the
// full time is spent only when a test is failing.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kBrief = std::chrono::milliseconds(300);  ///< To see that nothing comes.
constexpr int kPollMs = 5;

/// One client of the session service, speaking its messages by hand.
class LiveClient {
public:
    // Connects to the port at the end of the server's URL; stoi stops at the first character that
    // is no digit, so "8080/" gives 8080. The constructor then polls until the link reports its
    // connection, or gives up after kPatience without failing the test itself.
    LiveClient(const TestServer& server, Dictionary account) : m_account(std::move(account)) {
        const std::string url = server.Url();
        const auto colon = url.rfind(':');
        m_link = LiveLink::Connect("127.0.0.1", std::stoi(url.substr(colon + 1)));
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!Poll() && std::chrono::steady_clock::now() < deadline) continue;
    }

    const std::string& PlayerId() const { return m_account.At("player_id").AsText(); }

    // Flushes at once, because a test may go on to sleep or wait on another client without polling
    // this one. Unreliable sending is for messages that the service may lose, such as records and
    // pings.
    void Send(const Dictionary& message, bool reliable = true) {
        m_link->Send(m_link->Server(), Engine::Json::Write(message), reliable);
        m_link->Flush();
    }

    // Without a token the account's own is used and the answer gets the full patience. A token
    // given by the caller is expected to be wrong, so the wait is brief and the result is normally
    // empty.
    Dictionary SignIn(const std::string& token = {}) {
        Send({{"op", "auth"},
              {"auth", Dictionary{{"player_id", PlayerId()},
                                  {"token", token.empty() ? m_account.At("authtoken").AsText() : token}}}});
        return Next("auth", token.empty() ? kPatience : kBrief);
    }

    /// The next message with this op, the others being kept for later. Empty when none came in time.
    Dictionary Next(const std::string& op, std::chrono::milliseconds patience = kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            // The search runs from the oldest message, so equal ops come out in the order in which
            // they arrived. Each message is handed out once: a second call with the same op needs
            // a second message.
            const auto kept = std::ranges::find_if(
                m_kept, [&](const Dictionary& message) { return message.Get("op").ToString() == op; });
            if (kept != m_kept.end()) {
                // Taken out before the erase, which invalidates the iterator.
                const Dictionary found = *kept;
                m_kept.erase(kept);
                return found;
            }
            // Checked only after the search, so a message from the last poll is still found, and
            // one already kept is returned even with no time left.
            if (std::chrono::steady_clock::now() >= deadline) return {};
            Poll();
        }
    }

    bool IsConnected() const { return m_link->IsConnected(m_link->Server()); }
    /// Keeps what arrives; true when the link has connected.
    bool Poll() {
        bool connected = false;
        for (const LiveLink::Event& event : m_link->Poll(kPollMs)) {
            // Messages are stored even in the batch that reports the connection, so none is lost
            // while the constructor waits.
            if (event.type == LiveLink::eEvent::Message) m_kept.push_back(Tests::ParsedJson(event.text).AsDictionary());
            connected |= event.type == LiveLink::eEvent::Connected;
        }
        return connected;
    }

private:
    Dictionary m_account;
    std::unique_ptr<LiveLink> m_link;
    std::vector<Dictionary> m_kept;
};

class LiveSessionsTest : public LocalServerTest {
protected:
    Dictionary NewAccount() const { return m_server.Control("account"); }

    /// Two signed-in players in one session, made by the first and joined by the second through its values.
    void Pair(LiveClient& first, LiveClient& second) {
        first.SignIn();
        second.SignIn();
        const Dictionary props{{"lobby_id", "duel"}, {"tier", 3}};
        // With no session open and no "create", a random start has to fail. This shows that the
        // session joined below is the one made here.
        first.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"props", props}});
        EXPECT_EQ(first.Next("start_failed").Get("reason").ToString(), "GameDoesNotExist");
        first.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"create", true}, {"props", props}});
        EXPECT_TRUE(first.Next("joined").Get("master").ToBool());
        second.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"props", props}});
        const Dictionary joined = second.Next("joined");
        EXPECT_FALSE(joined.Get("master").ToBool());
        EXPECT_EQ(joined.Get("players").AsList().Count(), 2);
        // Takes this notice out of the first client's store, so a test that later waits for
        // "player_joined" sees only a new arrival.
        EXPECT_EQ(first.Next("player_joined").Get("player_id").ToString(), second.PlayerId());
    }

    static Dictionary Record(const std::string& playerId, int state) {
        return {{"op", "record"}, {"record", Dictionary{{"PlayerId", playerId}, {"State", state}}}};
    }
};

TEST_F(LiveSessionsTest, PairsTwoPlayersByTheirValuesAndPassesRecordsAndCallsBetweenThem) {
    LiveClient first(m_server, m_player);
    LiveClient second(m_server, NewAccount());
    Pair(first, second);

    first.Send(Record(first.PlayerId(), 2), false);
    EXPECT_EQ(second.Next("record").Get("record").AsDictionary().Get("State").ToInt(), 2);
    second.Send({{"op", "rpc"}, {"call", 2}, {"args", List{0, "Touchdown", 7, 30.5, 1, 1, 20}}});
    const Dictionary call = first.Next("rpc");
    EXPECT_EQ(call.Get("call").ToInt(), 2);
    EXPECT_EQ(call.Get("args").AsList().At(1).ToString(), "Touchdown");

    const Dictionary sessions = m_server.Control("live").Get("sessions").AsList().At(0).AsDictionary();
    EXPECT_EQ(sessions.Get("players").AsList().Count(), 2);
}

TEST_F(LiveSessionsTest, ListsItsRegionsAndMatchesOnlyWithinTheRegionThatAClientFixes) {
    LiveClient first(m_server, m_player);
    LiveClient second(m_server, NewAccount());
    first.SignIn();
    second.SignIn();
    first.Send({{"op", "regions"}});
    const List regions = first.Next("regions").Get("regions").AsList();
    ASSERT_GT(regions.Count(), 1);
    EXPECT_EQ(regions.At(0).AsDictionary().Get("code").ToString(), "ussc");

    const Dictionary europe{{"fixed_region", "eu"}};
    // Here the region comes from the client's "app" values and not from the message itself.
    first.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"create", true}, {"app", europe}});
    EXPECT_EQ(first.Next("joined").Get("region").ToString(), "eu");
    // Without a region of its own, the other client is in the first one, where the session is not.
    second.Send({{"op", "lobby"}, {"lobby_id", "duel"}});
    EXPECT_EQ(second.Next("sessions").Get("sessions").AsList().Count(), 0);
    second.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}});
    EXPECT_EQ(second.Next("start_failed").Get("reason").ToString(), "GameDoesNotExist");
    // The same request as the one just refused, with only the region added, so the region alone
    // makes the difference.
    second.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"app", europe}});
    EXPECT_EQ(second.Next("joined").Get("players").AsList().Count(), 2);
}

TEST_F(LiveSessionsTest, RefusesWhatAClientMayNotSendAndPassesNothingOfIt) {
    LiveClient first(m_server, m_player);
    LiveClient second(m_server, NewAccount());
    Pair(first, second);

    // Another player's record, a call that does not exist, and one too long to carry.
    second.Send(Record(first.PlayerId(), 5));
    EXPECT_FALSE(second.Next("refused").IsEmpty());
    second.Send({{"op", "rpc"}, {"call", 9}, {"args", List{}}});
    EXPECT_FALSE(second.Next("refused").IsEmpty());
    second.Send({{"op", "rpc"}, {"call", 6}, {"args", List{std::string(600, 'x'), "", 0}}});
    EXPECT_FALSE(second.Next("refused").IsEmpty());
    // A call between two that exist, and messages far larger than any the game sends, which are not repeated back.
    const std::string bulk(8192, 'x');
    const Dictionary others[] = {
        {{"op", "rpc"}, {"call", 1.5}, {"args", List{}}},
        {{"op", "ping"}, {"t", bulk}},
        {{"op", "start"}, {"lobby_id", "duel"}, {"create", true}, {"props", Dictionary{{"tier", bulk}}}},
        {{"op", bulk}},
    };
    // Each refusal must also stay under 200 characters. A reply that quoted the 8192 characters of
    // bulk would fail, and so would let a small client make the server send a lot.
    for (const Dictionary& message : others) {
        second.Send(message);
        const Dictionary refused = second.Next("refused");
        EXPECT_FALSE(refused.IsEmpty()) << Engine::Json::Write(message).substr(0, 40);
        EXPECT_LT(Engine::Json::Write(refused).size(), 200u);
    }
    // The oversized ping must not be answered as a ping in addition to being refused.
    EXPECT_TRUE(second.Next("pong", kBrief).IsEmpty());
    // Three refusals from the single messages and four from the list make 7.
    EXPECT_EQ(m_server.Control("live").Get("refused").ToInt(), 7);

    // The opponent plays on: what comes next from the same client still reaches it, and nothing refused did.
    second.Send(Record(second.PlayerId(), 4), false);
    // Messages are found oldest first, so had the forged record with State 5 been passed on, it
    // would turn up here in place of State 4.
    const Dictionary record = first.Next("record").Get("record").AsDictionary();
    EXPECT_EQ(record.Get("PlayerId").ToString(), second.PlayerId());
    EXPECT_EQ(record.Get("State").ToInt(), 4);
    EXPECT_TRUE(first.Next("rpc", kBrief).IsEmpty());
}

TEST_F(LiveSessionsTest, SeatsAPlayerOnceWhateverTheDevicesHeSignsInOn) {
    LiveClient first(m_server, m_player);
    // Both clients use the same account, as one player on two devices.
    LiveClient twin(m_server, m_player);
    first.SignIn();
    twin.SignIn();
    const Dictionary props{{"lobby_id", "duel"}, {"tier", 3}};
    first.Send({{"op", "start"}, {"lobby_id", "duel"}, {"name", "duel-1"}, {"create", true}, {"props", props}});
    EXPECT_TRUE(first.Next("joined").Get("master").ToBool());

    // The session has one player and so a free seat, yet the same player is told that it is full.
    // The random start below passes over it in the same way and finds no other.
    twin.Send({{"op", "start"}, {"lobby_id", "duel"}, {"name", "duel-1"}});
    EXPECT_EQ(twin.Next("start_failed").Get("reason").ToString(), "GameFull");
    twin.Send({{"op", "start"}, {"lobby_id", "duel"}, {"random", true}, {"props", props}});
    EXPECT_EQ(twin.Next("start_failed").Get("reason").ToString(), "GameDoesNotExist");
    EXPECT_TRUE(first.Next("player_joined", kBrief).IsEmpty());
    const Dictionary session = m_server.Control("live").Get("sessions").AsList().At(0).AsDictionary();
    EXPECT_EQ(session.Get("players").AsList().Count(), 1);
}

TEST_F(LiveSessionsTest, TurnsAWrongTokenAwayAndLetsNoOneInBeforeSigningIn) {
    LiveClient client(m_server, m_player);
    client.Send({{"op", "start"}, {"lobby_id", "duel"}, {"create", true}});
    // This removes the first refusal from the store, so the one expected after the wrong token
    // must be a new message.
    EXPECT_FALSE(client.Next("refused").IsEmpty());

    EXPECT_TRUE(client.SignIn("not-the-token").IsEmpty());
    EXPECT_FALSE(client.Next("refused").IsEmpty());
    // The refusal arrives before the link closes, so the client keeps polling to notice the end.
    // The count stops the loop if the server never hangs up.
    for (int polls = 0; polls < 1000 && client.IsConnected(); ++polls) client.Poll();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(m_server.Control("live").Get("sessions").AsList().IsEmpty());
}

TEST_F(LiveSessionsTest, TellsThePlayerWhoStaysThatTheOtherLeftAndReopensTheSessionByName) {
    LiveClient first(m_server, m_player);
    // Held by pointer so that the test can destroy the client, and its link with it, while the
    // first plays on.
    auto second = std::make_unique<LiveClient>(m_server, NewAccount());
    Pair(first, *second);
    second.reset();
    EXPECT_FALSE(first.Next("player_left").IsEmpty());

    const std::string session =
        m_server.Control("live").Get("sessions").AsList().At(0).AsDictionary().Get("name").ToString();
    LiveClient third(m_server, NewAccount());
    third.SignIn();
    // The name alone is enough to take the seat that was left; no lobby, values or "random" are
    // sent.
    third.Send({{"op", "start"}, {"name", session}});
    EXPECT_EQ(third.Next("joined").Get("name").ToString(), session);
    EXPECT_FALSE(first.Next("player_joined").IsEmpty());
}

TEST_F(LiveSessionsTest, KeepsReliableMessagesInOrderThroughLossAndDelay) {
    // Set before the clients connect, so signing in and pairing go through the same bad network as
    // the calls.
    m_server.Control("live", {{"drop", 0.5}, {"delay", 0.05}, {"jitter", 0.03}, {"seed", 7}});
    LiveClient first(m_server, m_player);
    LiveClient second(m_server, NewAccount());
    Pair(first, second);

    constexpr int kCalls = 40;
    for (int index = 0; index < kCalls; ++index)
        second.Send({{"op", "rpc"}, {"call", 2}, {"args", List{index, "", 1, 0.0, 0, 0, 0}}});
    // Each call carries its index and the oldest is read first. A lost, repeated or overtaken call
    // would shift the numbers: if call 5 were missing, the sixth read would give 6.
    for (int index = 0; index < kCalls; ++index) EXPECT_EQ(first.Next("rpc").Get("args").AsList().At(0).ToInt(), index);
}

TEST_F(LiveSessionsTest, RunsTheSessionClockAtItsPaceAndTellsEachClientThePace) {
    // A pace of 0 would stop the session clock; the control call reports the refusal as an
    // exception.
    EXPECT_THROW(m_server.Control("live", {{"pace", 0}}), std::runtime_error);
    m_server.Control("live", {{"pace", 4}});
    LiveClient first(m_server, m_player);
    LiveClient second(m_server, NewAccount());
    EXPECT_EQ(first.SignIn().Get("pace").ToDouble(), 4);
    second.SignIn();
    first.Send({{"op", "start"}, {"lobby_id", "duel"}, {"create", true}});
    EXPECT_EQ(first.Next("joined").Get("pace").ToDouble(), 4);

    // Started before the first ping and read after the second pong, so the measured wall time
    // encloses both answers.
    const auto sent = std::chrono::steady_clock::now();
    first.Send({{"op", "ping"}, {"t", 0}}, false);
    const Dictionary before = first.Next("pong");
    // The first answer is already in and the second ping not yet sent, so the server's two
    // readings lie at least this pause apart.
    std::this_thread::sleep_for(kBrief);
    first.Send({{"op", "ping"}, {"t", 0}}, false);
    const Dictionary after = first.Next("pong");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ASSERT_FALSE(before.IsEmpty() || after.IsEmpty());
    EXPECT_EQ(after.Get("pace").ToDouble(), 4);
    // The two pings were answered at least the pause apart, and at most the whole wait.
    const double session = after.Get("time").ToDouble() - before.Get("time").ToDouble();
    // At pace 4 the pause of 0.3 s has to show as at least 1.2 s of session time. If the whole
    // exchange took 0.35 s, it may show as 1.4 s at most.
    EXPECT_GE(session, 4 * std::chrono::duration<double>(kBrief).count());
    EXPECT_LE(session, 4 * wall);
}

}  // namespace
}  // namespace Brim::LocalServer
