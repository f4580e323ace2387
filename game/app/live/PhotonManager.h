#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <limits>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SingletonComponent.h"
#include "game/app/live/PhotonPlayerInfo.h"
#include "game/app/live/SessionRunner.h"

namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

/// Owns the live session of a match against another player. The game server says how to match, in the client command
/// "setPhotonMatchmaking" of a mode's start transaction; the mode's screen then calls `Shutdown()` and `StartMatch()`.
/// The manager finds or makes a session whose properties fit, publishes the local player's record, and is `Ready`
/// once the other player's record is there too. The pre-game screen, the match and the HUD read the two records
/// (`GetLocalPlayer`, `GetOpponentPlayer`), set the local state (`SetLocalPlayerState`) and read the session clock
/// (`GetSimulationTime`). A lost session raises `OnLocalPlayerConnectionFailed`, once; the other player's leaving
/// raises `OnRemotePlayerLeft`. A failed server transaction, the command "shutdownPhoton" and a change of level shut it
/// down.
///
/// Used by every mode that plays live: the league's live events now, the tiered league and stadiums mode when built.
class PhotonManager : public KW::SingletonComponent<PhotonManager> {
public:
    ENGINE_ENUM(eConnectionState, Shutdown, JoiningLobby, WaitForSessionList, CheckingSessionList, CreatingSession,
                ConnectingToSession, ConnectedToSession, Ready, Failed);
    ENGINE_ENUM(eStartMethods, lobby, session, match);

    /// One step of matching: the ranges of the values of a session to join, or the values that it must have.
    struct MatchmakingStep {
        void Serialise(KW::DictSerialiser& s);

        int m_minMatchmaking = std::numeric_limits<int>::min();
        int m_maxMatchmaking = std::numeric_limits<int>::max();
        int m_minScore = std::numeric_limits<int>::min();
        int m_maxScore = std::numeric_limits<int>::max();
        int m_minTeamPower = std::numeric_limits<int>::min();
        int m_maxTeamPower = std::numeric_limits<int>::max();
        int m_match = -1;
        std::map<std::string, int> m_matchValues;
    };

    static void Describe(Engine::Type<PhotonManager>& type);

    // The two client commands.
    void SetMatchmaking(const std::string& json);
    void Shutdown(const std::string& json) { Shutdown(); }

    /// Starts to match with the values that "setPhotonMatchmaking" gave last.
    void StartMatch();
    void StartMatchFromLobby(const std::string& lobbyId, int matchmaking, int teamPower, int score,
                             std::vector<MatchmakingStep> steps);
    /// Ends the session and every attempt or retry under way.
    void Shutdown();
    /// Ends the runner's session for that reason, which is then handled as the runner's own report of its end.
    void ForceShutdown(SessionRunner::eShutdownReason reason);

    /// Makes a session of no name and no properties, which anyone may join.
    void CreateOpenSession(bool enableClientSessionCreation);

    Engine::Handle<PhotonPlayerInfo> GetLocalPlayer() const;
    /// The other player's record; with `requireValidState`, only once its networked state has arrived.
    Engine::Handle<PhotonPlayerInfo> GetOpponentPlayer(bool requireValidState) const;
    /// No effect without a local record.
    void SetLocalPlayerState(PhotonPlayerInfo::eState state);
    /// Seconds on the session clock; 0 without a connected session.
    float GetSimulationTime() const;
    /// Session seconds in a wall second: 1, unless the service runs its clock faster for a test.
    double GetSessionPace() const;
    /// Whether the link is up and, unless `local`, both players are in the session.
    bool IsConnected(bool local) const;
    /// The signed-in player's id, or this machine's name before anyone has signed in.
    std::string GetLocalPlayerId() const;
    /// Blocks, reading the link, until the step that the session service has been sent is answered, or for that many
    /// seconds of wall time at most. For a caller whose clock is virtual, which must not run on while the answer
    /// travels.
    void AwaitService(double seconds);
    /// The mean and the highest round trip of this session, when any was measured.
    void AddNetworkStats(Engine::Dictionary stats) const;
    /// The session that the runner is in; none without one.
    std::optional<SessionRunner::SessionInfo> GetSessionInfo() const;
    /// Shows or hides the runner's panel of the link's figures.
    void ToggleStats();
    bool IsStatsShown() const { return m_runner && m_runner->IsStatsPanelShown(); }
    /// The runner's figures, when there is a runner.
    std::optional<SessionRunner::Statistics> GetStatistics() const;
    /// The network conditions that the next runners simulate; a developer facility.
    const SessionRunner::NetworkSimulation& SimulationSettings() const { return m_netConfig.simulation; }
    void SetSimulationSettings(const SessionRunner::NetworkSimulation& simulation);
    /// The service's region codes, once a session start has asked for them.
    const std::vector<std::string>& AvailableRegions() const { return m_availableRegions; }

    /// Whether the other player left this session before finishing the match, which is then won by forfeit. While
    /// reconnection is on, one whose link was lost has the time of the reconnection's attempts to come back first: a
    /// record of his that is in the session again means that he has not left.
    bool HasOpponentWalkedOut() const;

    eConnectionState ConnectionState() const { return m_connectionState; }
    const std::string& OpponentId() const { return m_opponentId; }
    const std::string& SessionId() const { return m_sessionId; }
    eStartMethods StartMethod() const { return m_startMethod; }
    const std::vector<MatchmakingStep>& MatchmakingSteps() const { return m_matchmakingSteps; }
    const std::map<std::string, int>& SessionData() const { return m_sessionData; }

    Engine::Event<> OnLocalPlayerConnectionFailed;
    Engine::Event<> OnRemotePlayerLeft;

private:
    class Callbacks;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Engine::Routine RegisterCommands();
    void OnTransactionFailed(const std::string& response, const Engine::Ref<KW::Server::TransactionLogic>& logic);

    Engine::Routine AttemptConnect();
    void CreateRunner();
    void DropRunner();
    Engine::Ref<PhotonPlayerInfo> SpawnRecord();
    Engine::Routine StartGame(std::string sessionId, bool enableClientSessionCreation, Engine::Dictionary props);
    /// Fills `m_availableRegions` the first time; a failure leaves it empty, to be asked again.
    Engine::Routine GetRegions();
    SessionRunner::AppSettings BuildCustomAppSettings() const;
    Engine::Routine RunOpenSession(bool enableClientSessionCreation);
    Engine::Routine JoinFromSessionList(Engine::List sessions);
    Engine::Routine JoinByName();
    Engine::Routine JoinWithStrictMatch();
    Engine::Routine WaitForPlayersToConnect();
    Engine::Routine CollectNetworkStats();
    Engine::Routine ReconnectSession();
    Engine::Dictionary AuthenticationValues() const;
    void Begin(Engine::Routine routine);

    // What the runner reports.
    void OnPlayerJoined(int actor);
    void OnPlayerLeft(int actor);
    void OnShutdown(SessionRunner::eShutdownReason reason);
    void OnSessionListUpdated(const Engine::List& sessions);
    void OnRemoteCall(int actor, int call, const Engine::List& args);
    void RaiseConnectionFailedOnce();

    Engine::Handle<Engine::SceneObject> m_runnerPrefab;      ///< The object of an attempt, holding its runner.
    Engine::Handle<Engine::SceneObject> m_playerInfoPrefab;  ///< The object of a player's record.
    Engine::Handle<Engine::SceneObject> m_runnerObject;
    bool m_debugAutoStart = false;
    eConnectionState m_connectionState = eConnectionState::Shutdown;
    SessionRunner::ProjectConfig m_netConfig;
    std::vector<std::string> m_availableRegions;
    std::string m_opponentId;
    Engine::Ref<SessionRunner> m_runner;
    std::unique_ptr<Callbacks> m_callbacks;
    std::map<int, Engine::Ref<PhotonPlayerInfo>> m_records;  ///< By actor.
    eStartMethods m_startMethod = eStartMethods::lobby;
    std::vector<MatchmakingStep> m_matchmakingSteps;
    std::string m_lobbyId;
    std::string m_sessionId;       ///< The session being started or joined.
    std::string m_givenSessionId;  ///< The one that "setPhotonMatchmaking" named, for the `session` method.
    std::string m_sessionAuth;
    int m_matchmaking = 0;
    int m_teamPower = 0;
    int m_score = 0;
    std::map<std::string, int> m_sessionData;
    std::vector<float> m_rttStats;
    bool m_started = false;  ///< Whether the last step of the runner succeeded.
    bool m_reconnecting = false;
    bool m_failureRaised = false;                   ///< A lost session is told once.
    std::optional<std::string> m_departedOpponent;  ///< The id of the other player, once he has left unfinished.
    double m_departedAt = 0;                        ///< Real time of his going.
    Engine::Ref<PhotonPlayerInfo> m_keptRecord;     ///< The own record, which goes on in the session of a reconnection.
    std::vector<Engine::RoutineHandle> m_routines;
};

}  // namespace Brim
