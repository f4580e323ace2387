/*
 * Drives one connection to the session service, moved on by polling. A request is kept as a
 * pending step while the link connects: the `Connected` event sends the credentials, the `auth`
 * answer releases the step, and a later answer or a timeout settles the start state. What arrives
 * passes through the optional simulation queue to `Handle`, which updates players, records and
 * clock and tells the callbacks. A non-empty session name is what counts as being in a session,
 * and pings, republishing, remote calls and the clock depend on it. Once closed, a runner refuses
 * further steps.
 */
#include "game/app/live/SessionRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/net/LiveLink.h"
#include "game/app/live/NetworkException.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::List;
using Engine::LiveLink;

// Wall seconds between pings. Each accepted answer renews the round trip and may move the session
// clock on.
constexpr double kPingInterval = 0.5;
/// Records go unreliably, so each is sent again this often until it changes.
constexpr double kRepublishInterval = 0.25;

// Any reason other than `GameFull`, an empty one included, comes out as `GameNotFound`.
SessionRunner::eShutdownReason ReasonOf(const std::string& failure) {
    if (failure == "GameFull") return SessionRunner::eShutdownReason::GameIsFull;
    return SessionRunner::eShutdownReason::GameNotFound;
}

Dictionary AppValues(const SessionRunner::AppSettings& app) {
    return {{"app_id", app.appIdRealtime}, {"use_name_server", app.useNameServer}, {"fixed_region", app.fixedRegion}};
}

}  // namespace

SessionRunner::ProjectConfig& SessionRunner::GlobalConfig() {
    static Engine::Global<ProjectConfig> config;
    return *config;
}

SessionRunner::SessionRunner() = default;

// Defined here because the header only declares `LiveLink`, and `unique_ptr` needs the whole type
// to delete it.
SessionRunner::~SessionRunner() = default;

// Only stores the values. Address and timeout are read when `Begin` makes the link, and the
// credentials when it connects, so this has to come before the first step.
void SessionRunner::Configure(std::string address, Dictionary auth, double timeoutSeconds) {
    m_address = std::move(address);
    m_auth = std::move(auth);
    m_timeout = timeoutSeconds;
}

// `Close` still calls `Callbacks` from here, so the owner must outlive the runner or clear the
// pointer first. Without a link there is no callback.
void SessionRunner::OnDestroy() {
    if (m_link && !m_closed) Close(eShutdownReason::Ok);
}

// Counts from the runner's construction on a steady clock, so changes to the system time don't
// disturb timeouts. Values of two runners can't be compared.
double SessionRunner::WallSeconds() const { return std::chrono::duration<double>(WallClock::now() - m_origin).count(); }

void SessionRunner::RequestRegions() {
    Begin(Dictionary{{"op", "regions"}});
    // Set after `Begin`, which clears both step flags. `JoinLobby` keeps the same order.
    m_requestingRegions = true;
}

void SessionRunner::JoinLobby(const std::string& lobbyId) {
    Begin(Dictionary{{"op", "lobby"}, {"lobby_id", lobbyId}, {"app", AppValues(m_app)}});
    m_joiningLobby = true;
}

void SessionRunner::StartGame(const StartArgs& args) {
    Begin(Dictionary{{"op", "start"},
                     {"name", args.sessionName},
                     {"lobby_id", args.lobbyId},
                     {"create", args.create},
                     {"random", args.random},
                     {"props", args.props},
                     {"app", AppValues(m_app)}});
}

// One step is pending at a time: a new one replaces a step that is still waiting for sign-in.
// Failure is reported through `StartState`, not thrown.
void SessionRunner::Begin(const Dictionary& step) {
    m_joiningLobby = false;
    m_requestingRegions = false;
    if (m_closed) return Fail(eShutdownReason::OperationCanceled);
    m_start = eStart::Pending;
    m_stepStarted = WallSeconds();
    m_pendingStep = step;
    if (m_link) {
        // The exchange leaves the pending step empty, so the `auth` answer can't send it a second
        // time.
        if (m_signedIn) Send(std::exchange(m_pendingStep, {}));
        return;
    }
    const size_t colon = m_address.rfind(':');
    try {
        if (colon == std::string::npos) throw std::invalid_argument("no port");
        m_link = LiveLink::Connect(m_address.substr(0, colon), std::stoi(m_address.substr(colon + 1)));
        m_link->SetTimeout(m_link->Server(), m_timeout);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Photon: no link to the session service: ") + error.what());
        // The runner isn't closed here, so a later step tries to connect again.
        m_link.reset();
        Fail(eShutdownReason::ConnectionRefused);
    }
}

void SessionRunner::Shutdown(eShutdownReason reason) {
    if (m_closed) return;
    // Settles the pending step first, so that an owner watching `StartState` sees it fail with
    // `OperationCanceled`.
    if (m_start == eStart::Pending) Fail(eShutdownReason::OperationCanceled);
    Close(reason);
}

void SessionRunner::Close(eShutdownReason reason) {
    // Set before anything else, so that a `Shutdown` called from the callback below returns at
    // once.
    m_closed = true;
    if (m_link) {
        // Must precede the clearing of the session name, on which `IsInSession` rests.
        if (IsInSession()) Send({{"op", "leave"}});
        m_link->Disconnect(m_link->Server());
        m_link->Poll();
        m_link.reset();
    }
    m_sessionName.clear();
    m_players.clear();
    m_records.clear();
    // Comes last, so the owner finds the session already gone when it is told.
    if (Callbacks) Callbacks->OnShutdown(static_cast<int>(reason));
}

// Records the outcome only; the link stays open unless the caller also closes it.
void SessionRunner::Fail(eShutdownReason reason) {
    m_start = eStart::Failed;
    m_failure = reason;
}

void SessionRunner::Poll(int waitMs) {
    try {
        PollLink(waitMs);
    } catch (...) {
        std::throw_with_nested(Live::NetworkException("The live session could not handle what arrived"));
    }
}

void SessionRunner::PollLink(int waitMs) {
    if (!m_link || m_closed) return;
    for (const LiveLink::Event& event : m_link->Poll(waitMs)) {
        // An earlier event of this batch may have shut the runner down through a callback; the
        // rest is then dropped.
        if (m_closed) return;
        switch (event.type) {
            case LiveLink::eEvent::Connected: Send({{"op", "auth"}, {"auth", m_auth}}); break;
            case LiveLink::eEvent::Message:
                // Counted before the simulation, so messages that it loses are included.
                ++m_statistics.messagesReceived;
                m_statistics.bytesReceived += static_cast<std::int64_t>(event.text.size());
                Receive(event.text, event.reliable);
                break;
            case LiveLink::eEvent::Disconnected:
            case LiveLink::eEvent::TimedOut: {
                const bool timedOut = event.type == LiveLink::eEvent::TimedOut;
                if (Callbacks) Callbacks->OnDisconnectedFromServer(timedOut ? "Timeout" : "ServerDisconnect");
                if (m_start == eStart::Pending)
                    Fail(timedOut ? eShutdownReason::ConnectionTimeout : eShutdownReason::ConnectionRefused);
                // Dropped before `Close`, which then sends no `leave` over a dead link.
                m_link.reset();
                Close(m_signedIn && timedOut ? eShutdownReason::PhotonCloudTimeout
                                             : eShutdownReason::ConnectionRefused);
                return;
            }
        }
    }
    // Runs on every poll, as held messages fall due with time even when nothing new arrives.
    ReleaseHeldBack();
    if (!m_link || m_closed) return;
    const double now = WallSeconds();
    // Fails the step but keeps the link, so another step can follow on it.
    if (m_start == eStart::Pending && now - m_stepStarted > m_timeout) Fail(eShutdownReason::ConnectionTimeout);
    // `m_lastPing` starts at -1, so the first poll in a session pings at once.
    if (IsInSession() && now - m_lastPing >= kPingInterval) {
        m_lastPing = now;
        Send({{"op", "ping"}, {"t", now}}, false);
    }
    // Repeats carry the same `seq`, so a receiver that already has the record ignores them.
    if (IsInSession() && !m_lastPublished.IsEmpty() && now - m_lastPublishTime >= kRepublishInterval) SendRecord(false);
}

void SessionRunner::Receive(const std::string& text, bool reliable) {
    if (m_simulation.enabled) {
        std::uniform_real_distribution<double> chance(0, 1);
        if (!reliable && chance(m_simulationRandom) < m_simulation.loss) return;
        std::uniform_real_distribution<double> spread(-m_simulation.jitter, m_simulation.jitter);
        // Jitter can exceed the delay: with 0.1 and a spread of -0.2 the sum is -0.1, which is
        // raised to 0, due now.
        double due = WallSeconds() + std::max(0.0, m_simulation.delay + spread(m_simulationRandom));
        // A reliable message never overtakes one before it.
        if (reliable && !m_heldBack.empty()) due = std::max(due, m_heldBack.back().first);
        // The upper bound puts a message behind those due at the same moment. With the last one
        // due at 5.0, a reliable message worked out as 4.8 becomes 5.0 and still goes after it.
        const auto later = std::ranges::upper_bound(m_heldBack, due, {}, &std::pair<double, std::string>::first);
        m_heldBack.insert(later, {due, text});
        return ReleaseHeldBack();
    }
    if (const auto parsed = Engine::Json::Parse(text); parsed && parsed->IsDictionary()) Handle(parsed->AsDictionary());
}

void SessionRunner::ReleaseHeldBack() {
    while (!m_heldBack.empty() && m_heldBack.front().first <= WallSeconds() && !m_closed) {
        const std::string text = std::move(m_heldBack.front().second);
        // Removed before handling, so the queue is in order if a callback polls again.
        m_heldBack.pop_front();
        if (const auto parsed = Engine::Json::Parse(text); parsed && parsed->IsDictionary())
            Handle(parsed->AsDictionary());
    }
}

void SessionRunner::Handle(const Dictionary& message) {
    const std::string op = message.Get("op").ToString();
    // Any message may carry the pace. Zero or less is ignored, since it would stop the session
    // clock or turn it back.
    if (const Engine::Value& pace = message.Get("pace"); pace.IsNumber() && pace.ToDouble() > 0)
        m_pace = pace.ToDouble();
    if (op == "auth") {
        m_signedIn = true;
        if (!m_pendingStep.IsEmpty()) Send(std::exchange(m_pendingStep, {}));
    } else if (op == "refused") {
        Engine::Log::Warning("Photon: the session service refused " + message.Get("reason").ToString());
        // A refusal before sign-in ends the runner. Later ones are only logged, and the step waits
        // for its own answer or the timeout.
        if (!m_signedIn) {
            Fail(eShutdownReason::CustomAuthenticationFailed);
            Close(eShutdownReason::CustomAuthenticationFailed);
        }
    } else if (op == "regions") {
        m_regions.clear();
        if (message.Get("regions").IsList())
            for (const Engine::Value& region : message.Get("regions").AsList())
                if (region.IsDictionary()) m_regions.push_back(region.AsDictionary().Get("code").ToString());
        // The flag is cleared in any case, but a step that has already failed, by timeout for
        // instance, stays failed.
        if (std::exchange(m_requestingRegions, false) && m_start == eStart::Pending) m_start = eStart::Started;
    } else if (op == "sessions") {
        m_sessionList = message.Get("sessions").IsList() ? message.Get("sessions").AsList() : List{};
        const bool first = m_start == eStart::Pending && m_joiningLobby;
        if (first) m_start = eStart::Started;
        // The first list is the lobby's answer, which the owner reads when it sees the lobby joined.
        if (Callbacks && !first) Callbacks->OnSessionListUpdated(m_sessionList);
    } else if (op == "joined") {
        OnJoined(message);
    } else if (op == "start_failed") {
        Fail(ReasonOf(message.Get("reason").ToString()));
    } else if (op == "player_joined") {
        const int actor = message.Get("actor").ToInt();
        m_playerIds[actor] = message.Get("player_id").ToString();
        // The order of this list decides who is master, so an actor already in it keeps its place.
        if (std::ranges::find(m_players, actor) == m_players.end()) m_players.push_back(actor);
        if (Callbacks) Callbacks->OnPlayerJoined(actor);
    } else if (op == "player_left") {
        const int actor = message.Get("actor").ToInt();
        std::erase(m_players, actor);
        // The id in `m_playerIds` stays, so `PlayerIdOf` still answers for a player who has left.
        m_records.erase(actor);
        // The service makes the first who stays the master client; the owner may act on that at once.
        m_master = !m_players.empty() && m_players.front() == m_actor;
        if (Callbacks) Callbacks->OnPlayerLeft(actor);
    } else if (op == "master") {
        m_master = !m_players.empty() && m_players.front() == m_actor;
        if (m_players.size() == 1) m_master = true;
    } else if (op == "record") {
        const int actor = message.Get("actor").ToInt();
        const Dictionary record =
            message.Get("record").IsDictionary() ? message.Get("record").AsDictionary() : Dictionary{};
        // With `seq` 5 known, a late 4 or a repeated 5 is dropped and 6 replaces it.
        const auto known = m_records.find(actor);
        // Records may pass each other on the way; only a newer one counts.
        if (known == m_records.end() || record.Get("seq").ToInt() > known->second.Get("seq").ToInt())
            m_records[actor] = record;
    } else if (op == "rpc") {
        if (Callbacks)
            Callbacks->OnRemoteCall(message.Get("actor").ToInt(), message.Get("call").ToInt(),
                                    message.Get("args").IsList() ? message.Get("args").AsList() : List{});
    } else if (op == "pong") {
        OnPong(message);
    }
}

// Fills in the whole session before any callback runs, so the owner can query it from
// `OnPlayerJoined`. The local player is announced first, then the others in list order.
void SessionRunner::OnJoined(const Dictionary& message) {
    m_sessionName = message.Get("name").ToString();
    m_sessionRegion = message.Get("region").ToString();
    m_sessionProps = message.Get("props").IsDictionary() ? message.Get("props").AsDictionary() : Dictionary{};
    m_sessionOpen = !message.Has("open") || message.Get("open").ToBool();
    m_sessionVisible = true;
    m_actor = message.Get("actor").ToInt();
    m_master = message.Get("master").ToBool();
    m_players.clear();
    if (message.Get("players").IsList())
        for (const Engine::Value& player : message.Get("players").AsList()) {
            const int actor = player.AsDictionary().Get("actor").ToInt();
            m_players.push_back(actor);
            m_playerIds[actor] = player.AsDictionary().Get("player_id").ToString();
        }
    // Brings in the records of players who were there before. JSON keys are text, hence `stoi`; a
    // key that isn't a number throws, which `Poll` passes on nested.
    if (message.Get("records").IsDictionary())
        for (const auto& [actor, record] : message.Get("records").AsDictionary())
            if (record.IsDictionary()) m_records[std::stoi(actor)] = record.AsDictionary();
    m_clockBase = message.Get("time").ToDouble();
    m_clockAt = WallSeconds();
    m_start = eStart::Started;
    if (Callbacks) Callbacks->OnPlayerJoined(m_actor);
    // Walks a copy, because a callback that shuts the runner down clears `m_players`.
    for (const int actor : std::vector<int>(m_players))
        if (actor != m_actor && Callbacks) Callbacks->OnPlayerJoined(actor);
}

void SessionRunner::OnPong(const Dictionary& message) {
    const double now = WallSeconds();
    // `t` is the `WallSeconds` value that the ping carried, so both ends of the trip are read from
    // the same clock.
    const double trip = now - message.Get("t").ToDouble();
    if (trip < 0 || trip > m_timeout) return;
    m_roundTrip = static_cast<float>(trip * 1000);
    // Takes the way back as half the trip: service time 50.0 with a trip of 0.2 at pace 1 gives
    // 50.1. A clock already at 50.15 stays there.
    const double estimate = message.Get("time").ToDouble() + trip / 2 * m_pace;
    // The clock never runs back: a late answer only ever moves it on.
    const double current = m_clockAt < 0 ? estimate : m_clockBase + (now - m_clockAt) * m_pace;
    m_clockBase = std::max(current, estimate);
    m_clockAt = now;
}

// Runs on from the last base between pongs: base 50.1, half a wall second ago, at pace 2 gives
// 51.1.
float SessionRunner::SimulationTime() const {
    if (m_clockAt < 0 || !IsInSession()) return 0;
    return static_cast<float>(m_clockBase + (WallSeconds() - m_clockAt) * m_pace);
}

// Prefers the trip measured by pings; until the first pong it uses the link's own figure, where
// zero or less counts as not measured.
std::optional<float> SessionRunner::RoundTripMs() const {
    if (!m_link) return std::nullopt;
    if (m_roundTrip) return m_roundTrip;
    const float measured = m_link->RoundTripMs(m_link->Server());
    return measured > 0 ? std::optional(measured) : std::nullopt;
}

std::string SessionRunner::PlayerIdOf(int actor) const {
    const auto found = m_playerIds.find(actor);
    return found == m_playerIds.end() ? std::string() : found->second;
}

void SessionRunner::SetRoom(bool open, bool visible) {
    // The local values change at once, without waiting for the service.
    m_sessionOpen = open;
    m_sessionVisible = visible;
    Send({{"op", "room"}, {"open", open}, {"visible", visible}});
}

std::optional<SessionRunner::SessionInfo> SessionRunner::GetSessionInfo() const {
    if (!IsInSession()) return std::nullopt;
    return SessionInfo{.name = m_sessionName,
                       .playerCount = static_cast<int>(m_players.size()),
                       .open = m_sessionOpen,
                       .props = m_sessionProps,
                       .region = m_sessionRegion,
                       .visible = m_sessionVisible};
}

void SessionRunner::PublishRecord(const Dictionary& record) {
    // Read before the old record is replaced, so numbers keep rising from one publication to the
    // next. The number is set on a copy, leaving the caller's record without it.
    const int sequence = m_lastPublished.Get("seq").ToInt() + 1;
    m_lastPublished = record.Copy();
    m_lastPublished.Set("seq", sequence);
    // A change goes in order with the calls, so that the other side never sees us finished before our last points.
    SendRecord(true);
}

void SessionRunner::SendRecord(bool reliable) {
    // Noted for changes and repeats alike, so the republish interval runs from the latest sending.
    m_lastPublishTime = WallSeconds();
    Send({{"op", "record"}, {"record", m_lastPublished}}, reliable);
}

// The pointer leads into `m_records`: a newer record overwrites what it shows, and it dangles once
// the player leaves or the runner closes.
const Dictionary* SessionRunner::RecordOf(int actor) const {
    const auto found = m_records.find(actor);
    return found == m_records.end() ? nullptr : &found->second;
}

void SessionRunner::SendCall(int call, const List& args) {
    // Outside a session the call is dropped without notice, not kept for later.
    if (!IsInSession()) return;
    Send({{"op", "rpc"}, {"call", call}, {"args", args}});
}

void SessionRunner::Send(const Dictionary& message, bool reliable) {
    // Callers needn't check for a link; without one the message is dropped and not counted.
    if (!m_link) return;
    const std::string text = Engine::Json::Write(message);
    ++m_statistics.messagesSent;
    m_statistics.bytesSent += static_cast<std::int64_t>(text.size());
    m_link->Send(m_link->Server(), text, reliable);
}

}  // namespace Brim
