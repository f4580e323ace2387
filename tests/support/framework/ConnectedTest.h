#pragma once

#include <string>
#include <vector>

#include "engine/net/HttpHeaders.h"
#include "framework/server/TransactionLogic.h"
#include "tests/support/framework/FrameworkTest.h"
#include "tests/support/framework/TestServer.h"

namespace Tests {

/// A fresh engine and a brim-server of its own, whose clock moves with the frames. Time stands still while the network
/// works, so a request sent in one frame is answered in the next, unless the test has told the server to delay it.
/// A failed transaction that the test has not taken fails it.
class ConnectedTest : public FrameworkTest {
protected:
    /// A request as the server received it.
    struct WireRequest {
        Engine::HttpHeaders headers;
        std::string body;
        Engine::Dictionary fields;
    };

    struct FailedTransaction {
        std::string response;
        Engine::Ref<KW::Server::TransactionLogic> logic;
    };

    ~ConnectedTest() override;

    /// Instantiates the connection's components. They start, and send their first ping, in the next frame.
    void StartConnection();
    /// StartConnection, then steps until connected. Call it again after RestartEngine.
    void Connect();
    /// Instantiates the game-data owner, and steps until it has loaded. Needs the connection's components.
    void LoadGameData();
    /// Makes an account and returns the player's id. The reply's commands reach whatever has registered by then.
    std::string SignIn();

    /// Submits the transaction and steps until every reply has been applied. Returns whether it succeeded.
    bool Complete(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    /// Steps until no request is queued or in flight, and no reply is waiting.
    void Settle();
    /// Has the server send a client command, and steps until it has run.
    void Push(const std::string& id, const Engine::Dictionary& data = {});

    /// Those sent to this path so far, such as "ping" or "api/login".
    std::vector<WireRequest> RequestsTo(std::string_view path) const;
    std::vector<FailedTransaction> TakeFailedTransactions() { return std::exchange(m_failed, {}); }
    /// Puts the server's clock ahead of the device's. The client learns of it with the next reply.
    void AdvanceServerClock(double seconds) { m_serverClockLead += seconds; }

    void StepFrame() override;

    TestServer m_server;
    Engine::Object m_owner;  ///< For the test's callbacks: `{&m_owner, [&] { ... }}`.

private:
    void AwaitNetwork() const;

    double m_serverClockLead = 0;
    std::vector<FailedTransaction> m_failed;
};

}  // namespace Tests
