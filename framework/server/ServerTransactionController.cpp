#include "framework/server/ServerTransactionController.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/net/HttpStatus.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/encoding/Nonce.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettingParams.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTime.h"

namespace KW::Server {

using Engine::Ref;
namespace HttpStatus = Engine::HttpStatus;

ENGINE_REGISTER(ServerTransactionController);

Engine::Global<Engine::Callback<std::string, std::string>> ServerTransactionController::g_logMethod;

namespace {

constexpr int kMaxAttempts = 2;
constexpr double kRetryDelay = 5;  // Seconds.

Engine::Global<Engine::Handle<ServerTransactionController>> g_instance;

void Trace(const std::string& label, const std::string& text) {
    (*ServerTransactionController::g_logMethod)(label, text);
}

Engine::Handle<ServerTransactionController> InstanceOrComplain() {
    if (!*g_instance) Debug::LogError("No ServerTransactionController");
    return *g_instance;
}

bool IsConnected() {
    const auto server = ServerController::Instance();
    return server && server->IsConnected();
}

/// A refusal that comes with its reason is an answer too: asking again would not change it.
bool IsAnswer(const HttpRequest& request) {
    const int status = request.Status();
    const bool isRefusal =
        status == HttpStatus::BadRequest || status == HttpStatus::Unauthorised || status == HttpStatus::Forbidden;
    return (!request.HasError() || isRefusal) && !request.Text().empty();
}

}  // namespace

Engine::Handle<ServerTransactionController> ServerTransactionController::Instance() { return *g_instance; }

void ServerTransactionController::RegisterClientCommand(std::string_view id, ResponseHandlerFunc func) {
    if (const auto controller = InstanceOrComplain())
        controller->m_clientCommandHandlers[Engine::ToLower(id)] = std::move(func);
}

void ServerTransactionController::UnregisterClientCommand(std::string_view id, const ResponseHandlerFunc& func) {
    const auto controller = InstanceOrComplain();
    if (!controller) return;
    auto& handlers = controller->m_clientCommandHandlers;
    const auto found = handlers.find(Engine::ToLower(id));
    if (found != handlers.end() && found->second == func) handlers.erase(found);
}

bool ServerTransactionController::HasHandler(std::string_view id) const {
    const auto found = m_clientCommandHandlers.find(Engine::ToLower(id));
    return found != m_clientCommandHandlers.end() && found->second;
}

std::vector<std::string> ServerTransactionController::ClientCommandIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, handler] : m_clientCommandHandlers)
        if (handler) ids.push_back(id);
    std::ranges::sort(ids);
    return ids;
}

void ServerTransactionController::ProcessClientCommand(std::string_view id, const std::string& data,
                                                       const Ref<TransactionLogic>& logic) {
    const auto found = m_clientCommandHandlers.find(Engine::ToLower(id));
    if (found != m_clientCommandHandlers.end()) found->second(data, logic);
}

void ServerTransactionController::RegisterTransactionFailedHandler(const TransactionFailedDelegate& callback) {
    if (const auto controller = InstanceOrComplain()) controller->m_transactionFailedEvent.Add(callback);
}

void ServerTransactionController::RemoveAllFailHandlers() {
    if (const auto controller = Instance()) controller->m_transactionFailedEvent.Clear();
}

bool ServerTransactionController::IsBusy(bool includeNonBlocking) const {
    return !m_waitingTransactions.empty() || m_sendingOrderDependent || !m_queuedResponses.empty() ||
           (includeNonBlocking && !m_activeTransactions.empty());
}

bool ServerTransactionController::IsQueueStalled() const {
    return std::ranges::any_of(m_activeTransactions, [](const auto& logic) { return logic->IsQueueStalling(); });
}

bool ServerTransactionController::IsWaitingForResponse(const std::type_info& transactionType) const {
    const auto isOfType = [&](const Ref<TransactionLogic>& logic) {
        const TransactionLogic& transaction = *logic;
        return typeid(transaction) == transactionType;
    };
    return std::ranges::any_of(m_activeTransactions, isOfType) ||
           std::ranges::any_of(m_waitingTransactions, isOfType, &WaitingTransaction::m_logic);
}

void ServerTransactionController::ClearTransactions() {
    m_sendRoutine.Stop();
    m_sendingOrderDependent = false;
    // A callback may hold its own transaction, so one that will never run has to be let go.
    for (const Ref<TransactionLogic>& logic : std::exchange(m_activeTransactions, {}))
        if (logic->IsOrderDependent()) logic->DropCallback();
    for (const WaitingTransaction& waiting : std::exchange(m_waitingTransactions, {})) waiting.m_logic->DropCallback();
}

void ServerTransactionController::Awake() { *g_instance = this; }

void ServerTransactionController::LateUpdate() {
    m_hasConnected = m_hasConnected || IsConnected();
    if (!m_hasConnected || IsQueueStalled() || m_sendingOrderDependent) return;
    if (!m_waitingTransactions.empty())
        SendNextInQueue();
    else
        ApplyQueuedReplies();
}

void ServerTransactionController::OnApplicationPause(bool) { m_resumeTs = Engine::Time::RealtimeSinceStartup(); }

void ServerTransactionController::OnDestroy() {
    for (const Ref<TransactionLogic>& logic : m_activeTransactions) logic->DropCallback();
    for (const Response& response : m_queuedResponses) response.m_logic->DropCallback();
    ClearTransactions();
}

void ServerTransactionController::SendTransaction(const Ref<TransactionLogic>& logic,
                                                  const Engine::Dictionary& dataHashtable) {
    Trace("ServerTransactionController SendTransaction", logic->GetHandlerID());
    if (logic->IsOrderDependent())
        m_waitingTransactions.push_back({logic, dataHashtable});
    else
        StartRoutine(Send(logic, dataHashtable));
}

void ServerTransactionController::SendNextInQueue() {
    const WaitingTransaction next = std::move(m_waitingTransactions.front());
    m_waitingTransactions.pop_front();
    Trace("ServerTransactionController Dequeue", next.m_logic->GetHandlerID());
    m_sendingOrderDependent = true;
    m_sendRoutine = StartRoutine(Send(next.m_logic, next.m_data));
}

Engine::Routine ServerTransactionController::Send(Ref<TransactionLogic> logic, Engine::Dictionary data) {
    const std::string handlerId = logic->GetHandlerID();
    m_activeTransactions.push_back(logic);
    Assert::TestFormat(!data.Has("ts"), "ts already set in Transaction {0}", handlerId);

    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        co_await Engine::WaitUntil(IsConnected);
        const double sendTime = Engine::Time::RealtimeSinceStartup();
        AddAttemptFields(*logic, data);
        const Ref<HttpRequest> request = CreateRequest(handlerId, data);
        co_await request->Exchange();
        Trace("ServerTransactionController request done", handlerId);

        if (HttpStatus::IsTimeout(request->Status()) && logic->ManuallyHandleTimeouts()) {
            EndExchange(logic);
            logic->RespondToTimeout(request->Status());
            co_return;
        }
        if (IsAnswer(*request)) {
            EndExchange(logic);
            std::string reply = request->Text();
            const bool isQueued = TakeReply(*logic, *request, reply) && QueueReply(logic, reply);
            // A 200 that cannot be applied still tells the time it was sent at.
            if (isQueued || request->Status() == HttpStatus::Ok) ReadTimingHeaders(handlerId, *request, sendTime);
            if (!isQueued) {
                logic->Failed(request->Status());
                DoTransactionFailed(logic, request->Text());
            }
            co_return;
        }
        co_await TransactionFailed();
    }

    EndExchange(logic);
    logic->Failed(HttpStatus::NotFound);
    DoTransactionFailed(logic, {});
}

void ServerTransactionController::AddAttemptFields(const TransactionLogic& logic, const Engine::Dictionary& data) {
    if (logic.IsOrderDependent()) data.Set("send_count", m_sendCount++);
    ServerController::Instance()->AddServerData(data);
    m_addGlobalTransactionData.Raise(data);
    data.Set("ts", ServerTime::GetCurrentTimeInSecondsUnsafe());
    data.Set("tsDelta", ServerTime::GetSecondsDelta());
    data.Set("local_ts", ServerTime::GetSystemClockCurrentLocalTime());
}

Ref<HttpRequest> ServerTransactionController::CreateRequest(const std::string& handlerId,
                                                            const Engine::Dictionary& data) {
    const std::string body = Engine::Json::Write(data);
    Trace("ServerTransactionController create request", body);

    const auto server = ServerController::Instance();
    const auto request = Engine::Make<HttpRequest>(server->GetServerURL() + "api/" + handlerId, body);
    ServerSettings::AddSignedHeaders(*request, body, Nonce::GetNonce());
    request->AddHeaders(server->GetHeaders());
    request->AddHeader("accept-encoding", "zlib");
    request->AddHeader("content-length", std::to_string(body.size()));
    request->SetConnectTimeout(ServerSettingParams::GetHanderTimeout(handlerId));
    request->EnableTestLogging = g_logMethod->IsSet();
    return request;
}

Engine::Routine ServerTransactionController::TransactionFailed() {
    const double earliestRetry = Engine::Time::RealtimeSinceStartup() + kRetryDelay;
    ServerController::Instance()->TestConnection();
    co_await Engine::WaitUntil(IsConnected);
    co_await Engine::WaitUntil(SyncedTime::IsSynced);
    while (Engine::Time::RealtimeSinceStartup() < earliestRetry) co_await Engine::NextFrame();
}

void ServerTransactionController::EndExchange(const Ref<TransactionLogic>& logic) {
    if (logic->IsOrderDependent()) m_sendingOrderDependent = false;
    std::erase(m_activeTransactions, logic);
}

bool ServerTransactionController::TakeReply(TransactionLogic& logic, const HttpRequest& request, std::string& reply) {
    return request.Status() == HttpStatus::Ok ||
           logic.ReplaceUnexpectedResponse(request.Status(), request.Text(), reply);
}

bool ServerTransactionController::QueueReply(const Ref<TransactionLogic>& logic, const std::string& reply) {
    const std::optional<Engine::Value> entries = Engine::Json::Parse(reply);
    Trace("ServerTransactionController serialised", reply);
    if (!entries || !entries->IsList()) return false;
    m_queuedResponses.push_back({logic, entries->AsList()});
    return true;
}

void ServerTransactionController::ReadTimingHeaders(const std::string& handlerId, const HttpRequest& request,
                                                    double sendTime) {
    if (const auto serverTime = Engine::ParseDouble(request.GetResponseHeader("KW-SetServerTime").value_or("")))
        ServerTime::SetServerTimestamp(*serverTime, request.SendTS(), request.RecvTS(), handlerId);

    // A request that spans a pause says nothing about the network.
    const auto executeTime = Engine::ParseInt(request.GetResponseHeader("KW-ExecuteTime").value_or(""));
    if (executeTime && sendTime > m_resumeTs)
        m_latency.Add(
            {handlerId, Engine::ToInt((Engine::Time::RealtimeSinceStartup() - sendTime) * 1000), *executeTime});
}

void ServerTransactionController::DoTransactionFailed(const Ref<TransactionLogic>& logic, const std::string& response) {
    logic->DropCallback();
    ClearTransactions();
    if (logic->GetStatusCode() == HttpStatus::Unauthorised) ServerController::Instance()->ClearAuthToken();
    m_transactionFailedEvent.Raise(response, logic);
}

void ServerTransactionController::ApplyQueuedReplies() {
    while (!m_queuedResponses.empty()) {
        const Response response = std::move(m_queuedResponses.front());
        m_queuedResponses.pop_front();
        try {
            ApplyReply(response);
        } catch (const std::exception& error) {
            response.m_logic->DropCallback();
            Debug::LogError("Caught error in processing transaction response=" + response.m_logic->GetHandlerID() +
                            " error=" + error.what());
        }
    }
}

void ServerTransactionController::ApplyReply(const Response& response) {
    const Ref<TransactionLogic>& logic = response.m_logic;
    const Engine::ScopedValue current(m_currentTransaction, logic);
    const std::string handlerId = logic->GetHandlerID();

    // An entry that cannot be applied is reported, and the others are applied all the same: a reply that stopped at
    // the first fault would leave the model half-filled and its sender waiting for good.
    for (const Engine::Value& item : response.m_responces) {
        // A reply spoilt on the way can still parse, with an entry whose name is lost.
        if (!item.IsDictionary() || !item.AsDictionary().Get("ID").IsText()) {
            Debug::LogError("Caught error in processing transaction response=" + handlerId +
                            " error=an entry without an ID");
            continue;
        }
        std::string id;
        try {
            const Engine::Dictionary& entry = item.AsDictionary();
            id = entry.Get("ID").AsText();
            const std::string data = entry.Get("data").IsNull() ? std::string() : entry.Get("data").AsText();
            const bool isConsumed = id == handlerId && logic->Respond(data);
            if (!isConsumed) ProcessClientCommand(id, data, logic);
        } catch (const std::exception& error) {
            Debug::LogError("Caught error in processing transaction response=" + handlerId + " error=" + id + ": " +
                            error.what());
        }
    }
    logic->SendCallback();
}

}  // namespace KW::Server
