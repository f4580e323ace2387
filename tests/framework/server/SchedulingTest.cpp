/*
 * Checks three kinds of work that waits for its moment: requests the server schedules, coroutine
 * jobs queued on the client, and a state graph held up by pending requests. The fixture connects
 * without signing in, and scheduled requests stay back until a test signs in. Tests step frames or
 * seconds by hand and then look at what reached the server, which jobs started or which state is
 * active.
 */
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/graph/StateMachine.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerController.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/ConnectedTest.h"

namespace KW::Server {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

class Scheduling : public Tests::ConnectedTest {
protected:
    Scheduling() {
        m_server.Control("handler", {{"id", "due"}});
        Connect();
    }

    // Takes seconds from now; a negative number gives a request that is already due.
    void Schedule(const std::string& id, double inSeconds) {
        Push("setScheduledTransaction", {{"id", id}, {"action", "due"}, {"action_ts", Time::UtcNow() + inSeconds}});
    }
    std::vector<std::string> SentIds() {
        std::vector<std::string> ids;
        for (const WireRequest& request : RequestsTo("api/due")) ids.push_back(request.fields.At("id").AsText());
        return ids;
    }
};

TEST_F(Scheduling, ScheduledRequestsGoInOrderOfTimeUnlessDeleted) {
    SignIn();
    for (const char* id : {"moved", "event:1", "old event:1", "gone"}) Schedule(id, 3);
    // The same id moves the request from 3 to 5 seconds rather than adding a second one.
    Schedule("moved", 5);
    Push("deleteAllScheduledTransactionsStartingWith", {{"id", "event:"}});
    // Without an id nothing is deleted, and the prefix above spares "old event:1", which merely
    // contains it.
    Push("deleteAllScheduledTransactionsStartingWith");
    Push("deleteScheduledTransaction", {{"id", "gone"}});
    EXPECT_THAT(SentIds(), IsEmpty());

    StepSeconds(6);
    EXPECT_THAT(SentIds(), ElementsAre("old event:1", "moved"));
    EXPECT_TRUE(RequestsTo("api/due").at(0).fields.Has("send_count"));
}

TEST_F(Scheduling, AnOverdueRequestWaitsForTheSignIn) {
    Schedule("cleared", -1);
    Push("clearAllScheduledTransactions");
    // Carries no time and so counts as due, yet it must still wait for the sign-in.
    Push("setScheduledTransaction",
         {{"id", "overdue"}, {"action", "due"}, {"properties", Dictionary{{"order_dependent", false}}}});
    Step(5);
    EXPECT_THAT(SentIds(), IsEmpty());

    SignIn();
    Step(5);
    EXPECT_THAT(SentIds(), ElementsAre("overdue"));
    EXPECT_FALSE(RequestsTo("api/due").at(0).fields.Has("send_count"));
}

struct Jobs : Object {
    // Takes its arguments by value, as a coroutine may run after the caller's own are gone.
    Routine Run(std::string id, Value data) {
        started.push_back(id + data.ToString());
        co_return;
    }

    std::vector<std::string> started;
};

TEST_F(Scheduling, LocalJobsStartOneAFrameAndOnlyWhileTheClockIsSynced) {
    Jobs jobs, orphans;
    const auto add = [&](const char* id, int data, double secondsAgo, Jobs& owner) {
        LocalScheduler::Instance()->AddJob(id, data, Time::UtcNow() - secondsAgo, {&owner, &Jobs::Run});
    };
    add("a", 1, 9, jobs);
    add("b", 1, 8, jobs);
    // Replaces the first "a", data and time both: due 7 seconds ago, it now comes after "b" at 8.
    add("a", 2, 7, jobs);
    add("removed", 1, 6, jobs);
    add("orphan", 1, 5, orphans);
    add("future", 1, -60, jobs);
    LocalScheduler::Instance()->RemoveJob("removed");
    orphans.Destroy();

    m_server.Control("delay", {{"match", "ping"}});
    ServerController::Instance()->TestConnection();
    Step(5);
    EXPECT_THAT(jobs.started, IsEmpty());

    m_server.Control("release");
    // Stops at the first frame in which a job starts, so finding "b1" alone shows that "a" had to
    // wait for another frame.
    ASSERT_TRUE(StepUntil([&] { return !jobs.started.empty(); }));
    EXPECT_THAT(jobs.started, ElementsAre("b1"));
    Step(5);
    EXPECT_THAT(jobs.started, ElementsAre("b1", "a2"));
    EXPECT_THAT(orphans.started, IsEmpty());
}

TEST_F(Scheduling, AGraphWaitsForOrderedRequestsOnly) {
    const auto startGraph = [] {
        return Tests::InstantiateXml(R"(<Object><Graph>
            <State name="Wait"><WaitForTransactions finishEvent="IDLE"/><On event="IDLE" to="Done"/></State>
            <State name="Done"/>
        </Graph></Object>)")
            ->GetComponent<StateMachine>();
    };
    // Holds back the replies to both requests below, the unordered and the ordered one; the first
    // graph passes anyway.
    m_server.Control("delay", {{"count", 2}});
    Make<GenericServerTransactionLogic>("due", TransactionLogic::NONE)->Submit();
    const auto unhindered = startGraph();
    Step();
    EXPECT_EQ(unhindered->ActiveStateName(), "Done");

    Make<GenericServerTransactionLogic>("due", TransactionLogic::ORDER_DEPENDENT)->Submit();
    const auto held = startGraph();
    Step(5);
    EXPECT_EQ(held->ActiveStateName(), "Wait");
    m_server.Control("release");
    Step(5);
    EXPECT_EQ(held->ActiveStateName(), "Done");
}

}  // namespace
}  // namespace KW::Server
