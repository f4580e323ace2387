/*
 * Runs the socket connection as a state machine that Update drives once a frame. Socket events and
 * server state changes mostly just set m_state; Update compares it with m_lastState, tells the
 * handlers, closes the socket and sets the retry delay. An attempt goes from discovery through the
 * address list to an open socket, and then to authentication. IsMaintainConnection holds the wish
 * to be connected, and while it is set, lost connections are tried again. Routes and pushed
 * actions pass through the same WebSocketComponent.
 */
#include "framework/server/socket/ClientSocketController.h"

#include <algorithm>
#include <thread>

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/device/Locale.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/socket/FindSocketServerLogic.h"

namespace KW::Server {
namespace {

constexpr float kRetryStepSeconds = 10;
constexpr float kLongestRetrySeconds = 120;
constexpr std::chrono::milliseconds kCloseGrace{1000};
constexpr const char* kErrorEventText = "WebSocketEvent";

// Lives outside the controller, so listeners can subscribe through the static OnBiStats without an
// instance.
Engine::Global<Engine::Event<std::string, Engine::Dictionary>> g_biStats;

/// Passes an event's data to a handler that wants one kind of it. It has that handler's owner and method, so wrapping
/// the same handler again finds it.
class TypedRoute : public WebSocketComponent::Handler {
public:
    template <class Data>
    TypedRoute(const Engine::Callback<std::optional<Data>>& handler, Engine::Value::eKind kind)
        : Callback(Unowned([handler, kind](const WebSocketEvent& ev) {
              // Data of another kind does not stop the call: a list sent to a dictionary handler
              // reaches it as nullopt, and To is not tried on it.
              handler(ev.data.Kind() == kind ? std::optional(ev.data.To<Data>()) : std::nullopt);
          })) {
        m_owner = handler.Owner();
        m_method = handler.Method();
    }
};

}  // namespace

ENGINE_REGISTER(ClientSocketController);

void ClientSocketController::Describe(Engine::Type<ClientSocketController>& type) {
    type.Field("m_heartbeatInterval", &ClientSocketController::m_heartbeatInterval)
        .Field("m_maxRetriesPerServer", &ClientSocketController::m_maxRetriesPerServer);
}

void ClientSocketController::Awake() {
    SingletonComponent::Awake();
    // The routes, Connect's later attempts and Disconnect all use m_socket, so nothing may call
    // them before Awake has run.
    m_socket = GetSceneObject()->AddComponent<WebSocketComponent>();
    m_socket->On("open", {this, &ClientSocketController::OnSocketOpen});
    m_socket->On("error", {this, &ClientSocketController::OnSocketError});
    m_socket->On("close", {this, &ClientSocketController::OnSocketClose});
    m_socket->On("action", {this, &ClientSocketController::OnAction});
    m_socket->On("authenticated", {this, &ClientSocketController::OnSocketAuthenticated});
    m_socket->On("clear_connection", {this, &ClientSocketController::OnClearConnection});
}

void ClientSocketController::Start() { StartRoutine(FollowServerController()); }

// The server controller may appear later than this component, so the routine looks again each
// frame before it subscribes.
Engine::Routine ClientSocketController::FollowServerController() {
    while (!ServerController::Instance()) co_await Engine::NextFrame();
    ServerController::Instance()->RegisterStateChangedCallback({this, &ClientSocketController::OnServerStateChanged});
}

std::string ClientSocketController::Url() const {
    return m_currentServer < m_socketUrls.size() ? m_socketUrls[m_currentServer] : "";
}

void ClientSocketController::Connect(bool refreshUrls) {
    // Set before the early return, so a call made while a connection is under way still records
    // the wish. When addresses are already known, nothing more is needed here, as Update makes the
    // attempt.
    IsMaintainConnection = true;
    if (m_state != eState::DISCONNECTED || (!refreshUrls && !m_socketUrls.empty())) return;

    m_state = eState::DISCOVERING;
    m_socketUrls.clear();
    m_currentServer = 0;
    m_retries = 0;
    Engine::Make<FindSocketServerLogic>(ServerData)->Submit({this, &ClientSocketController::OnDiscovered});
}

void ClientSocketController::OnDiscovered(const Engine::Ref<TransactionLogic>& logic) {
    // Disconnect or a server state change may have ended the discovery meanwhile, and its late
    // answer is then dropped.
    if (m_state != eState::DISCOVERING) return;
    const auto discovery = logic.As<FindSocketServerLogic>();
    m_logConnectionResult = discovery->ShouldLogAfterSocketConnect();
    MarkDisconnected();
    // Hides the step from DISCOVERING to DISCONNECTED from Update. It would otherwise take it for
    // a lost connection, tell the handlers and make the first attempt wait.
    m_lastState = m_state;

    if (discovery->HasSucceded()) {
        m_socketUrls = discovery->GetUrls();
        discovery->GetServerData(ServerData);
    }
    // Starts the retry delay, or Update would ask again on the next frame. When addresses were
    // found the old failure time stands, so an attempt can follow at once.
    if (m_socketUrls.empty()) m_connectionFailedTime = Engine::Time::RealtimeSinceStartup();
}

// Handlers are not told here: the next Update notices the change of state and does it. The purpose
// flag makes that Update skip the retry delay.
void ClientSocketController::Disconnect() {
    IsMaintainConnection = false;
    m_state = eState::DISCONNECTED;
    m_isClosingOnPurpose = true;
    m_socket->Close();
}

void ClientSocketController::Update() {
    // Catches a socket that has gone down without its close event having changed the state.
    if (m_state == eState::CONNECTED && !m_socket->IsConnected()) MarkDisconnected();

    // Reads the old state and stores the new one in one step, so each change is handled once.
    // Changes made further down are left for the next frame.
    const eState previous = std::exchange(m_lastState, m_state);
    if (m_state != previous && m_state == eState::DISCONNECTED) return HandleDisconnection(previous);
    if (m_state != previous && m_state == eState::CONNECTED) AnnounceConnection();

    if (IsAttemptDue()) AttemptConnection();
    if (NumConnectionAttempts > 0 && m_state != eState::CONNECTED)
        TimeDisconnected += Engine::Time::UnscaledDeltaTime();
}

void ClientSocketController::AnnounceConnection() {
    // When the greeting brings the announcement forward, this keeps Update from announcing the
    // same connection again.
    m_lastState = eState::CONNECTED;
    TimeDisconnected = 0;
    TellHandlers(&ISocketHandler::OnConnected);
}

void ClientSocketController::MarkDisconnected() {
    m_state = eState::DISCONNECTED;
    IsAuthenticated = false;
}

// The state the connection was lost from decides what follows. A failed attempt moves on to the
// next address, while a loss after success starts again at the first address with the shortest
// delay. The flag is cleared here too, because Disconnect and OnServerStateChanged set the state
// without MarkDisconnected.
void ClientSocketController::HandleDisconnection(eState previous) {
    m_socket->Close();
    TellHandlers(&ISocketHandler::OnDisconnected);
    IsAuthenticated = false;
    // A connection that this client closed itself was not lost: the next one is made as soon as it is wanted.
    if (std::exchange(m_isClosingOnPurpose, false)) return;

    m_connectionFailedTime = Engine::Time::RealtimeSinceStartup();
    if (previous == eState::CONNECTING) MoveToNextServer();
    if (previous == eState::CONNECTED) ResetRetries();
}

// With two addresses and m_maxRetriesPerServer at 2, three full passes, so six failures, use up
// the list if nothing clears it sooner. The next attempt then begins with a discovery. An already
// empty list counts each failure as a full pass.
void ClientSocketController::MoveToNextServer() {
    if (++m_currentServer < m_socketUrls.size()) return;
    m_currentServer = 0;
    if (++m_retries <= m_maxRetriesPerServer) return;
    m_socketUrls.clear();
    // Grows 5, 15, 25 and so on to 115, then stays at 120. A new discovery resets m_retries but
    // not this delay, which goes back to 5 only in ResetRetries.
    m_connectRetryTime = std::min(m_connectRetryTime + kRetryStepSeconds, kLongestRetrySeconds);
}

void ClientSocketController::ResetRetries() {
    m_currentServer = 0;
    m_retries = 0;
    m_connectRetryTime = kFirstRetrySeconds;
}

// Needs a reachable server and a token, as the socket address carries both player id and token.
// m_connectionFailedTime starts at -1000, so the first attempt finds its delay long over.
bool ClientSocketController::IsAttemptDue() const {
    if (m_state != eState::DISCONNECTED || !IsMaintainConnection) return false;
    const auto server = ServerController::Instance();
    return server && server->IsConnected() && server->HasAuth() &&
           Engine::Time::RealtimeSinceStartup() - m_connectionFailedTime > m_connectRetryTime;
}

void ClientSocketController::AttemptConnection() {
    // With no address left, this frame only starts a discovery, and a later Update makes the
    // attempt.
    if (m_currentServer >= m_socketUrls.size()) return Connect(true);

    // An attempt can fail before the next frame, which must still see that one was under way.
    m_state = m_lastState = eState::CONNECTING;
    // A Disconnect made while already disconnected leaves this flag set. Left standing, it would
    // make a failure of this attempt pass as deliberate, with no delay and no move to the next
    // address.
    m_isClosingOnPurpose = false;
    const auto server = ServerController::Instance();
    // The parameters begin with "&", so the discovered address must already contain its "?". Id
    // and token are read afresh for each attempt.
    m_socket->Init(Engine::Format("{0}&player_id={1}&authtoken={2}&lang={3}", Url(), server->GetPlayerId(),
                                  server->GetAuthToken(), Locale::GetLanguageRaw()));
    m_socket->Connect();
    ++NumConnectionAttempts;
}

void ClientSocketController::OnServerStateChanged(ServerController::eConnectivityState state,
                                                  const Engine::Dictionary& /*response*/) {
    using eConnectivity = ServerController::eConnectivityState;
    if (state == eConnectivity::CONNECTED) {
        ResetRetries();
        // The delay is for a socket that was lost with the server. A new test of a server that answered all along, as
        // a restart of the game makes, and the first connection of the process wait for nothing, or a chat entered at
        // once would stay empty until the delay had passed.
        if (std::exchange(m_wasServerLost, false)) m_connectionFailedTime = Engine::Time::RealtimeSinceStartup();
    } else if (state != eConnectivity::TESTING) {
        // Before any attempt there was no socket to lose, so the flag stays false. TESTING leaves
        // it as it was, so a loss is remembered until the server answers again.
        m_wasServerLost = NumConnectionAttempts > 0;
    }
    // Skipped when already disconnected, so a second report before the next Update does not
    // overwrite the reason for the first.
    if (m_state != eState::DISCONNECTED) m_isClosingOnPurpose = !m_wasServerLost;
    // Each report, CONNECTED included, gives up the current socket. Update closes it, and the next
    // attempt uses the player id and token of that moment.
    m_state = eState::DISCONNECTED;
}

// Nothing is done on resuming: the next Update finds the state changed, tells the handlers and
// plans the reconnection. The wait blocks this thread for a second and is left out under virtual
// time.
void ClientSocketController::OnApplicationPause(bool paused) {
    if (!paused || m_state == eState::DISCONNECTED) return;
    m_socket->Close();
    MarkDisconnected();
    // The process may be frozen as soon as this returns, and the closing frame has to get out first.
    if (!Engine::Time::IsVirtual()) std::this_thread::sleep_for(kCloseGrace);
}

void ClientSocketController::OnSocketOpen() {
    // An opening that arrives after the attempt was given up must not bring the connection back.
    if (m_state != eState::CONNECTING) return;
    m_state = eState::CONNECTED;
    ++m_numOpens;
    if (std::exchange(m_logConnectionResult, false)) AnalyticsRelay::Log("socket_connection_open", {{"url", Url()}});
}

void ClientSocketController::OnSocketError() {
    ++m_numErrors;
    m_lastError = kErrorEventText;
    // Outside an attempt an error is only counted, and a live connection ends through the close
    // event or Update's own check. The address list is kept, so the next address gets its turn.
    if (m_state != eState::CONNECTING) return;
    MarkDisconnected();
    try {
        if (std::exchange(m_logConnectionResult, false))
            AnalyticsRelay::Log("socket_connection_error", {{"event", m_lastError}, {"url", Url()}});
    } catch (const std::exception& error) {
        Debug::LogErrorCat("Exception in OnSocketError: ", error.what());
    }
}

void ClientSocketController::OnSocketClose() {
    ++m_numCloses;
    // The close of a connection that was given up before, as one closed for a restart, comes when it will: a discovery
    // that has begun since is not lost with it.
    if (m_state == eState::DISCOVERING) return;
    // Unlike an error, a close discards the addresses, so the next attempt has to discover them
    // again.
    m_socketUrls.clear();
    MarkDisconnected();
}

void ClientSocketController::OnSocketAuthenticated() {
    // From a connection closed since, whose handlers would join their rooms again and so connect anew.
    if (m_state != eState::CONNECTED) return;
    // The greeting can follow the opening within a frame: handlers hear of the connection first, as they would a frame
    // later.
    if (m_lastState != eState::CONNECTED) AnnounceConnection();
    // Set before the handlers are told, so one that registers during the round learns of it from
    // Register. TellHandlers works on a copy of the list and does not tell it twice.
    IsAuthenticated = true;
    TellHandlers(&ISocketHandler::OnAuthenticated);
}

// The server's addresses are dropped along with the connection, which forces a new discovery. The
// purpose flag is not set, so the usual delay applies.
void ClientSocketController::OnClearConnection() {
    m_socketUrls.clear();
    MarkDisconnected();
    m_socket->Close();
}

void ClientSocketController::OnAction(const WebSocketEvent& ev) {
    if (!ev.data.IsDictionary()) return Debug::LogError("null data in socket triggered action");

    const Engine::Dictionary& action = ev.data.AsDictionary();
    const std::string id = action.At("action_id").ToString();
    const auto transactions = ServerTransactionController::Instance();
    // Commands that no handler knows are passed over silently and not counted.
    if (!transactions->HasHandler(id)) return;

    const Engine::Value& payload = action.At("data");
    // A command that throws is logged and goes uncounted, and the exception does not reach the
    // socket's event dispatch.
    try {
        transactions->ProcessClientCommand(id, payload.IsText() ? payload.AsText() : "", nullptr);
        ++m_numActions;
    } catch (const std::exception& error) {
        Debug::LogError("Caught error in socket triggered action " + id + ": " + error.what());
    }
}

void ClientSocketController::Register(const Engine::Handle<ISocketHandler>& handler) {
    if (m_state == eState::CONNECTED) handler->OnConnected();
    if (IsAuthenticated) handler->OnAuthenticated();
    // Registering twice adds the handler once, though it is told the current state each time.
    if (std::ranges::find(m_handlers, handler) == m_handlers.end()) m_handlers.push_back(handler);
}

void ClientSocketController::Unregister(const Engine::Handle<ISocketHandler>& handler) {
    std::erase(m_handlers, handler);
}

void ClientSocketController::TellHandlers(void (ISocketHandler::*what)()) const {
    // Handlers may register or unregister while being told, which would invalidate a loop over
    // m_handlers itself. Handles that have become empty are skipped.
    for (const auto& handler : std::vector(m_handlers))
        if (handler) ((*handler).*what)();
}

// Ids share one set of names with the events bound in Awake, such as "open" and "action".
void ClientSocketController::RegisterRoute(const std::string& id, const EventHandler& handler) {
    m_socket->On(id, handler);
}

void ClientSocketController::RegisterRoute(const std::string& id, const DictionaryHandler& handler) {
    m_socket->On(id, TypedRoute(handler, Engine::Value::eKind::Dictionary));
}

void ClientSocketController::RegisterRoute(const std::string& id, const ListHandler& handler) {
    m_socket->On(id, TypedRoute(handler, Engine::Value::eKind::List));
}

void ClientSocketController::UnregisterRoute(const std::string& id, const EventHandler& handler) {
    m_socket->Off(id, handler);
}

void ClientSocketController::UnregisterRoute(const std::string& id, const DictionaryHandler& handler) {
    m_socket->Off(id, TypedRoute(handler, Engine::Value::eKind::Dictionary));
}

void ClientSocketController::UnregisterRoute(const std::string& id, const ListHandler& handler) {
    m_socket->Off(id, TypedRoute(handler, Engine::Value::eKind::List));
}

void ClientSocketController::Emit(const std::string& route, const Engine::Dictionary& data) {
    // Being connected is enough here; authentication is not checked.
    Assert::TestFormat(m_state == eState::CONNECTED, "Trying to emit while not connected. State={0}", m_state);
    m_socket->Emit(route, data);
}

// The counters run for the life of this component, while time_disconnected starts again at 0 with
// each connection.
void ClientSocketController::SendBiStats() const {
    OnBiStats().Raise("socket_stats", {{"num_opens", m_numOpens},
                                       {"num_closes", m_numCloses},
                                       {"num_errors", m_numErrors},
                                       {"num_actions", m_numActions},
                                       {"last_error", m_lastError},
                                       {"time_disconnected", TimeDisconnected},
                                       {"client_state", Engine::EnumName(m_state)}});
}

Engine::Event<std::string, Engine::Dictionary>& ClientSocketController::OnBiStats() { return *g_biStats; }

}  // namespace KW::Server
