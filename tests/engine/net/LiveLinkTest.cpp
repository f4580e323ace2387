#include "engine/net/LiveLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Polls the link until an event of this type comes, or the patience runs out.
std::optional<LiveLink::Event> Await(LiveLink& link, LiveLink::eEvent type, Clock::duration patience) {
    for (const auto deadline = Clock::now() + patience; Clock::now() < deadline;)
        for (const LiveLink::Event& event : link.Poll(5))
            if (event.type == type) return event;
    return std::nullopt;
}

// A peer that stops answering (its process killed, say) is given up once its time-out has passed since the first send
// that it left unanswered: not at the library's next attempt to send, whose waits double, which would come as much as
// twice as late.
TEST(LiveLink, GivesUpAPeerThatFallsSilentOnceItsTimeOutHasPassed) {
    const auto server = LiveLink::Listen(0, 4);
    const auto client = LiveLink::Connect("127.0.0.1", server->Port());
    std::optional<LiveLink::Event> joined, connected;
    for (const auto deadline = Clock::now() + 10s; !(joined && connected) && Clock::now() < deadline;) {
        if (!connected) connected = Await(*client, LiveLink::eEvent::Connected, 5ms);
        if (!joined) joined = Await(*server, LiveLink::eEvent::Connected, 5ms);
    }
    ASSERT_TRUE(joined && connected);

    // A while of talk first, as in a match: the round trip that the library learns sets its waits between sends.
    for (int exchange = 0; exchange < 50; ++exchange) {
        server->Send(joined->peer, "ping", true);
        server->Flush();
        ASSERT_TRUE(Await(*client, LiveLink::eEvent::Message, 10s));
        client->Send(client->Server(), "pong", true);
        client->Flush();
        ASSERT_TRUE(Await(*server, LiveLink::eEvent::Message, 10s));
    }

    constexpr auto kTimeout = 5s;
    server->SetTimeout(joined->peer, std::chrono::duration<double>(kTimeout).count());
    // From here on the client polls no more, and so answers nothing.
    server->Send(joined->peer, "are you there?", true);
    server->Flush();
    const auto sent = Clock::now();
    const std::optional<LiveLink::Event> gone = Await(*server, LiveLink::eEvent::TimedOut, 4 * kTimeout);
    ASSERT_TRUE(gone) << "the silent peer was never given up";
    EXPECT_EQ(gone->peer, joined->peer);
    const auto after = Clock::now() - sent;
    EXPECT_GE(after, kTimeout - 50ms);
    // Within a few polls: the library's own next send would come anywhere up to a whole time-out later.
    EXPECT_LT(after, kTimeout + 300ms);
    EXPECT_FALSE(server->IsConnected(joined->peer));
}

}  // namespace
}  // namespace Engine
