/*
 * Drives the local server's game API over HTTP and checks what it answers and how often its
 * handlers took effect. The server is scripted through Control, which sets handlers, the clock,
 * accounts and faults, while Prepare builds a signed request for the player in m_player and Fetch
 * sends it. Call and OwnReply take the reply apart, the first as a whole and the second down to
 * the entry of the command that was asked. Runs is the measure behind the rules on retries,
 * replays and crashes: its count is kept across a restart, while a scripted handler is set again
 * after one. Tests that depend on time freeze the server's clock first and then move it by hand.
 */
#include <thread>

#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/encoding/Encryption.h"
#include "localserver/store/AnswerLog.h"
#include "localserver/web/WebServer.h"
#include "tests/localserver/LocalServerTest.h"
#include "tests/support/engine/Required.h"

namespace Brim::LocalServer {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test starts with a "spend" handler for signed-in players, the plain request that most of
// them send and count.
class GameApi : public LocalServerTest {
protected:
    GameApi() { ScriptSpend(); }
    // Called by the constructor, and again by the tests that go on to spend after a Restart.
    void ScriptSpend() { m_server.Control("handler", {{"id", "spend"}, {"signed_in", true}}); }
};

// Sets the header on a call that Prepare has signed already, so the signature no longer fits a
// header that it covers. The call is taken by value, which leaves the caller's own as it was.
Engine::HttpCall WithHeader(Engine::HttpCall call, const char* name, const char* value) {
    call.headers.Set(name, value);
    return call;
}

TEST_F(GameApi, RefusesBadRequestsWithAReasonAndChangesNothing) {
    // A second account, whose player_id is sent below along with the first player's token.
    const Dictionary other = m_server.Control("account");
    Engine::HttpCall tampered = Prepare("spend");
    // A trailing space leaves the JSON valid, so the signature alone can be the reason for
    // refusing this body.
    tampered.body = Tests::Required(tampered.body, "the signed body") + " ";

    // Each case is wrong in one respect, and the text expected in the body tells which check
    // refused it, since several share a status. Signed takes the body as it is written, so broken
    // JSON arrives under a valid signature and gets as far as the parser. The 100,000 open
    // brackets ask for nesting that would exhaust the stack of a parser that recursed without a
    // limit. The padding alone fills kMaxBodyBytes, so the fields around it take the body over the
    // limit.
    const std::tuple<Engine::HttpCall, int, const char*> cases[] = {
        {tampered, 403, "signature"},
        {WithHeader(Prepare("spend"), "x-kw-nonce", "8"), 403, "signature"},
        {WithHeader(Prepare("spend"), "x-kw-developer", "guess"), 403, "developer"},
        {Prepare("spend", {{"authtoken", "guess"}}), 401, "token"},
        {Signed("api/spend", R"({"nonce":1,"session_ts":1})"), 401, "token"},
        {Prepare("spend", {{"player_id", other.At("player_id")}}), 403, "another player"},
        {Prepare("spend", {{"padding", std::string(WebServer::kMaxBodyBytes, 'x')}}), 413, "limit"},
        {Signed("api/spend", R"({"nonce":)"), 400, "JSON object"},
        {Signed("api/spend", "[1]"), 400, "JSON object"},
        {Signed("api/spend", std::string(100000, '[')), 400, "JSON object"},
        {Prepare("spend", {{"nonce", List()}}), 400, "nonce"},
        {Prepare("spend", {{"data_versions", 3}}), 400, "data_versions"},
        {Prepare("noSuchThing"), 404, "noSuchThing"},
    };
    for (const auto& [call, status, reason] : cases) {
        const Engine::HttpReply reply = Fetch(call);
        EXPECT_EQ(reply.status, status) << reason << reply.error;
        EXPECT_THAT(reply.body, HasSubstr(reason));
    }
    // The count must still be 0 after all the refusals; the good call then moves it to 1, which
    // shows that a run would have been seen.
    EXPECT_EQ(Runs("spend"), 0);
    Call("spend");
    EXPECT_EQ(Runs("spend"), 1);
}

TEST_F(GameApi, SignsOnlyASCIIBodies) {
    // The signature is taken over ASCII, where "?" stands for every other character.
    for (const char* name : {"Ab\u00e9", "Ab\u4e2d", "Ab\U0001F600"}) {
        // The body is put together by hand because Prepare would escape these letters. The three
        // names end in characters that take two, three and four bytes in UTF-8.
        const Engine::HttpReply reply =
            Fetch(Signed("api/spend", R"({"nonce":1,"name":")" + std::string(name) + "\"}"));
        EXPECT_EQ(reply.status, 400) << name;
        EXPECT_THAT(reply.body, HasSubstr("not ASCII"));
    }
    EXPECT_EQ(Call("spend", {{"name", "Ab\u00e9"}}).Count(), 1) << "escaped as the client writes it";
    EXPECT_EQ(Runs("spend"), 1);
}

TEST_F(GameApi, RefusesATextLongerThanAnyTheClientSends) {
    const std::string longest(kMostTextBytes, 'x');
    // Exactly kMostTextBytes is still allowed, both at the top of the body and nested inside a
    // list.
    EXPECT_EQ(Call("spend", {{"name", longest}, {"list", List{Dictionary{{"name", longest}}}}}).Count(), 1);
    const std::string tooLong = longest + "x";
    // One byte more is refused wherever it stands: as a value, as a value deep in a list, and as a
    // key.
    for (const Dictionary& fields :
         {Dictionary{{"name", tooLong}}, Dictionary{{"list", List{Dictionary{{"name", tooLong}}}}},
          Dictionary{{tooLong, 1}}}) {
        const Engine::HttpReply reply = Fetch(Prepare("spend", fields));
        EXPECT_EQ(reply.status, 400);
        EXPECT_THAT(reply.body, HasSubstr("longer than any"));
    }
    // The one run is that of the longest text allowed, sent first.
    EXPECT_EQ(Runs("spend"), 1);
}

TEST_F(GameApi, DecliningUndoesTheChangesAndTheCommands) {
    // The handler both issues a command and declines, so a reply without "setCoins" shows that the
    // command was dropped and not merely left unused.
    m_server.Control("handler",
                     {{"id", "buy"}, {"commands", Dictionary{{"setCoins", Dictionary()}}}, {"decline", "TOO_POOR"}});
    EXPECT_EQ(Engine::Json::Write(Call("buy")), R"({"buy":{"status":"TOO_POOR"}})");
    // The count of runs is undone with the rest, so it stays at 0 although the handler's own
    // status came back.
    EXPECT_EQ(Runs("buy"), 0);
}

TEST_F(GameApi, GivesARepeatedRequestItsFirstAnswerEvenAfterACrash) {
    // The nonce is fixed so that the same request can be built again after the restart. An account
    // gets its own secret key, so an equal body later means the stored answer and not a second
    // account.
    const Engine::HttpCall create = Prepare("createAccount", {{"nonce", 50}, {"send_count", 1}});
    const std::string first = Fetch(create).body;
    // Kill comes right after the reply, so the answer must have been stored by the time it was
    // sent.
    m_server.Kill();
    m_server.Restart();

    // A higher send_count alone marks a retry. A different session_ts makes it another request
    // despite the equal nonce, and that one gets an answer of its own.
    EXPECT_EQ(Fetch(Prepare("createAccount", {{"nonce", 50}, {"send_count", 2}})).body, first);
    EXPECT_NE(Fetch(Prepare("createAccount", {{"nonce", 50}, {"session_ts", 1001.0}})).body, first);
}

TEST_F(GameApi, GivesARetryItsFirstAnswerWholeShortOrLong) {
    // Short answers are kept as they are and long ones packed: either comes back byte for byte.
    for (const size_t bytes : {size_t{10}, size_t{500}, size_t{3000}}) {
        // Hex doubles the length, so the fillers are 20, 1000 and 6000 characters. Being random,
        // they cannot be packed to much less than half, and a mix-up between two answers would
        // show.
        m_server.Control("handler", {{"id", "echo"},
                                     {"signed_in", true},
                                     {"reply", Dictionary{{"filler", Engine::ToHex(Engine::RandomBytes(bytes))}}}});
        // The size serves as the nonce too, which makes each round a new request.
        const int nonce = static_cast<int>(bytes);
        const Engine::HttpReply first = Fetch(Prepare("echo", {{"nonce", nonce}, {"send_count", 1}}));
        ASSERT_EQ(first.status, 200) << bytes;
        EXPECT_EQ(Fetch(Prepare("echo", {{"nonce", nonce}, {"send_count", 2}})).body, first.body) << bytes;
    }
    // Six requests were sent but only three ran, one for each size.
    EXPECT_EQ(Runs("echo"), 3);
}

TEST_F(GameApi, RefusesARequestThatReusesTheNonceAndTimesOfAnother) {
    // These fields are what the later requests reuse. The send_count starts at 4 to leave room for
    // a lower one below.
    const Dictionary made{{"nonce", 9}, {"submit_ts", 2000.0}, {"send_count", 4}};
    // Lays the given fields over a copy, so nothing set for one request is carried into the next.
    const auto spend = [&](const Dictionary& fields) {
        Dictionary body = made.Copy();
        for (const auto& [key, value] : fields) body.Set(key, value);
        return Fetch(Prepare("spend", body));
    };
    const std::string first = spend({{"amount", 1}}).body;
    // The send_count and "rt" may differ between attempts without making it another request.
    EXPECT_EQ(spend({{"amount", 1}, {"send_count", 5}, {"rt", 3.5}}).body, first) << "a retry";
    EXPECT_EQ(spend({{"amount", 1}}).body, first) << "the first attempt again, as a dropped connection resends it";

    // A changed amount under the same nonce and times is a different request, and must not be
    // given the first one's answer. A send_count of 1 lies below the 4 that was answered, so it
    // cannot be a retry of it and is refused too.
    const std::tuple<Dictionary, const char*> others[] = {
        {{{"amount", 2}, {"send_count", 5}}, "another request"},
        {{{"amount", 1}, {"send_count", 1}}, "answered already"},
    };
    for (const auto& [fields, reason] : others) {
        const Engine::HttpReply reply = spend(fields);
        EXPECT_EQ(reply.status, 400) << reason;
        EXPECT_THAT(reply.body, HasSubstr(reason));
    }
    // Five requests went out in all, and only the first of them ran.
    EXPECT_EQ(Runs("spend"), 1);
}

TEST_F(GameApi, RunsAReplayOnlyOnceHoweverManyRequestsCameBetween) {
    // With the clock frozen at 1e9 the request's submit_ts equals the server's time, and the age
    // of the request depends only on the steps below.
    m_server.Control("clock", {{"frozen", true}, {"set", 1e9}});
    const Engine::HttpCall bought = Prepare("spend", {{"submit_ts", 1e9}});
    ASSERT_EQ(Fetch(bought).status, 200);

    // Passed as fields, the other account's credentials take the place of the current player's, so
    // the 300 requests in between belong to someone else.
    Dictionary other = m_server.Control("account");
    for (int request = 0; request < 300; ++request) ASSERT_EQ(Fetch(Prepare("spend", other)).status, 200);
    EXPECT_EQ(Fetch(bought).status, 200);
    // That is 1 purchase and 300 requests of the other player; the replay got its stored answer
    // and added nothing.
    EXPECT_EQ(Runs("spend"), 301);

    // Once the player's answers from then are forgotten, the replay is refused rather than run.
    m_server.Control("clock", {{"advance", AnswerLog::kRetryWindow + 1}});
    // A new request of the same player, made one second before the server's present time, so it is
    // well inside the window and runs as number 302.
    ASSERT_EQ(Fetch(Prepare("spend", {{"submit_ts", 1e9 + AnswerLog::kRetryWindow}})).status, 200);
    const Engine::HttpReply replayed = Fetch(bought);
    EXPECT_EQ(replayed.status, 400);
    EXPECT_THAT(replayed.body, HasSubstr("too old"));
    EXPECT_EQ(Runs("spend"), 302);
}

TEST_F(GameApi, ForgetsEachWindowsAnswersEvenThoseStoredAfterTheClockWasSetBack) {
    // One second more than the window, so a step puts the request before it just out of reach.
    constexpr double kStep = AnswerLog::kRetryWindow + 1;
    m_server.Control("clock", {{"frozen", true}, {"set", 2e9}});
    ASSERT_EQ(Fetch(Prepare("spend", {{"submit_ts", 2e9}})).status, 200);
    // The answer stored at 2e9 now lies far ahead of the clock. It must not keep the answers
    // stored after it from being forgotten in their turn.
    m_server.Control("clock", {{"set", 1e9}});

    Engine::HttpCall answered = Prepare("spend", {{"submit_ts", 1e9}});
    ASSERT_EQ(Fetch(answered).status, 200);
    // Each pass moves one window on, sends a new request and replays the one from the window
    // before. The first pass replays the request of 1e9, the second that of 1e9 + kStep.
    for (int window = 1; window <= 2; ++window) {
        m_server.Control("clock", {{"advance", kStep}});
        const Engine::HttpCall next = Prepare("spend", {{"submit_ts", 1e9 + window * kStep}});
        ASSERT_EQ(Fetch(next).status, 200);
        const Engine::HttpReply replayed = Fetch(answered);
        EXPECT_EQ(replayed.status, 400) << window;
        EXPECT_THAT(replayed.body, HasSubstr("too old"));
        answered = next;
    }
    // One run at 2e9, one at 1e9 and one in each of the two windows; the two replays add none.
    EXPECT_EQ(Runs("spend"), 4);
}

TEST_F(GameApi, LetsInAClientWhoseClockAgreesWithTheServersWhenEitherWasSetBack) {
    // Two days after 1e9, the time to which the server's clock is set back further down.
    constexpr double kLater = 1e9 + 2 * 24 * 3600;
    m_server.Control("clock", {{"frozen", true}, {"set", kLater}});
    // Kept for the end of the test, where it is replayed after its answer has been forgotten. Here
    // submit_ts, the time the request was made, and ts, the time it was sent, are the same.
    const Engine::HttpCall forgotten = Prepare("spend", {{"submit_ts", kLater}, {"ts", kLater}});
    ASSERT_EQ(Fetch(forgotten).status, 200);
    m_server.Control("clock", {{"advance", AnswerLog::kRetryWindow + 1}});
    const double now = kLater + AnswerLog::kRetryWindow + 1;
    ASSERT_EQ(Fetch(Prepare("spend", {{"submit_ts", now}, {"ts", now}})).status, 200);

    // A device whose clock was set back made the request, but sent it once it had the server's time.
    EXPECT_EQ(Fetch(Prepare("spend", {{"submit_ts", now - 3 * 24 * 3600}, {"ts", now}})).status, 200);
    // The server's clock is set back behind every request that it forgot, and the client takes its time from it.
    m_server.Control("clock", {{"set", 1e9}});
    EXPECT_EQ(Fetch(Prepare("spend", {{"submit_ts", 1e9}, {"ts", 1e9}})).status, 200);
    EXPECT_EQ(Runs("spend"), 4);

    // The times in this request are two days ahead of the clock that was set back, so it does not
    // look old by that clock. It must be refused all the same, or the player would spend twice.
    const Engine::HttpReply replayed = Fetch(forgotten);
    EXPECT_EQ(replayed.status, 400);
    EXPECT_THAT(replayed.body, HasSubstr("too old"));
    EXPECT_EQ(Runs("spend"), 4);
}

TEST_F(GameApi, KeepsWholeOnlyTheNewestAnswersUpToASizeAndRunsNoneTwice) {
    constexpr int kRequests = 200;
    constexpr size_t kAnswerBytes = 200'000;
    // The 100,000 random bytes make 200,000 hex characters. A hex character carries 4 bits, so
    // packing can at best halve such an answer.
    m_server.Control("handler",
                     {{"id", "bulky"},
                      {"signed_in", true},
                      {"reply", Dictionary{{"filler", Engine::ToHex(Engine::RandomBytes(kAnswerBytes / 2))}}}});
    // Names a request by its nonce and an attempt at it by its send_count.
    const auto attempt = [&](int request, int sendCount) {
        return Prepare("bulky", {{"nonce", request}, {"send_count", sendCount}});
    };
    for (int request = 1; request <= kRequests; ++request) ASSERT_EQ(Fetch(attempt(request, request)).status, 200);

    // The log beside it is bounded by the checkpoints.
    EXPECT_LT(std::filesystem::file_size(m_server.DataDir() / "server.sqlite"), kRequests * kAnswerBytes / 8);

    // The newest answer is still whole and is sent again. That of request 1 is gone, but the
    // server still knows that it answered, so even a higher send_count gets a refusal and not a
    // second run.
    const Engine::HttpReply retried = Fetch(attempt(kRequests, kRequests + 1));
    EXPECT_EQ(retried.status, 200);
    EXPECT_THAT(retried.body, HasSubstr("filler"));
    const Engine::HttpReply replayed = Fetch(attempt(1, kRequests + 2));
    EXPECT_EQ(replayed.status, 400);
    EXPECT_THAT(replayed.body, HasSubstr("answered already"));
    EXPECT_EQ(Runs("bulky"), kRequests);
}

TEST_F(GameApi, LosesNoAnsweredRequestWheneverItIsKilled) {
    // Adds up over all the rounds, because the count of runs outlives each kill.
    int answered = 0;
    for (int round = 1; round <= 5; ++round) {
        std::atomic<int> progress = 0;
        // Waits for round * 3 answers and then kills the server while the main thread goes on
        // sending, so the kill may fall at any point of a request's handling.
        std::jthread killer([&] {
            while (progress < round * 3) std::this_thread::yield();
            m_server.Kill();
        });
        // Declared outside the loop because the call that failed last is needed for the retry.
        Engine::HttpCall call;
        while (Fetch(call = Prepare("spend")).status == 200) ++progress;
        // Reads the number of answers and in the same step lifts progress past any threshold. If a
        // request failed before round * 3 answers had come, the killer would otherwise wait for
        // ever and the join with it.
        answered += progress.exchange(INT_MAX);
        killer.join();

        m_server.Restart();
        // Needed before the retry below, which runs the handler if the request had not taken
        // effect.
        ScriptSpend();
        EXPECT_GE(Runs("spend"), answered);
        // The request that was cut off may or may not have taken effect; its retry settles that.
        EXPECT_EQ(Fetch(call).status, 200);
        // The retry settles the one open request, so the count is now exact. After 4 answers, for
        // example, Runs gives 4 or 5 before the retry and 5 after it.
        EXPECT_EQ(Runs("spend"), ++answered);
    }
}

TEST_F(GameApi, BoundsTheNewAccountsOfEachDeviceAndOfAllButNeverALogIn) {
    // Time gives back places for new accounts, so the clock must stand still while they are
    // counted.
    m_server.Control("clock", {{"frozen", true}});
    const auto create = [&](const std::string& device) {
        return Fetch(Prepare("createAccount", {{"device_id", device}}));
    };
    // The first of the ten accounts that "phone" may make; the loop below makes the other nine.
    const std::string key =
        Call("createAccount", {{"device_id", "phone"}}).At("setSecretKey").AsDictionary().At("secretkey").AsText();
    for (int made = 1; made < 10; ++made) EXPECT_EQ(create("phone").status, 200) << made;
    const Engine::HttpReply refused = create("phone");
    EXPECT_EQ(refused.status, 429);
    EXPECT_THAT(refused.body, testing::HasSubstr("Try again in 6 minutes"));
    // The device has no place left for a new account, yet a log-in from it still succeeds.
    EXPECT_EQ(OwnReply("login", {{"secretkey", key}, {"device_id", "phone"}}).At("status"), "SUCCESS");

    // Each new device is bounded by what all of them together may make.
    for (int device = 0; device < 20; ++device) EXPECT_EQ(create("tablet" + std::to_string(device)).status, 200);
    EXPECT_EQ(create("laptop").status, 429);
    // Half a minute brings back one shared place, which the first "laptop" call takes and the
    // second one misses.
    m_server.Control("clock", {{"advance", 30}});
    EXPECT_EQ(create("laptop").status, 200);
    EXPECT_EQ(create("laptop").status, 429);
    // By now 390 seconds have passed for "phone", enough for one place at one in 6 minutes but not
    // for two. The shared places have had 360 seconds to come back, so the second refusal is due
    // to the device's own limit.
    m_server.Control("clock", {{"advance", 360}});
    EXPECT_EQ(create("phone").status, 200);
    EXPECT_EQ(create("phone").status, 429);
    EXPECT_EQ(create(std::string(257, 'd')).status, 400);
}

TEST_F(GameApi, APlayerWhoAsksFarFasterThanTheGameIsToldToWaitAndOthersAreNot) {
    m_server.Control("clock", {{"frozen", true}});
    int answered = 0;
    // The clock stands still, so all 10,000 requests fall in the same instant and use up the
    // player's whole allowance.
    for (int request = 0; request < 10'000; ++request) answered += Fetch(Prepare("resumeGame")).status == 200;
    EXPECT_EQ(answered, 10'000);
    EXPECT_EQ(Fetch(Prepare("resumeGame")).status, 429);
    // Prepare speaks for m_player, so it is exchanged for a new account to show that the allowance
    // belongs to one player, and then put back.
    const Dictionary other = m_player;
    m_player = m_server.Control("account");
    EXPECT_EQ(Fetch(Prepare("resumeGame")).status, 200);
    m_player = other;
    m_server.Control("clock", {{"advance", 1}});
    // One second gives back ten requests, and the eleventh is refused again.
    for (int request = 0; request < 10; ++request) EXPECT_EQ(Fetch(Prepare("resumeGame")).status, 200) << request;
    EXPECT_EQ(Fetch(Prepare("resumeGame")).status, 429);
}

TEST_F(GameApi, LogsInWithTheSecretKeyWhichItNeverStores) {
    const Dictionary created = Call("createAccount");
    const Value key = created.At("setSecretKey").AsDictionary().At("secretkey");
    const Value token = created.At("setAuthToken").AsDictionary().At("authtoken");

    const Dictionary login = Call("login", {{"secretkey", key}});
    EXPECT_EQ(login.At("login").AsDictionary().At("status"), Value("SUCCESS"));
    EXPECT_EQ(login.At("setAuthToken").AsDictionary().At("player_id"),
              created.At("setAuthToken").AsDictionary().At("player_id"));
    EXPECT_EQ(OwnReply("login", {{"secretkey", "guess"}}).At("status"), Value("ACCOUNT_NOT_FOUND"));

    // The files are searched as raw bytes while the server is running, so a secret left in the log
    // beside the database would be found too.
    for (const auto& file : std::filesystem::directory_iterator(m_server.DataDir()))
        for (const Value& secret : {key, token})
            EXPECT_FALSE(Engine::Contains(Engine::ReadFile(file).value_or(""), secret.AsText())) << file;
}

TEST_F(GameApi, KeepsItsStoreWhereOnlyItsOwnerCanReadIt) {
    namespace fs = std::filesystem;
    Call("spend");
    m_server.Kill();
    // The file is opened up to everybody while the server is down, so the restart has to close it
    // again and cannot rely on how it was first made.
    fs::permissions(m_server.DataDir() / "server.sqlite", fs::perms::all, fs::perm_options::replace);
    m_server.Restart();
    ScriptSpend();
    // Writes once more, so that the files SQLite keeps beside the database are there to be
    // checked.
    Call("spend");

    constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(m_server.DataDir()).permissions() & kOthers, fs::perms::none);
    // The -wal file holds changes that are not in the database file yet, so it has to be as
    // private as the database itself.
    for (const char* file : {"server.sqlite", "server.sqlite-wal", "server.sqlite-shm"})
        EXPECT_EQ(fs::status(m_server.DataDir() / file).permissions() & kOthers, fs::perms::none) << file;
}

TEST_F(GameApi, SignsInWithoutTheStoredCardsThatCannotBeRead) {
    const Dictionary credentials{{"secretkey", m_player.At("secretkey")}};
    // Adds a card with an unknown position to one of the player's stored documents and returns how
    // many readable cards it holds. The stray is a changed copy of the first card, which keeps its
    // own id and position.
    const auto addStray = [&](const char* document) {
        const Dictionary owner{{"name", document}, {"player_id", m_player.At("player_id")}};
        const List items = m_server.Control("document", owner).At("items").AsList();
        const Dictionary stray = items.At(0).AsDictionary().Copy();
        stray.Set("id", "stray");
        stray.Set("position", "XX");
        items.Add(stray);
        Dictionary edit = owner.Copy();
        edit.Set("set", Dictionary{{"items", items}});
        m_server.Control("document", edit);
        return items.Count() - 1;
    };
    const size_t cards = addStray("roster");
    const size_t blueprints = addStray("blueprints");

    const Dictionary login = Call("login", credentials);
    EXPECT_EQ(login.At("login").AsDictionary().At("status"), Value("SUCCESS"));
    // Both the count and the missing "stray" are checked: the bad card is left out, and no good
    // one is lost with it.
    for (const auto& [command, count] : {std::pair{"setBrimPlayerItems", cards}, {"setBlueprintItems", blueprints}}) {
        const List sent = login.At(command).AsDictionary().At("items").AsList();
        EXPECT_EQ(sent.Count(), count) << command;
        EXPECT_FALSE(Engine::Contains(Engine::Json::Write(sent), "stray")) << command;
    }
}

TEST_F(GameApi, BansUntilTheTimeIsServed) {
    const Dictionary credentials{{"secretkey", m_player.At("secretkey")}};
    m_server.Control("clock", {{"frozen", true}});
    m_server.Control("ban", {{"player_id", m_player.At("player_id")}, {"hours", 2}, {"message", "Cheating"}});
    // The ban takes hold at once, even on a token that was given out before it.
    EXPECT_EQ(Fetch(Prepare("spend")).status, 401);

    m_server.Control("clock", {{"advance", 1800}});
    const Dictionary banned = OwnReply("login", credentials);
    EXPECT_EQ(banned.At("status"), Value("BANNED"));
    // Half an hour of the two has been served, and ban_time is given in hours, so 1.5 is left.
    EXPECT_NEAR(banned.At("ban_time").ToDouble(), 1.5, 1e-6);

    // 1800 + 5401 is 7201 seconds, one more than the two hours of the ban.
    m_server.Control("clock", {{"advance", 5401}});
    EXPECT_EQ(OwnReply("login", credentials).At("status"), Value("SUCCESS"));
}

TEST_F(GameApi, SendsOnlyTheGameDataThatTheClientLacks) {
    const Value current = m_server.Control("gamedata", {{"id", "kept"}, {"set", Dictionary()}}).At("version");
    // This version is noted before the second edit and is therefore out of date when the client
    // reports it.
    const Value stale = m_server.Control("gamedata", {{"id", "edited"}, {"set", Dictionary{{"a", 1}}}}).At("version");
    m_server.Control("gamedata", {{"id", "edited"}, {"set", Dictionary{{"b", 2}}}});

    // One id is up to date, one is behind and one is not known to the server; only the second may
    // be sent.
    const Dictionary versions{{"kept", current}, {"edited", stale}, {"unknown", -1}};
    const Dictionary reply = Call("getGameParams", {{"data_versions", versions}});
    ASSERT_THAT(KeysOf(reply), ElementsAre("setGameData", "getGameParams"));
    const Dictionary envelopes = reply.At("setGameData").AsDictionary().At("data").AsDictionary();
    ASSERT_THAT(KeysOf(envelopes), ElementsAre("edited"));
    // The second "set" was merged into the first, since both "a" and "b" are there. The client
    // gets the whole entry and not just what changed since its version.
    EXPECT_EQ(KW::Encryption::Decompress(envelopes.At("edited").AsDictionary().At("data").AsText()),
              R"({"segment":0,"cohort":"","a":1,"b":2})");
}

TEST_F(GameApi, KeepsAPushForThePlayersNextReplyWhenNoSocketIsOpen) {
    m_server.Control("push", {{"player_id", m_player.At("player_id")}, {"id", "newMail"}});
    // Another player's reply must not carry the push. The next reply to its owner has it ahead of
    // the answer, and the one after that no longer does.
    EXPECT_THAT(KeysOf(Call("spend", m_server.Control("account"))), ElementsAre("spend"));
    EXPECT_THAT(KeysOf(Call("spend")), ElementsAre("newMail", "spend"));
    EXPECT_THAT(KeysOf(Call("spend")), ElementsAre("spend"));
}

TEST_F(GameApi, HoldsADelayedAnswerUntilItsClockGetsThere) {
    m_server.Control("clock", {{"frozen", true}});
    m_server.Control("delay", {{"match", "spend"}, {"seconds", 30}});
    // The exchange is polled by hand because Fetch would wait for an answer that is being held.
    // Once Runs has moved, the request was handled and only its answer is outstanding.
    Engine::HttpExchange exchange(Prepare("spend"));
    while (Runs("spend") == 0) exchange.Poll();

    // After 29 of the 30 seconds the answer is still held; the next step makes it 31 and lets it
    // go.
    m_server.Control("clock", {{"advance", 29}});
    EXPECT_EQ(m_server.Control("requests").At("held"), Value(1));
    m_server.Control("clock", {{"advance", 2}});
    ASSERT_TRUE(Engine::HttpExchange::WaitForAll());
    EXPECT_EQ(exchange.Reply().status, 200);
}

TEST_F(GameApi, ListsTheRecordedRequestsThatAMatchTakesInOrder) {
    m_server.Control("handler", {{"id", "spendMore"}, {"signed_in", true}});
    // Forgets the requests recorded so far, so the lists below start with the three that follow.
    m_server.Control("requests", {{"clear", true}});
    Call("spend");
    Call("spendMore");
    Call("spend");

    // A bare name has to fit the whole command, so "spend" leaves out "spendMore". Written with
    // its path, "api/spend" takes longer names that begin with it as well. A match that fits
    // nothing gives an empty list.
    const std::pair<Dictionary, std::vector<std::string>> cases[] = {
        {{}, {"api/spend", "api/spendMore", "api/spend"}},
        {{{"match", "spend"}}, {"api/spend", "api/spend"}},
        {{{"match", "api/spend"}}, {"api/spend", "api/spendMore", "api/spend"}},
        {{{"match", "spendLess"}}, {}},
    };
    for (const auto& [fields, expected] : cases) {
        const Dictionary listed = m_server.Control("requests", fields);
        std::vector<std::string> paths;
        for (const Value& request : listed.At("requests").AsList())
            paths.push_back(request.AsDictionary().At("path").AsText());
        EXPECT_EQ(paths, expected) << Engine::Json::Write(fields);
    }
}

TEST_F(GameApi, ChaosTroublesRequestsAtRandomUntilTurnedOff) {
    // The three chances add up to 0.75, which leaves a quarter of the requests untroubled: of 60,
    // about 15 for each outcome.
    m_server.Control("chaos", {{"seed", 5}, {"match", "spend"}, {"fail", 0.25}, {"drop", 0.25}, {"garble", 0.25}});
    // This failure is used up by the single request below, or every request in the loop would get
    // 418 as well.
    m_server.Control("fail", {{"match", "spend"}, {"status", 418}});
    EXPECT_EQ(Fetch(Prepare("spend")).status, 418) << "a failure asked for by name comes first";

    std::map<std::string, int> outcomes;
    const int before = Runs("spend");
    constexpr int kRequests = 60;
    for (int request = 0; request < kRequests; ++request) {
        const Engine::HttpReply reply = Fetch(Prepare("spend"));
        const bool readable = Engine::Json::Parse(reply.body).has_value();
        // A status of 200 is split by whether the body still parses, 500 is a failure, and
        // whatever else comes back counts as dropped.
        ++outcomes[reply.status == 200   ? (readable ? "answered" : "garbled")
                   : reply.status == 500 ? "failed"
                                         : "dropped"];
    }
    for (const char* outcome : {"answered", "garbled", "failed", "dropped"}) EXPECT_GT(outcomes[outcome], 0) << outcome;
    // A garbled answer was handled; a failure or a drop only sometimes.
    const int runs = Runs("spend") - before;
    // More runs than answers with status 200 means that some failures or drops came after the
    // handling. Fewer runs than requests means that others came before it.
    EXPECT_GT(runs, outcomes["answered"] + outcomes["garbled"]);
    EXPECT_LT(runs, kRequests);

    // A "chaos" call that names no chances turns the trouble off.
    m_server.Control("chaos", {{"seed", 5}});
    for (int request = 0; request < 10; ++request) EXPECT_EQ(Call("spend").Count(), 1);
}

}  // namespace
}  // namespace Brim::LocalServer
