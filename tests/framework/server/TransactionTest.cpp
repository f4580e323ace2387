/*
 * Follows a request from its submission through the queue and over the wire to its reply, its
 * callback or its failure. A probe writes what happens to it into a journal owned by the fixture,
 * so the order of reads, callbacks and client commands can be compared as text. The test server is
 * told beforehand to delay, fail or answer in a given way, and frames are then stepped until the
 * effect shows. Ordered requests wait for one another, and a failing one takes the queue behind it
 * along.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/Frame.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTime.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/TestTransaction.h"
#include "tests/support/engine/Required.h"
#include "tests/support/framework/ConnectedTest.h"

namespace KW::Server {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using Controller = ServerTransactionController;
using enum TransactionLogic::eProperties;

/// Notes in a shared journal what happens to it.
class Probe : public TransactionLogic {
public:
    // Holds the journal by reference, so the journal has to outlive the probe.
    Probe(std::string id, int properties, std::vector<std::string>& journal)
        : TransactionLogic(properties), m_id(std::move(id)), m_journal(journal) {}

    std::string GetHandlerID() const override { return m_id; }

    // False passes the entry on to a client command of the same ID after the probe has read it.
    bool consumesEntry = true;
    std::string replacement;
    bool applied = false;

private:
    void Apply() override { applied = true; }
    bool HandleResponse(const std::string& json) override {
        m_journal.push_back(m_id + " read " + json);
        return consumesEntry;
    }
    bool ReplaceUnexpectedResponse(int, const std::string&, std::string& replacementJson) override {
        replacementJson = replacement;
        return !replacement.empty();
    }

    std::string m_id;
    std::vector<std::string>& m_journal;
};

class Transactions : public Tests::ConnectedTest {
protected:
    Transactions() {
        for (const char* id : {"a", "b", "c"}) m_server.Control("handler", {{"id", id}});
    }

    /// The callback holds its own transaction, as callers' often do.
    Ref<Probe> Submit(const std::string& id, int properties) {
        const auto probe = Make<Probe>(id, properties, m_journal);
        // The callback and the transaction hold each other, so letting the callback go is what
        // frees the transaction, also when it is dropped from the queue.
        probe->Submit({&m_owner, [this, probe] { m_journal.push_back(probe->GetHandlerID() + " finished"); }});
        return probe;
    }
    void Listen(const std::string& command) {
        Controller::RegisterClientCommand(command, {&m_owner, [this, command](const std::string& json, const auto&) {
                                                        m_journal.push_back("command " + command + " " + json);
                                                    }});
    }
    // Applies to the next count requests; a repeated attempt uses up one of them.
    void AnswerNextWith(int status, const std::string& body, int count = 1) {
        m_server.Control("fail", {{"status", status}, {"body", body}, {"count", count}});
    }

    std::vector<std::string> m_journal;
};

template <class Pairs>
std::vector<std::string> Keys(const Pairs& pairs) {
    std::vector<std::string> keys;
    for (const auto& pair : pairs) keys.push_back(pair.first);
    return keys;
}

TEST_F(Transactions, GoOverTheWireInOrderAndSigned) {
    using enum ServerSettings::eServer;
    StartConnection();
    // LOCAL is listed twice and the later list counts, so x-env is "new"; the QA header is not
    // sent.
    ServerSettings::Instance()->m_environmentHeaders = {
        {LOCAL, {{"x-env", "old"}}}, {QA, {{"x-qa", "1"}}}, {LOCAL, {{"x-env", "new"}}}};
    SignIn();
    Controller::Instance()->m_addGlobalTransactionData.Add(&m_owner, [](const Dictionary& d) { d.Set("global", 1); });
    const auto logic = Make<GenericServerTransactionLogic>("test", ORDER_DEPENDENT);
    logic->AddData("somedata", "caf\u00e9");

    ASSERT_TRUE(Complete(logic));

    EXPECT_EQ(Tests::Required(logic->GetResult(), "the reply").At("somedata"), Value("caf\u00e9"));
    const auto [headers, body, fields] = RequestsTo("api/test").at(0);
    EXPECT_THAT(Keys(fields),
                ElementsAre("somedata", "nonce", "submit_ts", "sys_submit_ts", "send_count", "api", "rt", "session_ts",
                            "player_id", "authtoken", "global", "ts", "tsDelta", "local_ts"));
    EXPECT_THAT(Keys(headers), ElementsAre("Host", "accept", "content-type", "x-kw-developer", "x-kw-nonce", "x-kw-sig",
                                           "x-env", "accept-encoding", "content-length"));
    // The raw string keeps the backslash, so the accented letter must leave as an escape rather
    // than as UTF-8 bytes.
    EXPECT_THAT(body, testing::StartsWith(R"({"somedata":"caf\u00e9",)"));
    const std::string nonce = Tests::Required(headers.Find("x-kw-nonce"), "the nonce");
    EXPECT_NE(nonce, fields.At("nonce").ToString());
    // Signed is the body followed by the nonce of the header, which differs from the one inside
    // the body.
    EXPECT_EQ(headers.Find("x-kw-sig"), ToHex(Hmac(eHash::MD5, ServerSettings::AppSecret(), body + nonce)));
    EXPECT_EQ(headers.Find("x-env"), "new");
}

TEST_F(Transactions, WaitForTheFirstConnectionButApplyAtOnce) {
    StartConnection();
    EXPECT_TRUE(Submit("a", ORDER_DEPENDENT)->applied);
    EXPECT_TRUE(Submit("b", NONE)->applied);
    EXPECT_TRUE(Controller::Instance()->IsWaitingForResponse(typeid(Probe)));
    // Goes by the exact type, so asking for the base class does not find the probes.
    EXPECT_FALSE(Controller::Instance()->IsWaitingForResponse(typeid(TransactionLogic)));
    Settle();
    EXPECT_THAT(m_journal, testing::IsSupersetOf({"a finished", "b finished"}));
}

/// Makes its requests in its first update, where the game makes most of them.
class Requester final : public Component {
public:
    explicit Requester(std::function<void()> request) : m_request(std::move(request)) {}

private:
    void Update() override {
        // Takes the function out before calling it, so later updates find nothing and the requests
        // are made once.
        if (m_request) std::exchange(m_request, {})();
    }

    std::function<void()> m_request;
};

TEST_F(Transactions, ARequestMadeInAFrameLeavesInItAndItsReplyIsAppliedInTheNext) {
    Connect();
    SceneObject::Create("Requester")->AddComponent<Requester>([this] {
        Submit("a", ORDER_DEPENDENT);
        Submit("c", NONE);
    });
    Step();
    EXPECT_EQ(RequestsTo("api/a").size(), 1u);
    EXPECT_EQ(RequestsTo("api/c").size(), 1u);
    EXPECT_THAT(m_journal, IsEmpty());

    Step();
    EXPECT_THAT(m_journal, testing::UnorderedElementsAre("a read {}", "a finished", "c read {}", "c finished"));
}

TEST_F(Transactions, OrderedRequestsGoOneAtATimeAndHoldBackEveryReply) {
    Connect();
    m_server.Control("delay", {{"match", "api/a"}, {"seconds", 1}});
    m_server.Control("delay", {{"match", "api/b"}, {"seconds", 1}});
    Submit("a", ORDER_DEPENDENT);
    Submit("b", ORDER_DEPENDENT);
    Submit("c", NONE);

    // a is still unanswered, which keeps b from being sent, while c needs no turn and leaves.
    StepSeconds(0.5);
    EXPECT_THAT(RequestsTo("api/b"), IsEmpty());
    EXPECT_EQ(RequestsTo("api/c").size(), 1u);
    // After 1.5 seconds a and c have their replies, but b is still out, and no reply is applied
    // until the ordered queue is empty.
    StepSeconds(1);
    EXPECT_THAT(m_journal, IsEmpty());

    Settle();
    // c comes first because its reply arrived first.
    EXPECT_THAT(m_journal,
                ElementsAre("c read {}", "c finished", "a read {}", "a finished", "b read {}", "b finished"));
    EXPECT_EQ(RequestsTo("api/a").at(0).fields.At("send_count"), Value(1));
    EXPECT_EQ(RequestsTo("api/b").at(0).fields.At("send_count"), Value(2));
}

TEST_F(Transactions, AStallingRequestHoldsTheQueueAndTheReplies) {
    Connect();
    m_server.Control("delay", {{"match", "api/a"}});
    Submit("a", STALL_QUEUE);
    Submit("c", NONE);
    Step(5);
    Submit("b", ORDER_DEPENDENT);
    Step(5);
    EXPECT_THAT(RequestsTo("api/b"), IsEmpty());
    EXPECT_THAT(m_journal, IsEmpty());

    m_server.Control("release");
    Settle();
    // Two notes for each of the three, once a no longer stalls.
    EXPECT_EQ(m_journal.size(), 6u);
}

TEST_F(Transactions, AFailedAttemptIsRepeatedAfterAPingAndFiveSeconds) {
    Connect();
    // These count as passing faults and are tried again; the 200 and the 401 do so because their
    // bodies are empty.
    for (const auto& [status, body] : {std::pair{500, "oops"}, {200, ""}, {408, "slow"}, {401, ""}}) {
        m_server.Control("requests", {{"clear", true}});
        AnswerNextWith(status, body);
        EXPECT_TRUE(Complete(Make<TestTransaction>())) << status;

        const auto attempts = RequestsTo("api/test");
        ASSERT_EQ(attempts.size(), 2u) << status;
        const Dictionary &first = attempts[0].fields, &second = attempts[1].fields;
        EXPECT_EQ(Keys(first), Keys(second));
        EXPECT_EQ(second.At("nonce"), first.At("nonce"));
        EXPECT_EQ(second.At("send_count").ToInt(), first.At("send_count").ToInt() + 1);
        EXPECT_GE(second.At("rt").ToDouble() - first.At("rt").ToDouble(), 5);
        EXPECT_EQ(RequestsTo("ping").size(), 1u);
    }
}

TEST_F(Transactions, AFailureDropsTheQueueAndRaisesTheEventInsteadOfCallbacks) {
    struct Case {
        int status;
        std::string body;
        int attempts, reportedStatus;
        std::string reportedBody;
        bool staysSignedIn;
    };
    Connect();
    SignIn();
    // A 500 is tried twice and then reported as 404 with an empty body; the rest fail at once with
    // what the server sent. "{}" fails although it is valid JSON, because a reply has to be a
    // list. The 401 stands last, since it ends the sign-in that the other cases expect to keep.
    for (const Case& c : {Case{500, "oops", 2, 404, "", true},
                          {400, "bad", 1, 400, "bad", true},
                          {200, "<html>", 1, 200, "<html>", true},
                          {200, "{}", 1, 200, "{}", true},
                          {401, "who?", 1, 401, "who?", false}}) {
        SCOPED_TRACE(c.body);
        m_server.Control("requests", {{"clear", true}});
        AnswerNextWith(c.status, c.body, c.attempts);
        // Handles do not keep a transaction alive, so queued can show that the dropped one was
        // freed.
        const Handle<Probe> failing = Submit("a", ORDER_DEPENDENT);
        const Handle<Probe> queued = Submit("b", ORDER_DEPENDENT);
        Settle();

        const auto failed = TakeFailedTransactions();
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_TRUE(failed[0].logic == failing.Get() && failing->IsFinished() && !failing->HasSucceded());
        EXPECT_EQ(failing->GetStatusCode(), c.reportedStatus);
        EXPECT_EQ(failed[0].response, c.reportedBody);
        EXPECT_EQ(std::ssize(RequestsTo("api/a")), c.attempts);
        EXPECT_THAT(RequestsTo("api/b"), IsEmpty());
        EXPECT_FALSE(queued) << "A dropped transaction is freed";
        EXPECT_THAT(m_journal, IsEmpty());
        EXPECT_EQ(ServerController::Instance()->HasAuth(), c.staysSignedIn);
    }
}

TEST_F(Transactions, AReplyThatCannotBeAppliedStillSetsTheClock) {
    Connect();
    const double serverTime = Time::UtcNow() + 1000;
    m_server.Control("fail", {{"status", 200},
                              {"body", "<html>"},
                              {"headers", Dictionary{{"KW-SetServerTime", std::to_string(serverTime)}}}});
    Submit("a", NONE);
    Settle();
    EXPECT_EQ(TakeFailedTransactions().size(), 1u);
    EXPECT_NEAR(ServerTime::GetSecondsDelta(), 1000, 1);
}

TEST_F(Transactions, ARefusalCanBeReplacedByAReply) {
    Connect();
    AnswerNextWith(403, "no");
    // Set after submitting, which is early enough because the reply is handled in a later frame.
    // The text goes through the same handling as a normal reply.
    Submit("a", NONE)->replacement = R"([{"ID":"a","data":"instead"}])";
    Settle();
    EXPECT_THAT(m_journal, ElementsAre("a read instead", "a finished"));
}

TEST_F(Transactions, AHandledTimeoutGoesToTheCallbackIfItsOwnerIsStillThere) {
    Connect();
    // One answer for each transaction: a timeout that is handled is not tried again.
    AnswerNextWith(504, "slow", 2);
    const auto handled = Submit("a", ORDER_DEPENDENT | HANDLE_TIMEOUTS);
    const auto closedScreen = Make<Object>();
    // The probe still reads an empty text, but its callback is skipped since the owner is
    // destroyed.
    Make<Probe>("b", ORDER_DEPENDENT | HANDLE_TIMEOUTS, m_journal)->Submit({closedScreen, [] { ADD_FAILURE(); }});
    closedScreen->Destroy();
    Settle();

    EXPECT_TRUE(handled->HasTimedOut());
    EXPECT_THAT(m_journal, ElementsAre("a read ", "a finished", "b read "));
}

TEST_F(Transactions, EntriesOfAReplyRunInOrderBeforeTheCallback) {
    Connect();
    Listen("setThing");
    Listen("a");
    // IDs match regardless of case, and an unknown one is passed over. The probe reads the first
    // entry with its ID; the second, "A", goes to the command alone, with empty text as it has no
    // data.
    AnswerNextWith(200, R"([{"ID":"SETTHING","data":"1"},{"ID":"unknown"},{"ID":"a","data":"2"},{"ID":"A"}])");
    Submit("a", NONE)->consumesEntry = false;
    Settle();
    EXPECT_THAT(m_journal, ElementsAre("command setThing 1", "a read 2", "command a 2", "command a ", "a finished"));

    // A reply without an entry for b still runs the callback but does not finish the transaction.
    AnswerNextWith(200, "[]");
    const auto unanswered = Submit("b", NONE);
    Settle();
    EXPECT_EQ(m_journal.back(), "b finished");
    EXPECT_FALSE(unanswered->IsFinished());
}

TEST_F(Transactions, AnEntryThatCannotBeAppliedIsReportedAndTheRestOfItsReplyIsApplied) {
    Connect();
    Listen("setThing");
    // Data that is not text gives an error naming x; the number 7 and the object whose key is
    // damaged both count as entries without an ID. What follows them is applied, and b is sent as
    // usual.
    AnswerNextWith(200, R"([{"ID":"x","data":5},7,{"I\u0019":"setThing","data":"2"},{"ID":"a","data":"{}"},)"
                        R"({"ID":"setThing","data":"1"}])");
    Submit("a", ORDER_DEPENDENT);
    Submit("b", ORDER_DEPENDENT);
    Settle();
    EXPECT_EQ(TakeErrors("Caught error in processing transaction response=a error=x:"), 1);
    EXPECT_EQ(TakeErrors("Caught error in processing transaction response=a error=an entry without an ID"), 2);
    EXPECT_THAT(m_journal, ElementsAre("a read {}", "command setThing 1", "a finished", "b read {}", "b finished"));
    EXPECT_FALSE(Controller::Instance()->GetCurrentTransaction());
}

TEST_F(Transactions, AGenericResultIsOnlyEverAnObject) {
    Connect();
    // A list, missing data and broken JSON complete with no result; only the last is reported as
    // an error.
    for (const char* reply : {R"([{"ID":"a","data":"[1]"}])", R"([{"ID":"a"}])", R"([{"ID":"a","data":"{oops"}])"}) {
        AnswerNextWith(200, reply);
        const auto logic = Make<GenericServerTransactionLogic>("a", NONE);
        EXPECT_TRUE(Complete(logic));
        EXPECT_FALSE(logic->GetResult());
    }
    EXPECT_EQ(TakeErrors("Failed to parse response for generic transaction a, json: {oops"), 1);
}

TEST_F(Transactions, MisuseIsAsserted) {
    Connect();
    const auto logic = Make<GenericServerTransactionLogic>("a", Dictionary{{"ts", 1}}, ORDER_DEPENDENT | STALL_QUEUE);
    Complete(logic);
    EXPECT_EQ(TakeAssertions("a cant be order dependent and stalling"), 1);
    EXPECT_EQ(TakeAssertions("ts already set in Transaction a"), 1);
}

TEST_F(Transactions, LatencyIsReportedForEveryFiveThatDidNotSpanAPause) {
    Connect();
    Submit("c", NONE);
    // The pause comes while c is out, so c is not counted. Counted, it would make five with the
    // next four and give a report too soon.
    Frame::NotifyPause(true);
    Settle();
    for (int i = 0; i < 4; ++i) Complete(Make<TestTransaction>());
    EXPECT_THAT(TakeAnalytics("latency_stats"), IsEmpty());

    m_server.Control("delay", {{"seconds", 1}});
    Submit("a", NONE);
    Settle();
    const Dictionary report = TakeAnalytics("latency_stats").at(0);
    EXPECT_EQ(report.At("max_total_action"), Value("a"));
    EXPECT_NEAR(report.At("max_total").ToDouble(), 1000, 70);
    // Four quick ones at about 33 ms and one at 1000 give 1132 / 5, or 226.4.
    EXPECT_NEAR(report.At("average_total").ToInt(), (1000 + 4 * 33) / 5.0, 15);
}

// The two handlers pull total in opposite directions, so its value tells which of them ran.
struct Counter : Object {
    void Add(const std::string& json) { total += std::stoi(json); }
    void Subtract(const std::string& json) { total -= std::stoi(json); }

    int total = 0;
};

using ClientCommands = Tests::FrameworkTest;

TEST_F(ClientCommands, OneHandlerAnIdUntilItIsRemovedOrItsOwnerGoes) {
    const auto counter = Make<Counter>();
    Controller::RegisterClientCommand("count", {counter.Get(), &Counter::Add});
    EXPECT_EQ(TakeErrors("No ServerTransactionController"), 1);

    const auto controller = Spawn<Controller>();
    Controller::RegisterClientCommand("count", {counter.Get(), &Counter::Subtract});
    Controller::RegisterClientCommand("Count", {counter.Get(), &Counter::Add});
    // Add has replaced Subtract by now, as "Count" and "count" are one ID; removing a handler that
    // is no longer the current one changes nothing. The command then gives 3, where Subtract would
    // give -3.
    Controller::UnregisterClientCommand("count", {counter.Get(), &Counter::Subtract});
    controller->ProcessClientCommand("COUNT", "3", nullptr);
    EXPECT_EQ(counter->total, 3);

    Controller::UnregisterClientCommand("count", {counter.Get(), &Counter::Add});
    EXPECT_FALSE(controller->HasHandler("count"));
    Controller::RegisterClientCommand("count", {counter.Get(), &Counter::Add});
    // The handler goes with its owner, without being unregistered.
    counter->Destroy();
    EXPECT_FALSE(controller->HasHandler("count"));
}

}  // namespace
}  // namespace KW::Server
