/*
 * Exercises chat over a raw socket to the local server, together with the HTTP requests that post,
 * poll and report. The fixture asks the server for its socket address, opens a connection and
 * joins a room; events are then read with Next() in order of arrival, so each one has to be
 * consumed before the next can be checked. What a refused request left behind is read from the
 * server's stored documents through control calls.
 */
#include "engine/core/Format.h"
#include "tests/localserver/LocalServerTest.h"
#include "tests/support/framework/RawSocket.h"

namespace Brim::LocalServer {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class SocketServer : public LocalServerTest {
protected:
    // The reply's URL must already carry a query, since the first parameter appended begins with
    // "&". Id and token are separate so that a test can pair one account's id with another's
    // token.
    std::string Address(const Value& playerId, const Value& token) {
        const Value url = OwnReply("findSocketServerLogic").At("urls").AsList().At(0);
        return Engine::Format("{0}&player_id={1}&authtoken={2}&lang=en", url, playerId, token);
    }

    // Consumes the three events of the handshake, so the caller's first Next() already concerns
    // what the test does itself.
    std::unique_ptr<RawSocket> OpenIn(const char* room) {
        auto socket = std::make_unique<RawSocket>(Address(m_player.At("player_id"), m_player.At("authtoken")));
        EXPECT_EQ(socket->Next(), "opened");
        EXPECT_EQ(socket->Next(), R"(["authenticated",{}])");
        socket->Send(Frame("chat/join_room", {{"room_id", room}}));
        EXPECT_THAT(socket->Next(), HasSubstr("chat/joined_room"));
        return socket;
    }

    static std::string Frame(const char* event, const Dictionary& data) {
        return Engine::Json::Write(List{event, data});
    }
    // The sender's id travels inside the message, so passing an account other than the socket's
    // own makes a forgery.
    static Dictionary Message(const Dictionary& sender, const char* room, const char* text) {
        return {{"room_id", room}, {"player_id", sender.At("player_id")}, {"message", text}, {"n", 0}};
    }

    // Initialised after the base class, whose m_server it uses.
    Dictionary m_other = m_server.Control("account");
};

TEST_F(SocketServer, TurnsAwayABadTokenAndAnotherPlayersId) {
    EXPECT_EQ(RawSocket(Address(m_player.At("player_id"), "guess")).Next(), "failed");
    EXPECT_EQ(RawSocket(Address(m_other.At("player_id"), m_player.At("authtoken"))).Next(), "failed");
}

TEST_F(SocketServer, RefusesBadFramesAndCarriesOn) {
    const auto socket = OpenIn("global_chat");
    // Broken JSON, an event without data, an unknown event, a message with fields missing and a
    // forged sender. All use one socket, so a refusal must not end the connection.
    for (const std::string& frame : {std::string("not json"), std::string(R"(["chat/msg"])"), Frame("dance", {}),
                                     Frame("chat/msg", {{"room_id", "global_chat"}}),
                                     Frame("chat/msg", Message(m_other, "global_chat", "forged"))}) {
        socket->Send(frame);
        EXPECT_THAT(socket->Next(), HasSubstr(R"(["refused")")) << frame;
    }
    EXPECT_EQ(Fetch(Prepare("emitChatMessage", {{"data", Message(m_other, "global_chat", "forged")}})).status, 403);

    socket->Send(Frame("chat/msg", Message(m_player, "elsewhere", "unheard")));
    EXPECT_THAT(socket->Next(), AllOf(HasSubstr(R"(["refused")"), HasSubstr("no room")));
    // Seq 1 shows that no refused message took a number in the room; the brace in the pattern
    // keeps 10 from matching.
    socket->Send(Frame("chat/msg", Message(m_player, "global_chat", "genuine")));
    EXPECT_THAT(socket->Next(), AllOf(HasSubstr("genuine"), HasSubstr(R"("seq":1})")));
    socket->Close();
    EXPECT_EQ(socket->Next(), "closed 1000");
}

TEST_F(SocketServer, AnIdThatNoFeatureOwnsNamesNoRoomAndStoresNothing) {
    // "global_chat2" begins with a real room's id, so a match by prefix would let it through.
    for (const char* room : {"made up", "global_chat2", "clan"}) {
        const Engine::HttpReply reply = Fetch(Prepare("emitChatMessage", {{"data", Message(m_player, room, "hi")}}));
        EXPECT_EQ(reply.status, 404) << room;
        EXPECT_THAT(reply.body, HasSubstr("no room"));
        EXPECT_TRUE(m_server.Control("document", {{"name", std::string("chat:") + room}}).IsEmpty()) << room;
        const Dictionary polled = OwnReply("pollChatHistory", {{"rooms", Dictionary{{room, 0.0}}}});
        EXPECT_FALSE(polled.At("history").AsDictionary().Has(room)) << room;
    }
}

TEST_F(SocketServer, PollingConfirmsAnOwnMessageOnlyOnce) {
    Call("emitChatMessage", {{"data", Message(m_player, "global_chat", "hello")}});
    // The account is copied so that adding "rooms" does not change it. The room is asked for from
    // 0.0 each time, so the fall from 1 to 0 comes from what the server remembers, not from a
    // later starting point.
    const auto poll = [&](const Dictionary& who) {
        const Dictionary fields = who.Copy();
        fields.Set("rooms", Dictionary{{"global_chat", 0.0}});
        return OwnReply("pollChatHistory", fields).At("history").AsDictionary().At("global_chat").AsList().Count();
    };
    EXPECT_EQ(poll(m_player), 1);
    EXPECT_EQ(poll(m_player), 0);
    EXPECT_EQ(poll(m_other), 1);
}

TEST_F(SocketServer, StoresOnlyBoundedMessagesAndReports) {
    // The bulk sits in an extra field, so the limit must cover the whole message and not just its
    // short text.
    const Dictionary bloated = Message(m_player, "global_chat", "hello");
    bloated.Set("card", std::string(60000, 'c'));
    for (int post = 0; post < 3; ++post) {
        const Engine::HttpReply reply = Fetch(Prepare("emitChatMessage", {{"data", bloated}}));
        EXPECT_EQ(reply.status, 400);
        EXPECT_THAT(reply.body, HasSubstr("too large"));
    }
    EXPECT_FALSE(m_server.Control("document", {{"name", "chat:global_chat"}}).Has("messages"));
    // Overlong text is cut, not refused.
    Call("emitChatMessage", {{"data", Message(m_player, "global_chat", std::string(2000, 'm').c_str())}});
    const Dictionary room = m_server.Control("document", {{"name", "chat:global_chat"}});
    // As long as the clans' game data lets the chat's field take.
    EXPECT_EQ(room.At("messages").AsList().At(0).AsDictionary().At("message").AsText().size(), 350);
    // Changed while the server runs: the next message, at index 1, is already cut to 20.
    m_server.Control("gamedata", {{"id", "clans"}, {"set", Dictionary{{"clan_message_limit", 20}}}});
    Call("emitChatMessage", {{"data", Message(m_player, "global_chat", std::string(2000, 'n').c_str())}});
    const Dictionary later = m_server.Control("document", {{"name", "chat:global_chat"}});
    EXPECT_EQ(later.At("messages").AsList().At(1).AsDictionary().At("message").AsText().size(), 20);

    // Reports are looked up by the reported player's id, so a stored one would show under
    // m_other's.
    const Engine::HttpReply report = Fetch(Prepare("reportPlayer", {{"reported_player_id", m_other.At("player_id")},
                                                                    {"report_type", "CHEATING"},
                                                                    {"reason", std::string(60000, 'r')}}));
    EXPECT_EQ(report.status, 400);
    EXPECT_FALSE(m_server.Control("document", {{"name", "reports"}}).Has(m_other.At("player_id").AsText()));
}

TEST_F(SocketServer, ClosesTheSocketOfABannedPlayer) {
    const auto socket = OpenIn("global_chat");
    m_server.Control("ban", {{"player_id", m_player.At("player_id")}});
    EXPECT_EQ(socket->Next(), "closed 1000");
}

TEST_F(SocketServer, ItsDeathReachesTheClientAsAFailureAndThenAClose) {
    const auto socket = OpenIn("global_chat");
    // A ban gives a close alone; here the failure has to come before it.
    m_server.Kill();
    EXPECT_EQ(socket->Next(), "failed");
    EXPECT_EQ(socket->Next(), "closed 1000");
}

}  // namespace
}  // namespace Brim::LocalServer
