/*
 * Fetches from a local server with scripted answers and checks both ends: what the server received
 * and how the reply classifies the outcome. A reply with any HTTP status counts as answered, while
 * a cut reply, a refused call and an expired time limit have results of their own. The last test
 * follows the count of exchanges under way.
 */
#include "engine/net/HttpExchange.h"

#include <gmock/gmock.h>

#include "tests/support/engine/CannedHttpServer.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using eResult = HttpReply::eResult;
using Tests::CannedHttpServer;

TEST(HttpExchange, SendsHeadersInOrderAndTheBodyUnchanged) {
    CannedHttpServer server;
    server.Answer(200, "done", {"X-Reply: yes"});
    // The length of 3 keeps the zero byte, at which a plain literal would end.
    HttpCall call{.url = server.Url() + "a?b=c", .method = "PUT", .body = std::string("a\0b", 3)};
    // "Zebra" names the same header as "zebra": it replaces the value with 2 but keeps the first
    // one's place and spelling. The blank header is still sent.
    for (auto [name, value] : {std::pair{"zebra", "1"}, {"accept", "*/*"}, {"blank", ""}, {"Zebra", "2"}})
        call.headers.Set(name, value);

    const HttpReply reply = HttpExchange::Fetch(call);

    EXPECT_EQ(reply.body, "done");
    EXPECT_EQ(reply.headers.Find("x-reply"), "yes");
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.method + " " + request.target, "PUT /a?b=c");
    EXPECT_THAT(request.HeaderNames(), testing::ElementsAre("Host", "zebra", "accept", "blank", "Content-Length"));
    EXPECT_EQ(request.headers.Find("zebra"), "2");
    EXPECT_EQ(request.body, call.body);
}

TEST(HttpExchange, TellsAnErrorStatusFromATimeoutAndFromACutReply) {
    CannedHttpServer server;
    server.Answer(503, "busy");
    // Ten bytes are announced and four come, so the call fails and the partial body is dropped.
    // The answers are used up in order, one for each fetch below.
    server.AnswerWithBytes("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf");
    server.NeverAnswer();

    const HttpReply busy = HttpExchange::Fetch({.url = server.Url()});
    EXPECT_EQ(std::tuple(busy.result, busy.status, busy.body), std::tuple(eResult::ANSWERED, 503, "busy"));
    const HttpReply cut = HttpExchange::Fetch({.url = server.Url()});
    EXPECT_EQ(std::tuple(cut.result, cut.body), std::tuple(eResult::FAILED, ""));
    EXPECT_EQ(HttpExchange::Fetch({.url = server.Url(), .timeLimit = 20ms}).result, eResult::TIMED_OUT);
}

TEST(HttpExchange, FailsWithoutAStatusWhenItCannotOrMustNotConnect) {
    CannedHttpServer server;
    HttpCall smuggling{.url = server.Url()};
    // Sent as it stands, this value would end its line and begin a second header, c.
    smuggling.headers.Set("a", "b\r\nc: d");
    for (const HttpCall& call :
         {HttpCall{.url = CannedHttpServer::DeadUrl()}, {.url = "file:///dev/null"}, smuggling}) {
        const HttpReply reply = HttpExchange::Fetch(call);
        EXPECT_EQ(std::tuple(reply.result, reply.status), std::tuple(eResult::FAILED, 0)) << call.url;
        EXPECT_FALSE(reply.error.empty());
    }
}

TEST(HttpExchange, CountsAsInFlightUntilDoneOrDestroyed) {
    CannedHttpServer server, silent;
    silent.NeverAnswer();
    HttpExchange answered({.url = server.Url()});
    {
        // Leaving this scope destroys the unanswered exchange, which takes it out of the count.
        // Until then a wait of 1 ms must give up.
        HttpExchange abandoned({.url = silent.Url()});
        EXPECT_EQ(HttpExchange::InFlight(), 2);
        EXPECT_FALSE(HttpExchange::WaitForAll(1ms));
    }
    EXPECT_TRUE(HttpExchange::WaitForAll());
    EXPECT_EQ(HttpExchange::InFlight(), 0);
    EXPECT_TRUE(answered.Poll());
}

}  // namespace
}  // namespace Engine
