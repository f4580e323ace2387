#include "game/devtools/drive/ServerRemote.h"

#include <gtest/gtest.h>

#include "engine/net/HttpExchange.h"
#include "tests/support/framework/TestServer.h"

namespace Brim {
namespace {

TEST(ServerRemote, HoldsForEveryAnswerExceptOneThatTheScriptDelayed) {
    const TestServer server;
    ServerRemote remote(server.Url(), 1000);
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

}  // namespace
}  // namespace Brim
