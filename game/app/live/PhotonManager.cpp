/*
 * Runs the live session of a two-player match: it finds or makes one, keeps a record for each
 * player in it, and reconnects or gives up when the link is lost. AttemptConnect follows
 * m_startMethod through the lobby's list, a given name or a match on values. These routes meet in
 * StartGame, which reports success through m_started, and in WaitForPlayersToConnect, which makes
 * the state Ready. Update polls the runner, whose callbacks may replace m_runner and m_records
 * while a routine is suspended, so code after a co_await must check them again. Session work
 * starts through Begin, so that Shutdown can stop it.
 */
#include "game/app/live/PhotonManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <numeric>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Assert.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/analytics/match/PvpMatchTracker.h"
#include "game/app/live/SessionRunnerHost.h"
#include "game/config/client/PhotonParams.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::List;
using KW::Server::ServerTransactionController;
using eReason = SessionRunner::eShutdownReason;

constexpr double kRetryDelay = 5.0;  ///< Seconds between tries of a session that would not start.
constexpr double kStepDelay = 0.1;   ///< Seconds between the steps of a strict match.
constexpr double kPlayerPollDelay = 0.01;
constexpr double kStatsInterval = 1.0;
constexpr int kAwaitPollMs = 5;
constexpr const char* kSessionScene = "PhotonScene";

const PhotonParams& Params() { return *PhotonParams::Instance(); }

/// The int properties of a session's list entry, or nothing when one is missing.
std::optional<int> IntProperty(const Dictionary& props, std::string_view key) {
    const Engine::Value& value = props.Get(key);
    if (!value.IsInteger()) return std::nullopt;
    return value.ToInt();
}

/// Each value whose text reads as a whole number; the others are left out.
void ReadIntMap(const Engine::Value& source, std::map<std::string, int>& into) {
    into.clear();
    if (!source.IsDictionary()) return;
    for (const auto& [key, value] : source.AsDictionary()) {
        const std::string text = value.ToString();
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text has to be used up: "12" is kept, while "12a", "4.5" and " 12" are left
        // out, as is a number too large for an int.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) into[key] = number;
    }
}

void AddAll(const Dictionary& props, const std::map<std::string, int>& values) {
    for (const auto& [key, value] : values) props.Set(key, value);
}

}  // namespace

/// Hands the runner's reports to the manager.
class PhotonManager::Callbacks : public ISessionCallbacks {
public:
    explicit Callbacks(PhotonManager& manager) : m_manager(manager) {}
    void OnPlayerJoined(int actor) override { m_manager.OnPlayerJoined(actor); }
    void OnPlayerLeft(int actor) override { m_manager.OnPlayerLeft(actor); }
    void OnShutdown(int reason) override { m_manager.OnShutdown(static_cast<eReason>(reason)); }
    void OnDisconnectedFromServer(const std::string& reason) override {
        Engine::Log::Error(Engine::Format("Photon: OnDisconnectedFromServer: Reason = {0}", reason));
    }
    void OnSessionListUpdated(const List& sessions) override { m_manager.OnSessionListUpdated(sessions); }
    void OnRemoteCall(int actor, int call, const List& args) override { m_manager.OnRemoteCall(actor, call, args); }

private:
    PhotonManager& m_manager;
};

ENGINE_REGISTER(PhotonManager);

void PhotonManager::Describe(Engine::Type<PhotonManager>& type) {
    type.Field("m_runnerPrefab", &PhotonManager::m_runnerPrefab)
        .Field("m_playerInfoPrefab", &PhotonManager::m_playerInfoPrefab)
        .Field("m_debugAutoStart", &PhotonManager::m_debugAutoStart);
}

// The bounds of one search step. Its "match_fields" are not read here but by SetMatchmaking,
// through ReadIntMap, which drops values that aren't whole numbers.
void PhotonManager::MatchmakingStep::Serialise(KW::DictSerialiser& s) {
    s.Serialise("min_mm", m_minMatchmaking);
    s.Serialise("max_mm", m_maxMatchmaking);
    s.Serialise("min_score", m_minScore);
    s.Serialise("max_score", m_maxScore);
    s.Serialise("min_tp", m_minTeamPower);
    s.Serialise("max_tp", m_maxTeamPower);
    s.Serialise("match", m_match);
}

void PhotonManager::Awake() {
    // Has to come before the base class's Awake, while Instance() can still only mean another
    // manager.
    KW::Assert::Test(!Instance(), "Only one PhotonManager allowed", this);
    SingletonComponent::Awake();
    m_callbacks = std::make_unique<Callbacks>(*this);
    m_netConfig = SessionRunner::GlobalConfig();
    if (m_debugAutoStart) StartMatchFromLobby("test", 0, 0, 0, {MatchmakingStep{}});
}

void PhotonManager::Start() { StartRoutine(RegisterCommands()); }

Engine::Routine PhotonManager::RegisterCommands() {
    while (!ServerTransactionController::Instance()) co_await Engine::NextFrame();
    // The two commands let the game server name the match to look for and end a session; the cast
    // below picks the overload of Shutdown that takes the command's text.
    ServerTransactionController::RegisterClientCommand("setPhotonMatchmaking", {this, &PhotonManager::SetMatchmaking});
    ServerTransactionController::RegisterClientCommand(
        "shutdownPhoton", {this, static_cast<void (PhotonManager::*)(const std::string&)>(&PhotonManager::Shutdown)});
    ServerTransactionController::RegisterTransactionFailedHandler({this, &PhotonManager::OnTransactionFailed});
}

// A failed transaction of whatever kind ends the live session; neither argument matters here.
void PhotonManager::OnTransactionFailed(const std::string&, const Engine::Ref<KW::Server::TransactionLogic>&) {
    Shutdown();
}

void PhotonManager::OnDestroy() {
    // Shutdown detaches the runner from m_callbacks, to which it holds a plain pointer, so the
    // callbacks may be destroyed only after it.
    Shutdown();
    m_callbacks.reset();
}

void PhotonManager::Update() {
    if (m_runner) m_runner->Poll();
    // Poll can deliver a shutdown, and OnShutdown then drops the runner, so the pointer is checked
    // a second time.
    if (!m_runner) return;
    // The records of other players are refreshed from the runner's state; our own is left alone,
    // as this side is the one that writes it.
    for (const auto& [actor, record] : m_records)
        if (!record->IsOwned())
            if (const Dictionary* state = m_runner->RecordOf(actor)) record->ApplyRecord(*state);
}

void PhotonManager::SetMatchmaking(const std::string& json) {
    m_startMethod = eStartMethods::lobby;
    m_lobbyId.clear();
    m_sessionId.clear();
    m_sessionData.clear();
    KW::DictReader reader(json);
    const Dictionary& data = reader.GetHashtable();
    // A missing or unknown method leaves the lobby method that was set above.
    if (const auto method = Engine::ParseEnum<eStartMethods>(data.Get("start_method").ToString()))
        m_startMethod = *method;
    reader.Serialise("lobby_id", m_lobbyId);
    reader.Serialise("session_id", m_sessionId);
    // Kept apart because StartGame overwrites m_sessionId and Shutdown clears it, while JoinByName
    // still needs the name that the server gave.
    m_givenSessionId = m_sessionId;
    reader.Serialise("session_auth", m_sessionAuth);
    reader.Serialise("mm", m_matchmaking);
    reader.Serialise("tp", m_teamPower);
    reader.Serialise("score", m_score);
    // Without a list of steps in the command, the steps already held stay in use.
    if (data.Get("steps").IsList()) {
        m_matchmakingSteps.clear();
        for (const Engine::Value& entry : data.Get("steps").AsList()) {
            if (!entry.IsDictionary()) continue;
            MatchmakingStep step;
            KW::DictReader stepReader(entry.AsDictionary());
            step.Serialise(stepReader);
            ReadIntMap(entry.AsDictionary().Get("match_fields"), step.m_matchValues);
            m_matchmakingSteps.push_back(std::move(step));
        }
    }
    if (data.Has("session_data")) ReadIntMap(data.Get("session_data"), m_sessionData);
}

void PhotonManager::StartMatch() { Begin(AttemptConnect()); }

void PhotonManager::StartMatchFromLobby(const std::string& lobbyId, int matchmaking, int teamPower, int score,
                                        std::vector<MatchmakingStep> steps) {
    m_startMethod = eStartMethods::lobby;
    m_lobbyId = lobbyId;
    m_sessionId.clear();
    m_givenSessionId.clear();
    m_sessionAuth.clear();
    m_matchmaking = matchmaking;
    m_teamPower = teamPower;
    m_score = score;
    m_matchmakingSteps = std::move(steps);
    Begin(AttemptConnect());
}

void PhotonManager::Begin(Engine::Routine routine) {
    // Finished handles are cleared out first, as retries would otherwise make the list grow for as
    // long as the manager lives.
    std::erase_if(m_routines, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    m_routines.push_back(StartRoutine(std::move(routine)));
}

void PhotonManager::Shutdown() {
    // Retries and reconnections end here too: nothing starts a session again after a shutdown.
    for (const Engine::RoutineHandle& routine : std::exchange(m_routines, {})) routine.Stop();
    m_reconnecting = false;
    m_keptRecord = nullptr;
    m_connectionState = eConnectionState::Shutdown;
    m_opponentId.clear();
    DropRunner();
    m_records.clear();
    // The lobby and the session's name stay given: "setPhotonMatchmaking" named them for the match that the mode
    // screen starts after this.
    m_sessionId.clear();
}

void PhotonManager::ForceShutdown(SessionRunner::eShutdownReason reason) {
    // Unlike DropRunner this leaves the callbacks attached, so that OnShutdown can act on the
    // reason. The local reference keeps the runner alive when OnShutdown lets go of m_runner
    // during the call.
    if (const auto runner = m_runner) runner->Shutdown(reason);
}

/// A player's record on an object of its own below the attempt's, from the scene's template.
Engine::Ref<PhotonPlayerInfo> PhotonManager::SpawnRecord() {
    if (m_playerInfoPrefab) {
        const auto object =
            Engine::Instantiate(m_playerInfoPrefab, m_runnerObject ? m_runnerObject->GetTransform() : GetTransform());
        object->SetActive(true);
        if (const auto host = object->GetComponent<PhotonPlayerInfoHost>()) return host->Record();
    }
    // A broken template still yields a bare record, so callers can use the result without checking
    // it.
    Engine::Log::Error("The live session's record template holds no record");
    return Engine::Make<PhotonPlayerInfo>();
}

/// Shuts the runner down, if it is not down already; its end is not news, and its object goes with it.
void PhotonManager::DropRunner() {
    if (const auto runner = std::exchange(m_runner, nullptr)) {
        // Detached first: otherwise the shutdown would come back through OnShutdown, which sets
        // the state to Shutdown and clears the records in the middle of a new attempt.
        runner->Callbacks = nullptr;
        runner->Shutdown(eReason::Ok);
    }
    if (const auto object = std::exchange(m_runnerObject, {})) object->Destroy();
}

void PhotonManager::CreateRunner() {
    // The attempt goes on with the new runner.
    DropRunner();
    m_records.clear();
    if (m_runnerPrefab) {
        m_runnerObject = Engine::Instantiate(m_runnerPrefab, GetTransform());
        m_runnerObject->SetActive(true);
        if (const auto host = m_runnerObject->GetComponent<SessionRunnerHost>()) m_runner = host->Runner();
    }
    if (!m_runner) {
        Engine::Log::Error("The live session's runner template holds no runner");
        // As with the records, a bare runner takes the place of a missing one, so m_runner is set
        // whenever this method returns.
        m_runner = Engine::Make<SessionRunner>();
    }
    m_runner->Callbacks = m_callbacks.get();
    m_netConfig.connectionTimeout = Params().m_connectionTimeout;
    m_runner->Configure(Params().m_sessionAddress, AuthenticationValues(), m_netConfig.connectionTimeout);
    m_runner->SetSimulation(m_netConfig.simulation);
}

// What the runner signs in with, read afresh at each call. The session's id is the one held at
// that moment, which is why StartGame sets m_sessionId and then configures the runner again.
Dictionary PhotonManager::AuthenticationValues() const {
    const auto server = KW::Server::ServerController::Instance();
    // The token goes to the session service only, which has the game server check it.
    return {
        {"player_id", server ? server->GetPlayerId() : std::string()},
        {"token", server ? server->GetAuthToken() : std::string()},
        {"ts", Engine::Format("{0}", static_cast<long long>(KW::Server::ServerTime::GetCurrentTimeInMilliSeconds()))},
        {"session_auth", m_sessionAuth},
        {"session_id", m_sessionId},
        {"lobby_id", m_lobbyId},
        {"server", Engine::EnumName(KW::Server::ServerSettings::ServerLocation())}};
}

Engine::Routine PhotonManager::AttemptConnect() {
    m_opponentId.clear();
    m_departedOpponent.reset();
    m_keptRecord = nullptr;
    m_connectionState = eConnectionState::JoiningLobby;
    CreateRunner();
    switch (m_startMethod) {
        case eStartMethods::lobby: {
            const auto runner = m_runner;
            // The lobby lists the sessions of the region that the sessions will be made in.
            co_await GetRegions();
            // A shutdown or another attempt may have replaced the runner during the wait; this
            // routine then no longer speaks for the current attempt and ends.
            if (runner != m_runner) co_return;
            runner->SetAppSettings(BuildCustomAppSettings());
            runner->JoinLobby(m_lobbyId);
            while (runner->StartState() == SessionRunner::eStart::Pending) co_await Engine::NextFrame();
            if (runner->StartState() != SessionRunner::eStart::Started) {
                Engine::Log::Error(Engine::Format("Photon: Failed to Start: {0}", runner->FailureReason()));
                co_return;
            }
            m_connectionState = eConnectionState::WaitForSessionList;
            // A list that arrived while the state was still JoiningLobby was ignored, so the one
            // that the runner holds now is handed over by hand.
            OnSessionListUpdated(runner->SessionList());
            break;
        }
        case eStartMethods::session: co_await JoinByName(); break;
        case eStartMethods::match: co_await JoinWithStrictMatch(); break;
    }
}

// Joins or creates a session on the current runner and waits for the outcome. A routine returns no
// value, so callers read m_started afterwards; it is false too when the runner was missing or was
// replaced on the way. After a failure the caller makes a new runner before it tries again.
Engine::Routine PhotonManager::StartGame(std::string sessionId, bool enableClientSessionCreation, Dictionary props) {
    m_sessionId = sessionId;
    m_started = false;
    const auto runner = m_runner;
    if (!runner) co_return;
    // A session found by its values is rejoined by its name.
    const bool random = m_startMethod == eStartMethods::match && !m_reconnecting;
    co_await GetRegions();
    if (runner != m_runner) co_return;
    runner->SetAppSettings(BuildCustomAppSettings());
    // The sign-in goes with this start, so it names the session as it now stands.
    runner->Configure(Params().m_sessionAddress, AuthenticationValues(), m_netConfig.connectionTimeout);
    runner->StartGame({.sessionName = random ? std::string() : sessionId,
                       .lobbyId = m_lobbyId,
                       .create = enableClientSessionCreation,
                       .random = random,
                       .props = props});
    while (runner->StartState() == SessionRunner::eStart::Pending) co_await Engine::NextFrame();
    // A start that succeeded on a runner since replaced doesn't count, as the manager no longer
    // uses that session.
    m_started = runner->StartState() == SessionRunner::eStart::Started && runner == m_runner;
    if (const auto tracker = PvpMatchTracker::Instance()) tracker->OnStartGame(m_matchmaking);
    if (!m_started) co_return;
    // The runner knows the real name, also when the session was found by its values and none was
    // given. ReconnectSession needs it to come back to the same session.
    m_sessionId = runner->SessionName();
    // A scene of the session's own, when the game has one, comes with it.
    if (Engine::Assets::Exists(std::string("Scenes/") + kSessionScene) && !Engine::Scenes::IsLoaded(kSessionScene))
        Engine::Scenes::Load(kSessionScene);
}

Engine::Routine PhotonManager::GetRegions() {
    // The regions are asked for once and kept; after a failure the list is still empty, so the
    // next start asks again.
    if (!m_availableRegions.empty()) co_return;
    // The service is asked over a link of its own, as the runner of the attempt may be in a lobby already.
    const auto asking = Engine::Make<SessionRunner>();
    asking->Configure(Params().m_sessionAddress, AuthenticationValues(), m_netConfig.connectionTimeout);
    asking->SetSimulation(m_netConfig.simulation);
    asking->RequestRegions();
    while (asking->StartState() == SessionRunner::eStart::Pending) {
        // Update polls m_runner only, so this link has to be polled here or its answer would never
        // arrive.
        asking->Poll();
        co_await Engine::NextFrame();
    }
    if (asking->StartState() == SessionRunner::eStart::Started)
        for (const std::string& code : asking->Regions()) m_availableRegions.push_back(code);
    asking->Shutdown(eReason::Ok);
}

SessionRunner::AppSettings PhotonManager::BuildCustomAppSettings() const {
    SessionRunner::AppSettings settings = m_netConfig.appSettings;
    settings.appIdRealtime = Params().m_productionAppId;
    settings.useNameServer = true;
    const std::string& region = Params().m_region;
    // A configured region is pinned only if the service has listed it; otherwise fixedRegion keeps
    // the value from the network configuration.
    if (!region.empty() && std::ranges::find(m_availableRegions, region) != m_availableRegions.end())
        settings.fixedRegion = Engine::ToLower(region);
    return settings;
}

void PhotonManager::CreateOpenSession(bool enableClientSessionCreation) {
    Begin(RunOpenSession(enableClientSessionCreation));
}

Engine::Routine PhotonManager::RunOpenSession(bool enableClientSessionCreation) {
    m_opponentId.clear();
    m_connectionState = eConnectionState::CreatingSession;
    CreateRunner();
    co_await StartGame({}, enableClientSessionCreation, {});
    if (m_started) m_connectionState = eConnectionState::ConnectedToSession;
    co_await WaitForPlayersToConnect();
}

void PhotonManager::OnSessionListUpdated(const List& sessions) {
    // Just the first list of an attempt is acted on: JoinFromSessionList moves the state on, and
    // later updates are then ignored.
    if (m_connectionState == eConnectionState::WaitForSessionList) Begin(JoinFromSessionList(sessions));
}

// Tries the listed sessions that fit, opens one of its own when none can be joined, and starts the
// whole attempt over when that fails too. The list is taken by value because the routine outlives
// the call that started it.
Engine::Routine PhotonManager::JoinFromSessionList(List sessions) {
    m_connectionState = eConnectionState::CheckingSessionList;
    std::vector<SessionRunner::SessionInfo> open;
    for (const Engine::Value& entry : sessions) {
        if (!entry.IsDictionary()) continue;
        const Dictionary& session = entry.AsDictionary();
        const Dictionary props =
            session.Get("props").IsDictionary() ? session.Get("props").AsDictionary() : Dictionary{};
        // Two players fill a session, so one that already has both is passed over.
        if (session.Get("players").ToInt() > 1) continue;
        // A session that names no lobby is still considered; only one that names a different lobby
        // is left out.
        if (props.Has("lobby_id") && props.Get("lobby_id").ToString() != m_lobbyId) continue;
        open.push_back({session.Get("name").ToString(), session.Get("players").ToInt(), true, props});
    }
    // Steps are the outer loop, so an earlier step has its pick of the sessions before a later
    // one. With mm from 90 to 110 in the first step and 50 to 150 in the second, a session of 100
    // is tried before one of 140 that stands ahead of it in the list. The steps are copied since a
    // new "setPhotonMatchmaking" may replace them while the routine waits.
    for (const MatchmakingStep& step : std::vector(m_matchmakingSteps)) {
        for (const SessionRunner::SessionInfo& candidate : open) {
            const auto mm = IntProperty(candidate.props, "mm");
            const auto tp = IntProperty(candidate.props, "tp");
            const auto s = IntProperty(candidate.props, "s");
            // Bounds are inclusive, and a session that lacks one of the three numbers is never
            // joined.
            if (!mm || !tp || !s || *mm < step.m_minMatchmaking || *mm > step.m_maxMatchmaking ||
                *tp < step.m_minTeamPower || *tp > step.m_maxTeamPower || *s < step.m_minScore || *s > step.m_maxScore)
                continue;
            m_connectionState = eConnectionState::ConnectingToSession;
            // Joins without leave to create: a session that has vanished since the list came
            // should fail here, so that the next candidate gets its turn.
            co_await StartGame(candidate.name, false, {});
            if (m_started) {
                m_connectionState = eConnectionState::ConnectedToSession;
                co_await WaitForPlayersToConnect();
                co_return;
            }
            CreateRunner();
        }
    }
    m_connectionState = eConnectionState::CreatingSession;
    // Published under the same keys that the loop above reads, so that another player's search can
    // find this session.
    const Dictionary props{{"lobby_id", m_lobbyId}, {"mm", m_matchmaking}, {"tp", m_teamPower}, {"s", m_score}};
    AddAll(props, m_sessionData);
    // Player "p7" in lobby "gold" opens the session "p7:gold", so two players who create at the
    // same moment don't use the same name.
    co_await StartGame(GetLocalPlayerId() + ":" + m_lobbyId, true, props);
    if (m_started) {
        m_connectionState = eConnectionState::ConnectedToSession;
        co_await WaitForPlayersToConnect();
        co_return;
    }
    Engine::Log::Error(Engine::Format("Photon: Failed to Start: {0}",
                                      m_runner ? m_runner->FailureReason() : eReason::OperationCanceled));
    co_await Engine::WaitRealSeconds(kRetryDelay);
    // Goes back to the lobby for a fresh list, as others may have opened sessions meanwhile. Begin
    // makes it a new routine and lets this one end, so repeated failures don't nest.
    Begin(AttemptConnect());
}

// Both players are given the same name and may create the session, so whoever comes first makes it
// and the other joins. There is no limit on the tries: the loop goes on until a start succeeds or
// Shutdown stops it.
Engine::Routine PhotonManager::JoinByName() {
    const std::string name = m_givenSessionId;
    for (;;) {
        CreateRunner();
        m_connectionState = eConnectionState::ConnectingToSession;
        co_await StartGame(name, true, {});
        if (m_started) {
            m_connectionState = eConnectionState::ConnectedToSession;
            co_await WaitForPlayersToConnect();
            co_return;
        }
        co_await Engine::WaitRealSeconds(kRetryDelay);
    }
}

// Asks the service for a session with each step's exact values in turn, and creates one only after
// every step has failed. Unlike the lobby method it gives up when its own session can't be
// created.
Engine::Routine PhotonManager::JoinWithStrictMatch() {
    for (const MatchmakingStep& step : std::vector(m_matchmakingSteps)) {
        const Dictionary props{{"lobby_id", m_lobbyId}};
        AddAll(props, step.m_matchValues);
        m_connectionState = eConnectionState::CheckingSessionList;
        co_await StartGame({}, false, props);
        if (m_started) {
            if (m_connectionState == eConnectionState::Shutdown) co_return;
            m_connectionState = eConnectionState::ConnectedToSession;
            co_await WaitForPlayersToConnect();
            co_return;
        }
        co_await Engine::WaitRealSeconds(kStepDelay);
        CreateRunner();
    }
    m_connectionState = eConnectionState::CreatingSession;
    const Dictionary props{{"lobby_id", m_lobbyId}};
    // The created session carries m_sessionData in place of a step's values; these are what
    // another player's steps are matched with.
    AddAll(props, m_sessionData);
    CreateRunner();
    co_await StartGame({}, true, props);
    if (m_started && m_runner) {
        m_connectionState = eConnectionState::ConnectedToSession;
        co_await WaitForPlayersToConnect();
        co_return;
    }
    // Shutdown stops the routines in m_routines, among them the one that awaits this, so nothing
    // may follow it here.
    Shutdown();
}

// Polls the records until two hold a valid state, our own included, and then makes the session
// Ready. On the way it notes the opponent's id, which OnPlayerLeft falls back on.
Engine::Routine PhotonManager::WaitForPlayersToConnect() {
    while (m_connectionState != eConnectionState::Shutdown) {
        int counted = 0;
        for (const auto& [actor, record] : m_records) {
            if (!record->IsStateValid()) continue;
            ++counted;
            if (record->PlayerId != GetLocalPlayerId()) m_opponentId = record->PlayerId;
        }
        if (counted >= 2) {
            m_connectionState = eConnectionState::Ready;
            Begin(CollectNetworkStats());
            co_return;
        }
        co_await Engine::WaitRealSeconds(kPlayerPollDelay);
    }
}

Engine::Routine PhotonManager::CollectNetworkStats() {
    m_rttStats.clear();
    // The state stays Ready during a reconnection, so the samples of one match carry on across it.
    while (m_connectionState == eConnectionState::Ready && m_runner) {
        // No round trip measured yet means no sample, rather than a zero that would pull the
        // average down.
        if (const auto trip = m_runner->RoundTripMs()) m_rttStats.push_back(*trip);
        co_await Engine::WaitRealSeconds(kStatsInterval);
    }
}

void PhotonManager::OnPlayerJoined(int actor) {
    if (!m_runner) return;
    const bool local = actor == m_runner->LocalActor();
    // A repeated report for the same actor keeps the record that is there, with the state it has
    // gathered.
    if (!m_records.contains(actor)) {
        // After a reconnection our own record comes back with its state and times, and the
        // exchange makes sure that it is used once.
        const auto record = local && m_keptRecord ? std::exchange(m_keptRecord, nullptr) : SpawnRecord();
        record->Bind(m_runner, actor, local);
        m_records[actor] = record;
        if (local) {
            record->PlayerId = GetLocalPlayerId();
            record->Publish();
        }
    }
    // Closes the room once the second player is in, so that no third can join; only the master
    // client does this, and OnPlayerLeft undoes it.
    if (m_runner->IsMasterClient() && m_runner->ActivePlayers().size() > 1) m_runner->SetRoom(false, false);
}

void PhotonManager::OnPlayerLeft(int actor) {
    if (!m_runner || actor == m_runner->LocalActor()) return;
    if (const auto left = m_records.find(actor); left != m_records.end()) {
        const PhotonPlayerInfo& record = *left->second;
        // Leaving after the match is finished is no walkout. For one who left earlier, the id and
        // the time are noted before the erase, as the reference to the record doesn't outlive it.
        if (!record.HasFinished()) {
            m_departedOpponent = record.PlayerId.empty() ? m_opponentId : std::string(record.PlayerId);
            m_departedAt = Engine::Time::RealtimeSinceStartup();
        }
        m_records.erase(left);
    }
    OnRemotePlayerLeft.Raise();
    // Opens the room again so that the player who dropped out can return to it.
    if (Params().m_enableReconnect && m_runner->IsMasterClient() && m_runner->ActivePlayers().size() <= 1)
        m_runner->SetRoom(true, true);
}

bool PhotonManager::HasOpponentWalkedOut() const {
    if (!m_departedOpponent) return false;
    const bool isBack = std::ranges::any_of(m_records, [this](const auto& entry) {
        const PhotonPlayerInfo& record = *entry.second;
        return !record.IsOwned() && record.IsStateValid() && record.PlayerId == *m_departedOpponent;
    });
    // The departed player counts as back once a record with the same id holds a valid state;
    // having joined is not enough.
    if (isBack) return false;
    if (!Params().m_enableReconnect) return true;
    // As long as the other side may spend waiting between its own tries: 5 attempts at 2000 ms
    // apart give 5 * 2000 / 1000 = 10 seconds. Without reconnection the walkout counts at once.
    const double grace = Params().m_reconnectAttempts * Params().m_reconnectDelay / 1000.0;
    return Engine::Time::RealtimeSinceStartup() - m_departedAt >= grace;
}

void PhotonManager::OnShutdown(eReason reason) {
    // Returns before the records are cleared, as ReconnectSession still has to take our own from
    // them. A timeout during a reconnection goes on below instead of starting a second one.
    if (reason == eReason::PhotonCloudTimeout && Params().m_enableReconnect && !m_reconnecting)
        return Begin(ReconnectSession());
    if (reason != eReason::Ok && m_connectionState == eConnectionState::Ready) RaiseConnectionFailedOnce();
    DropRunner();
    m_records.clear();
    // During a reconnection the state is left to ReconnectSession, which sets it to Shutdown only
    // after the last try.
    if (!m_reconnecting) m_connectionState = eConnectionState::Shutdown;
}

Engine::Routine PhotonManager::ReconnectSession() {
    m_reconnecting = true;
    // The player's state and its times go on: the match has not started again.
    if (const auto own = std::ranges::find_if(m_records, [](const auto& entry) { return entry.second->IsOwned(); });
        own != m_records.end())
        m_keptRecord = own->second;
    // Copied because StartGame writes to m_sessionId while the loop still needs the name.
    const std::string name = m_sessionId;
    for (int attempt = 0; attempt < Params().m_reconnectAttempts; ++attempt) {
        CreateRunner();
        co_await StartGame(name, true, {});
        if (m_started) {
            m_reconnecting = false;
            // The connection state was not touched, so a match that was Ready simply goes on.
            co_return;
        }
        co_await Engine::WaitRealSeconds(Params().m_reconnectDelay / 1000.0);
    }
    m_reconnecting = false;
    m_keptRecord = nullptr;
    // Looks at the state before the next line changes it: a failure is news only to a match that
    // had begun.
    if (m_connectionState == eConnectionState::Ready) RaiseConnectionFailedOnce();
    m_connectionState = eConnectionState::Shutdown;
    DropRunner();
}

void PhotonManager::RaiseConnectionFailedOnce() {
    // Several paths can find the same loss; listeners hear of it once, until
    // SetLocalPlayerState(Loading) allows it again for the next match.
    if (std::exchange(m_failureRaised, true)) return;
    OnLocalPlayerConnectionFailed.Raise();
}

void PhotonManager::OnRemoteCall(int actor, int call, const List& args) {
    // A history request travels through our copy of the other's record to its owner, which is us.
    const auto target = call == PhotonPlayerInfo::RequestHistory ? GetLocalPlayer()
                        : m_records.contains(actor)              ? m_records.at(actor).As<PhotonPlayerInfo>()
                                                                 : Engine::Handle<PhotonPlayerInfo>();
    // A call from an actor without a record has no target and is dropped.
    if (target) target->Receive(call, args);
}

Engine::Handle<PhotonPlayerInfo> PhotonManager::GetLocalPlayer() const {
    for (const auto& [actor, record] : m_records)
        if (record->IsOwned()) return record.As<PhotonPlayerInfo>();
    return {};
}

Engine::Handle<PhotonPlayerInfo> PhotonManager::GetOpponentPlayer(bool requireValidState) const {
    if (!m_runner) return {};
    // Goes by the runner's active players instead of the records alone, so a record without an
    // active player is never returned.
    for (const int actor : m_runner->ActivePlayers()) {
        const auto record = m_records.find(actor);
        if (record == m_records.end() || record->second->IsOwned()) continue;
        if (requireValidState && !record->second->IsStateValid()) continue;
        return record->second.As<PhotonPlayerInfo>();
    }
    return {};
}

void PhotonManager::SetLocalPlayerState(PhotonPlayerInfo::eState state) {
    // Loading marks the start of a new match, which may report a lost connection of its own.
    if (state == PhotonPlayerInfo::eState::Loading) m_failureRaised = false;
    if (const auto local = GetLocalPlayer()) local->SetState(state, GetSimulationTime());
}

float PhotonManager::GetSimulationTime() const {
    return m_runner && m_runner->IsConnectedToServer() ? m_runner->SimulationTime() : 0;
}

double PhotonManager::GetSessionPace() const { return m_runner ? m_runner->Pace() : 1; }

bool PhotonManager::IsConnected(bool local) const {
    if (!m_runner) return false;
    // With `local` only our own link counts; otherwise exactly two players must be active as well.
    return m_runner->IsConnectedToServer() && (local || m_runner->ActivePlayers().size() == 2);
}

std::string PhotonManager::GetLocalPlayerId() const {
    if (const auto player = PlayerData::Instance()) return player->PlayerId();
    // Without player data the device's name stands in, so that sessions can still be named and our
    // own record told from the opponent's.
    return Engine::SystemInfo::Get().deviceName;
}

void PhotonManager::AwaitService(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Blocks the caller for at most about `seconds`, polling in slices of 5 ms. Poll can run
    // callbacks that drop the runner, so m_runner is checked on every pass; the steady clock keeps
    // a change of the system time from moving the deadline.
    while (m_runner && m_runner->IsWaiting() && std::chrono::steady_clock::now() < deadline)
        m_runner->Poll(kAwaitPollMs);
}

std::optional<SessionRunner::SessionInfo> PhotonManager::GetSessionInfo() const {
    return m_runner ? m_runner->GetSessionInfo() : std::nullopt;
}

void PhotonManager::SetSimulationSettings(const SessionRunner::NetworkSimulation& simulation) {
    // Stored as well as applied, so that runners made later, for a retry or a reconnection, start
    // with the same settings.
    m_netConfig.simulation = simulation;
    if (m_runner) m_runner->SetSimulation(simulation);
}

void PhotonManager::ToggleStats() {
    if (m_runner) m_runner->ToggleStatsPanel();
}

std::optional<SessionRunner::Statistics> PhotonManager::GetStatistics() const {
    if (!m_runner) return std::nullopt;
    return m_runner->GetStatistics();
}

void PhotonManager::AddNetworkStats(Dictionary stats) const {
    // Without samples the keys are left out altogether, and the smallest and largest elements read
    // below would not exist.
    if (m_rttStats.empty()) return;
    // Summed in double and kept within the samples: a float sum of many equal samples, divided by their count,
    // can come out a hair above the largest of them.
    const double sum = std::accumulate(m_rttStats.begin(), m_rttStats.end(), 0.0);
    const auto [least, most] = std::ranges::minmax_element(m_rttStats);
    const float mean = static_cast<float>(sum / static_cast<double>(m_rttStats.size()));
    // Samples of 40, 50 and 90 ms give an average of 180 / 3 = 60 and a maximum of 90.
    stats.Set("player_avg_latency", std::clamp(mean, *least, *most));
    stats.Set("player_max_latency", *most);
}

}  // namespace Brim
