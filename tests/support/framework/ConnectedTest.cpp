/*
 * Runs the client against the test's own server in lockstep with the frames. Connect, LoadGameData
 * and SignIn build on one another in that order, and each steps until its condition holds or
 * throws. Every frame first sets the server's clock, then lets the network finish on both sides of
 * the engine's own step. Failed transactions gather in m_failed until the test takes them or the
 * destructor reports them.
 */
#include "tests/support/framework/ConnectedTest.h"

#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/Workers.h"
#include "engine/scene/Instantiate.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/TestTransaction.h"

namespace Tests {

using namespace Engine;
using namespace KW::Server;

namespace {

/// Leaving the test at once spares it a string of failures that only follow from this one.
void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

}  // namespace

ConnectedTest::~ConnectedTest() {
    // Whatever TakeFailedTransactions has removed is no longer here, so a test that expects a
    // failure must take it before it ends.
    for (const auto& [response, logic] : m_failed)
        ADD_FAILURE() << "The request " << logic->GetHandlerID() << " failed with " << logic->GetStatusCode() << ": "
                      << response;
}

void ConnectedTest::StartConnection() {
    // The host has to be set before the components exist, since they connect by themselves from
    // the next frame on.
    ServerSettings::OverrideHost(m_server.Url());
    Instantiate(Assets::Require<SceneObject>("ServerConnection"));
    // Registered before any frame has run, so even a failure of the first request is recorded.
    ServerTransactionController::RegisterTransactionFailedHandler(
        {&m_owner, [this](const std::string& response, const Ref<TransactionLogic>& logic) {
             m_failed.push_back({response, logic});
         }});
}

void ConnectedTest::Connect() {
    StartConnection();
    // The instance is tested first, because the condition may be asked before there is a
    // controller.
    Require(StepUntil([] { return ServerController::Instance() && ServerController::Instance()->IsConnected(); }),
            "The client did not connect");
}

void ConnectedTest::LoadGameData() {
    Instantiate(Assets::Require<SceneObject>("GameParams"));
    Require(StepUntil([] { return KW::ServerGameParams::Instance()->IsInitialised(); }), "The game data did not load");
}

std::string ConnectedTest::SignIn() {
    Complete(Make<GenericServerTransactionLogic>("createAccount", TransactionLogic::STALL_QUEUE));
    Require(ServerController::Instance()->HasAuth(), "The client was not signed in");
    return ServerController::Instance()->GetPlayerId();
}

bool ConnectedTest::Complete(const Ref<TransactionLogic>& logic) {
    // The result is read only after Settle, when the reply has been applied. A failure that
    // returns false here is also recorded in m_failed, so the test still has to take it.
    logic->Submit();
    Settle();
    return logic->HasSucceded();
}

void ConnectedTest::Settle() {
    Require(StepUntil([] { return !ServerTransactionController::Instance()->IsBusy(true); }),
            "The transactions did not finish");
}

void ConnectedTest::Push(const std::string& id, const Dictionary& data) {
    // The server only holds the command at this point; the transaction that follows gives it a
    // reply to travel with.
    m_server.Control("push", {{"id", id}, {"data", data}});
    Complete(Make<TestTransaction>());
}

std::vector<ConnectedTest::WireRequest> ConnectedTest::RequestsTo(std::string_view path) const {
    std::vector<WireRequest> requests;
    const Dictionary record = m_server.Control("requests");
    for (const Value& item : record.At("requests").AsList()) {
        const Dictionary& received = item.AsDictionary();
        // The whole path must match: "api/login" does not find a request to "api/login/again".
        if (received.At("path").AsText() != path) continue;
        WireRequest& request = requests.emplace_back();
        for (const Value& header : received.At("headers").AsList())
            request.headers.Set(header.AsList().At(0).AsText(), header.AsList().At(1).AsText());
        request.body = received.At("body").AsText();
        request.fields = KW::DictReader(request.body).GetHashtable();
    }
    return requests;
}

void ConnectedTest::StepFrame() {
    // The clock is frozen at the time that the coming frame will reach, hence the added FrameTime.
    // At 100 s, with frames of 0.02 s and a lead of 5 s, the server is set to 105.02. A killed
    // server has no clock to set, and Control would throw.
    if (m_server.IsRunning())
        m_server.Control("clock", {{"frozen", true}, {"set", Time::UtcNow() + FrameTime + m_serverClockLead}});
    // The first wait brings in replies for this frame to handle; the second finishes what the
    // frame itself sent, so that the next one finds the answers.
    AwaitNetwork();
    FrameworkTest::StepFrame();
    AwaitNetwork();
}

void ConnectedTest::AwaitNetwork() const {
    // A stopped server holds nothing, and asking it would throw.
    const auto heldByServer = [this] {
        return m_server.IsRunning() ? m_server.Control("requests").At("held").ToInt() : 0;
    };
    Workers::WaitForAll();
    // Requests that the server was told to delay would never finish while its clock is frozen, so
    // the wait ends once they are all that is left. With three in flight and two held it goes on;
    // when the third is held or two remain, it stops.
    while (!HttpExchange::WaitForAll(std::chrono::milliseconds(1)))
        if (heldByServer() >= HttpExchange::InFlight()) break;
}

}  // namespace Tests
