#pragma once

#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Global.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "framework/server/LatencyStats.h"
#include "framework/server/ResponseHandlerFunc.h"
#include "framework/server/TransactionLogic.h"

namespace KW {
class HttpRequest;
}

namespace KW::Server {

/// Queues, signs, sends and retries every transaction, and holds the registry of client commands, through which the
/// server pushes state. Replies are applied in order of arrival, and only while no order-dependent request is queued or
/// in flight: until then the server has not seen every local effect, and its state would undo them.
class ServerTransactionController : public Engine::Component {
public:
    /// Takes the body of the refusal (empty when there was none) and the transaction.
    using TransactionFailedDelegate = Engine::Callback<std::string, Engine::Ref<TransactionLogic>>;

    static Engine::Handle<ServerTransactionController> Instance();

    /// Ids match in any letter case, and a later handler replaces an earlier one. A handler ends with its owner, so
    /// nothing has to unregister when it is destroyed.
    static void RegisterClientCommand(std::string_view id, ResponseHandlerFunc func);
    /// Does nothing unless `func` is the handler of that id.
    static void UnregisterClientCommand(std::string_view id, const ResponseHandlerFunc& func);
    bool HasHandler(std::string_view id) const;
    /// Those ids that have a handler, in lower case and in order.
    std::vector<std::string> ClientCommandIds() const;
    /// An id without a handler is ignored. What the handler throws reaches the caller.
    void ProcessClientCommand(std::string_view id, const std::string& data, const Engine::Ref<TransactionLogic>& logic);

    static void RegisterTransactionFailedHandler(const TransactionFailedDelegate& callback);
    template <class Owner, class Method>
    static void UnregisterTransactionFailedHandler(Owner* owner, Method method) {
        if (const auto controller = Instance()) controller->m_transactionFailedEvent.Remove(owner, method);
    }
    static void RemoveAllFailHandlers();

    /// Whether a request is queued, an order-dependent one is in flight, or a reply waits to be applied.
    /// `includeNonBlocking` counts any other request in flight too.
    bool IsBusy(bool includeNonBlocking = false) const;
    bool IsQueueStalled() const;
    /// Whether a queued or active transaction is of exactly this class.
    bool IsWaitingForResponse(const std::type_info& transactionType) const;
    /// The transaction whose reply is being applied, if any.
    const Engine::Ref<TransactionLogic>& GetCurrentTransaction() const { return m_currentTransaction; }

    /// Drops the order-dependent requests, queued or in flight: they never complete. The others run on.
    void ClearTransactions();

    /// Raised with the fields of every attempt, so that listeners can add their own.
    Engine::Event<Engine::Dictionary> m_addGlobalTransactionData;
    /// Hears a label and a text at each step of a request. The text may hold the player's token.
    static Engine::Global<Engine::Callback<std::string, std::string>> g_logMethod;

private:
    friend class TransactionLogic;

    struct WaitingTransaction {
        Engine::Ref<TransactionLogic> m_logic;
        Engine::Dictionary m_data;
    };

    struct Response {
        Engine::Ref<TransactionLogic> m_logic;
        Engine::List m_responces;
    };

    void Awake() override;
    /// The pump runs after the frame's updates and routines, so that a request made in them leaves in the same frame,
    /// and a reply that came in as the frame began is applied in it, rather than each a frame later.
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void SendTransaction(const Engine::Ref<TransactionLogic>& logic, const Engine::Dictionary& dataHashtable);
    void SendNextInQueue();
    Engine::Routine Send(Engine::Ref<TransactionLogic> logic, Engine::Dictionary data);
    void AddAttemptFields(const TransactionLogic& logic, const Engine::Dictionary& data);
    Engine::Ref<HttpRequest> CreateRequest(const std::string& handlerId, const Engine::Dictionary& data);
    /// The wait before a retry: until the connection has been tested again, and five seconds at least.
    Engine::Routine TransactionFailed();
    void EndExchange(const Engine::Ref<TransactionLogic>& logic);
    /// The body of a 200, or the transaction's replacement for another status; false when there is neither.
    static bool TakeReply(TransactionLogic& logic, const HttpRequest& request, std::string& reply);
    /// False when the reply is not a list of entries.
    bool QueueReply(const Engine::Ref<TransactionLogic>& logic, const std::string& reply);
    void ReadTimingHeaders(const std::string& handlerId, const HttpRequest& request, double sendTime);
    void DoTransactionFailed(const Engine::Ref<TransactionLogic>& logic, const std::string& response);

    void ApplyQueuedReplies();
    void ApplyReply(const Response& response);

    std::unordered_map<std::string, ResponseHandlerFunc> m_clientCommandHandlers;
    Engine::Event<std::string, Engine::Ref<TransactionLogic>> m_transactionFailedEvent;
    std::deque<WaitingTransaction> m_waitingTransactions;
    int m_sendCount = 1;
    Engine::RoutineHandle m_sendRoutine;
    std::deque<Response> m_queuedResponses;
    std::vector<Engine::Ref<TransactionLogic>> m_activeTransactions;
    Engine::Ref<TransactionLogic> m_currentTransaction;
    LatencyStats m_latency;
    double m_resumeTs = 0;  ///< Real time of the last pause or resume.
    bool m_hasConnected = false;
    bool m_sendingOrderDependent = false;
};

}  // namespace KW::Server
