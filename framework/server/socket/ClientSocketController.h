#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/SingletonComponent.h"
#include "framework/server/ServerController.h"
#include "framework/server/socket/WebSocketComponent.h"

namespace KW::Server {

class TransactionLogic;

class ISocketHandler {
public:
    virtual void OnConnected() = 0;
    virtual void OnAuthenticated() = 0;
    virtual void OnDisconnected() = 0;

protected:
    ~ISocketHandler() = default;
};

/// Keeps one socket connection up for as long as a feature wants it: it discovers the servers, tries each in turn with
/// a growing delay, and runs the client commands that are pushed over it.
class ClientSocketController : public SingletonComponent<ClientSocketController> {
public:
    ENGINE_ENUM(eState, DISCONNECTED, DISCOVERING, CONNECTING, CONNECTED);

    /// The three forms of a route's handler. The last two are given nothing when the data is of another kind.
    using EventHandler = WebSocketComponent::Handler;
    using DictionaryHandler = Engine::Callback<std::optional<Engine::Dictionary>>;
    using ListHandler = Engine::Callback<std::optional<Engine::List>>;

    static void Describe(Engine::Type<ClientSocketController>& type);

    eState State() const { return m_state; }
    /// The address in use or next to be tried; empty when none is known.
    std::string Url() const;

    /// Asks for the connection, and keeps asking until Disconnect.
    void Connect(bool refreshUrls);
    void Disconnect();

    /// The handler is at once told what it has missed.
    void Register(const Engine::Handle<ISocketHandler>& handler);
    void Unregister(const Engine::Handle<ISocketHandler>& handler);

    void RegisterRoute(const std::string& id, const EventHandler& handler);
    void RegisterRoute(const std::string& id, const DictionaryHandler& handler);
    void RegisterRoute(const std::string& id, const ListHandler& handler);
    void UnregisterRoute(const std::string& id, const EventHandler& handler);
    void UnregisterRoute(const std::string& id, const DictionaryHandler& handler);
    void UnregisterRoute(const std::string& id, const ListHandler& handler);

    void Emit(const std::string& route, const Engine::Dictionary& data);

    void SendBiStats() const;
    /// Raised by SendBiStats with an analytics event's name and fields.
    static Engine::Event<std::string, Engine::Dictionary>& OnBiStats();

    bool IsMaintainConnection = false;
    bool IsAuthenticated = false;
    float TimeDisconnected = 0;  ///< Seconds since the connection was last up, counted from the first attempt.
    int NumConnectionAttempts = 0;
    Engine::Dictionary ServerData;  ///< The server's own, returned to it with every discovery.

private:
    static constexpr float kFirstRetrySeconds = 5;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    Engine::Routine FollowServerController();
    void OnServerStateChanged(ServerController::eConnectivityState state, const Engine::Dictionary& response);
    void OnDiscovered(const Engine::Ref<TransactionLogic>& logic);

    void OnSocketOpen();
    void OnSocketError();
    void OnSocketClose();
    void OnSocketAuthenticated();
    void OnClearConnection();
    void OnAction(const WebSocketEvent& ev);

    /// Tells the handlers of a connection made since the state was last looked at.
    void AnnounceConnection();
    void MarkDisconnected();
    void HandleDisconnection(eState previous);
    void MoveToNextServer();
    void ResetRetries();
    bool IsAttemptDue() const;
    void AttemptConnection();
    void TellHandlers(void (ISocketHandler::*what)()) const;

    int m_heartbeatInterval = 30;  ///< Seconds. Unused: the transport sends its own pings.
    int m_maxRetriesPerServer = 2;

    eState m_state = eState::DISCONNECTED;
    eState m_lastState = eState::DISCONNECTED;  ///< As the previous frame saw it.
    Engine::Handle<WebSocketComponent> m_socket;
    std::vector<Engine::Handle<ISocketHandler>> m_handlers;

    std::vector<std::string> m_socketUrls;
    size_t m_currentServer = 0;
    int m_retries = 0;  ///< Failed passes over the addresses since they were discovered.
    double m_connectionFailedTime = -1000;
    bool m_wasServerLost = false;       ///< The server controller has failed to reach the server since it last did.
    bool m_isClosingOnPurpose = false;  ///< The connection being closed was not lost, but closed by this client.
    float m_connectRetryTime = kFirstRetrySeconds;
    bool m_logConnectionResult = true;

    int m_numOpens = 0;
    int m_numCloses = 0;
    int m_numErrors = 0;
    int m_numActions = 0;
    std::string m_lastError;
};

}  // namespace KW::Server
