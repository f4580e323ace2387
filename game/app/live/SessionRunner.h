#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace Engine {
class LiveLink;
}

namespace Brim {

/// What a session runner tells its owner. Every call comes from `SessionRunner::Poll`, on the main thread.
class ISessionCallbacks {
public:
    virtual ~ISessionCallbacks() = default;
    virtual void OnPlayerJoined(int actor) = 0;
    virtual void OnPlayerLeft(int actor) = 0;
    virtual void OnShutdown(int reason) = 0;  ///< A `SessionRunner::eShutdownReason`.
    virtual void OnDisconnectedFromServer(const std::string& reason) = 0;
    virtual void OnSessionListUpdated(const Engine::List& sessions) = 0;
    /// A remote call that the other player sent through the record of `actor`.
    virtual void OnRemoteCall(int actor, int call, const Engine::List& args) = 0;
};

/// One attempt at a live session, on the session service of the game server: it connects, signs in, joins a lobby
/// or starts a session, then carries the two players' records and remote calls, and keeps the session clock. A runner
/// that has shut down stays down; the next attempt makes a new one.
class SessionRunner : public Engine::Object {
public:
    ENGINE_ENUM(eShutdownReason, Ok, GameNotFound, GameIsFull, CustomAuthenticationFailed, ConnectionRefused,
                ConnectionTimeout, PhotonCloudTimeout, OperationCanceled);
    ENGINE_ENUM(eStart, Idle, Pending, Started, Failed);

    struct StartArgs {
        std::string sessionName;  ///< Empty for a random match.
        std::string lobbyId;
        bool create = false;  ///< Whether a session may be made when none fits.
        bool random = false;  ///< Join any session whose properties have `props`' values.
        Engine::Dictionary props;
    };
    /// A session of the lobby's list, or the one that the runner is in.
    struct SessionInfo {
        std::string name;
        int playerCount = 0;
        bool open = true;
        Engine::Dictionary props;
        std::string region;
        bool visible = true;
    };
    /// The application's settings on the service, sent with each step.
    struct AppSettings {
        std::string appIdRealtime;
        bool useNameServer = false;
        std::string fixedRegion;  ///< Lower case; empty for the service's best.
    };
    /// Worse network conditions than the real ones, for trying the game on them: what arrives is held back, and
    /// unreliable messages are lost at these odds.
    struct NetworkSimulation {
        bool enabled = false;
        double delay = 0;   ///< Seconds.
        double jitter = 0;  ///< Seconds, up or down; reliable messages stay in order.
        double loss = 0;    ///< 0 to 1.
    };
    /// What every runner starts from, for the whole process; its owner takes a copy and changes that.
    struct ProjectConfig {
        double connectionTimeout = 10;  ///< Seconds.
        AppSettings appSettings;
        NetworkSimulation simulation;
    };
    static ProjectConfig& GlobalConfig();

    /// What has gone over the link since it opened.
    struct Statistics {
        int messagesSent = 0;
        int messagesReceived = 0;
        std::int64_t bytesSent = 0;
        std::int64_t bytesReceived = 0;
    };

    SessionRunner();
    ~SessionRunner() override;

    /// Where the service is ("127.0.0.1:PORT"), the custom authentication's values in order, and the seconds after
    /// which an unanswered step fails.
    void Configure(std::string address, Engine::Dictionary auth, double timeoutSeconds);
    void SetAppSettings(AppSettings settings) { m_app = std::move(settings); }
    void SetSimulation(const NetworkSimulation& simulation) { m_simulation = simulation; }
    ISessionCallbacks* Callbacks = nullptr;

    /// The codes of the service's regions; `StartState` says when they are in `Regions`.
    void RequestRegions();
    const std::vector<std::string>& Regions() const { return m_regions; }
    void JoinLobby(const std::string& lobbyId);
    /// `StartState` says when it is done.
    void StartGame(const StartArgs& args);
    eStart StartState() const { return m_start; }
    eShutdownReason FailureReason() const { return m_failure; }
    /// Leaves the session and closes the link; `OnShutdown` follows at once with the reason.
    void Shutdown(eShutdownReason reason);
    /// Handles what has arrived. Once a frame; `waitMs` waits that long at most for something to arrive. What it or a
    /// callback throws comes out nested in a `Live::NetworkException`.
    void Poll(int waitMs = 0);
    /// Whether a step has been sent to the service and waits for its answer.
    bool IsWaiting() const { return m_start == eStart::Pending && m_link; }

    /// The lobby's sessions, as the service last listed them.
    const Engine::List& SessionList() const { return m_sessionList; }
    bool IsRunning() const { return m_link != nullptr; }
    bool IsConnectedToServer() const { return m_link && m_signedIn; }
    bool IsInSession() const { return !m_sessionName.empty(); }
    const std::string& SessionName() const { return m_sessionName; }
    /// The session that the runner is in, as it stands now; none outside one.
    std::optional<SessionInfo> GetSessionInfo() const;
    const Statistics& GetStatistics() const { return m_statistics; }
    /// The panel of the link's figures, which the live session's debug page shows.
    bool IsStatsPanelShown() const { return m_statsPanelShown; }
    void ToggleStatsPanel() { m_statsPanelShown = !m_statsPanelShown; }
    int LocalActor() const { return m_actor; }
    bool IsMasterClient() const { return m_master; }
    /// The actors in the session, the local one included, in order of arrival.
    const std::vector<int>& ActivePlayers() const { return m_players; }
    std::string PlayerIdOf(int actor) const;
    void SetRoom(bool open, bool visible);

    /// Seconds since the session began, on the service's clock; 0 outside a session.
    float SimulationTime() const;
    /// Session seconds in a wall second, as the service tells: 1 but in tests that play faster than real time.
    double Pace() const { return m_pace; }
    /// Milliseconds; nothing until the first round trip has been measured.
    std::optional<float> RoundTripMs() const;

    /// The local player's record, sent to the other player and kept by the service for a newcomer.
    void PublishRecord(const Engine::Dictionary& record);
    /// The last record of another actor, or null.
    const Engine::Dictionary* RecordOf(int actor) const;
    /// A remote call through the local record, or through the record of the other player (`toOwner`).
    void SendCall(int call, const Engine::List& args);

private:
    using WallClock = std::chrono::steady_clock;

    void OnDestroy() override;
    void PollLink(int waitMs);
    /// Connects if need be, and sends the step once signed in.
    void Begin(const Engine::Dictionary& step);
    void SendRecord(bool reliable);
    void Send(const Engine::Dictionary& message, bool reliable = true);
    void Receive(const std::string& text, bool reliable);
    void ReleaseHeldBack();
    void Handle(const Engine::Dictionary& message);
    void OnJoined(const Engine::Dictionary& message);
    void OnPong(const Engine::Dictionary& message);
    void Fail(eShutdownReason reason);
    void Close(eShutdownReason reason);
    double WallSeconds() const;

    std::unique_ptr<Engine::LiveLink> m_link;
    std::string m_address;
    Engine::Dictionary m_auth;
    AppSettings m_app;
    NetworkSimulation m_simulation;
    /// Messages that the simulation holds back, in order of when they are due.
    std::deque<std::pair<double, std::string>> m_heldBack;
    std::mt19937 m_simulationRandom{1};
    std::vector<std::string> m_regions;
    bool m_requestingRegions = false;
    Statistics m_statistics;
    bool m_statsPanelShown = false;
    double m_timeout = 30;
    bool m_signedIn = false;
    Engine::Dictionary m_pendingStep;  ///< Sent once signed in.
    bool m_joiningLobby = false;
    eStart m_start = eStart::Idle;
    eShutdownReason m_failure = eShutdownReason::Ok;
    double m_stepStarted = 0;
    bool m_closed = false;

    std::string m_sessionName;
    std::string m_sessionRegion;
    Engine::Dictionary m_sessionProps;
    bool m_sessionOpen = true;
    bool m_sessionVisible = true;
    int m_actor = 0;
    bool m_master = false;
    std::vector<int> m_players;
    Engine::List m_sessionList;
    std::map<int, std::string> m_playerIds;
    std::map<int, Engine::Dictionary> m_records;
    Engine::Dictionary m_lastPublished;
    double m_lastPublishTime = -1;

    double m_clockBase = 0;  ///< The session time at `m_clockAt`, which is in wall seconds.
    double m_clockAt = -1;
    double m_pace = 1;
    double m_lastPing = -1;
    std::optional<float> m_roundTrip;
    WallClock::time_point m_origin = WallClock::now();
};

}  // namespace Brim
