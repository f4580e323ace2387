/*
 * Checks how a remote keeps a test server in step with a clock that the test sets by hand: which
 * answers it waits for, and which time the server reads.
 */
#include "game/devtools/drive/ServerRemote.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/ScopeGuard.h"
#include "engine/net/BeforeSending.h"
#include "engine/net/HttpExchange.h"
#include "tests/support/framework/TestServer.h"

namespace Brim {
namespace {

TEST(ServerRemote, HoldsForEveryAnswerExceptOneThatTheScriptDelayed) {
    const TestServer server;
    ServerRemote remote(server.Url(), 1000);
    // The request for "ip" goes out at 1000 and is held back for 0.5 s, so its answer is still out
    // at 1000.4 and in at 1000.6, while the one for "reachability" is there at once.
    remote.Control("delay", {{"match", "ip"}, {"seconds", 0.5}});

    Engine::HttpExchange delayed({.url = server.Url() + "ip"});
    Engine::HttpExchange prompt({.url = server.Url() + "reachability"});
    for (auto [now, arrived] : {std::pair{1000.0, false}, {1000.4, false}, {1000.6, true}}) {
        remote.FollowClock(now);
        remote.AwaitAnswers();
        EXPECT_TRUE(prompt.Poll());
        EXPECT_EQ(delayed.Poll(), arrived) << now;
    }
}

TEST(ServerRemote, TheServerReadsTheGamesClockAsItStoodWhenTheWholeSecondLastChanged) {
    const TestServer server;
    ServerRemote remote(server.Url(), 1000);
    Engine::SetBeforeSending([&] { remote.SendClock(); });
    // The hook refers to the local remote, so this guard, declared after it, unhooks first when
    // the test ends.
    const Engine::ScopeGuard unhook([] { Engine::SetBeforeSending(nullptr); });
    const auto serverTime = [&] {
        const Engine::HttpReply reply = Engine::HttpExchange::Fetch({.url = server.Url() + "ping", .method = "POST"});
        return Engine::Json::Parse(reply.body).value_or(Engine::Value()).To<Engine::Dictionary>().Get("sts").ToDouble();
    };
    // 1001.9 lies in the same whole second as 1001.2, so the server still reads 1001.2.
    for (auto [now, seen] : {std::pair{1000.5, 1000.0}, {1001.2, 1001.2}, {1001.9, 1001.2}, {1004.1, 1004.1}}) {
        remote.FollowClock(now);
        EXPECT_EQ(serverTime(), seen) << now;
    }
    remote.FollowClock(1005.5);
    EXPECT_EQ(remote.Control("clock", {}).Get("now").ToDouble(), 1005.5) << "a control reads it too";
}

}  // namespace
}  // namespace Brim
