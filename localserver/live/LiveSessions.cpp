/*
 * Runs two-player live sessions for clients connected over one link: it signs them in, lists and
 * matches sessions, and passes records and remote calls between the two players. Service drives
 * everything: it polls the link, turns each message into a call on State through Receive and
 * Handle, then sends what is due. Clients and sessions refer to each other by peer and by name, so
 * Enter and Leave change both sides together. Replies go through Send, which can delay or drop
 * them to imitate a poor network. Nothing moves between calls to Service.
 */
#include "localserver/live/LiveSessions.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <random>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/net/LiveLink.h"
#include "localserver/Backend.h"

namespace Brim::LocalServer {
namespace {

using Engine::LiveLink;
using PeerId = LiveLink::PeerId;
using WallClock = std::chrono::steady_clock;

constexpr int kMaxPeers = 512;
// Other and Leave rely on there being two seats: the one who is not the sender is the only other
// player, and the one who stays is the master.
constexpr int kPlayersPerSession = 2;
/// What one remote call may carry, encoded, as the package promises its callers.
constexpr size_t kMaxCallBytes = 512;
// Measured on the whole message as received, with its wrapping, not on the record alone.
constexpr size_t kMaxRecordBytes = 1024;
/// Far above any message that the game sends, whose largest are its records.
constexpr size_t kMaxMessageBytes = 4096;
/// What a refusal repeats of what it refuses.
constexpr size_t kMaxQuotedBytes = 40;
/// Of a lobby's list. Every change of a session sends the list to each client in the lobby.
constexpr int kMaxSessionsListed = 50;
/// The regions that the service stands for, all of them here; the first serves a client that fixes none.
const std::array<const char*, 5> kRegions = {"ussc", "us", "usw", "eu", "asia"};
// Both ends of the range are valid, so calls 1 to 6 pass and 0 can stand for a malformed number.
constexpr int kFirstCall = 1;
constexpr int kLastCall = 6;

// The clock is a steady one, so a change of the system time cannot make a session jump or run
// backwards.
double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// What the service knows of one connection. It lives from the Connected event to the disconnect or
// timeout, and a player signed in on two devices has two.
struct Client {
    std::string playerId;  ///< Empty until the game server has checked the token.
    std::string region = kRegions.front();
    std::string lobby;
    bool inLobby = false;
    // A key into the sessions, empty outside of one. It is a name and not a pointer, so it is
    // looked up again for each message.
    std::string session;
    // Given by Enter. Leave does not clear it, because it still has to tell the others which actor
    // left.
    int actor = 0;
};

// One match and its seats. It exists only while someone is in it: Start creates it and enters the
// creator at once, and Leave erases it with its last player.
struct Session {
    std::string name;
    std::string region;  ///< Only clients of the same region find it.
    std::string lobby;
    Dictionary props;
    bool open = true;
    // Counts for lobby lists and random matches only; a hidden session can still be joined by its
    // name.
    bool visible = true;
    std::vector<PeerId> players;  ///< The first is the master client.
    // The last record that each present player published, kept so that Enter can hand it to
    // someone who joins later.
    std::map<PeerId, Dictionary> records;
    WallClock::time_point start = WallClock::now();
    // Only ever goes up, so a number is not used twice in a session: if actor 2 leaves and comes
    // back, he is actor 3.
    int nextActor = 1;
};

// A message held back by Send. Its text is encoded when it is queued, so later changes of a
// session do not alter it.
struct Outgoing {
    WallClock::time_point due;
    PeerId peer = 0;
    std::string text;
    bool reliable = true;
};

/// Whether every required value is among the session's properties, as the same number or text.
bool HasValues(const Dictionary& props, const Dictionary& required) {
    for (const auto& [key, value] : required) {
        // A key that the session lacks fails the match, just as a different value does.
        const Value* have = props.Find(key);
        if (!have || have->ToString() != value.ToString()) return false;
    }
    // Also reached when nothing is required, so empty properties fit any session.
    return true;
}

}  // namespace

struct LiveSessions::State {
    State(Backend& given, int port) : backend(given), link(LiveLink::Listen(port, kMaxPeers)) {}

    void Receive(PeerId peer, const std::string& text, bool reliable);
    void Handle(PeerId peer, Client& client, const std::string& op, const Dictionary& message);
    void Authenticate(PeerId peer, Client& client, const Dictionary& message);
    void JoinLobby(PeerId peer, Client& client, const Dictionary& message);
    void Start(PeerId peer, Client& client, const Dictionary& message);
    void Publish(PeerId peer, Client& client, const std::string& text, const Dictionary& message, bool reliable);
    void Relay(PeerId peer, Client& client, const Dictionary& message);
    void SetRoom(PeerId peer, Client& client, const Dictionary& message);

    Session* Find(const std::string& name);
    Session* FindMatch(const Client& client, const Dictionary& required);
    bool Holds(const Session& session, const Client& client) const;
    void Enter(PeerId peer, Client& client, Session& session);
    void Leave(PeerId peer, Client& client);
    void Refuse(PeerId peer, const Client& client, const std::string& reason);
    void SendSessionLists(const std::string& lobby);
    Dictionary SessionList(const std::string& lobby, const std::string& region) const;
    static List Regions();
    static std::string RegionOf(const Dictionary& message);
    PeerId Other(const Session& session, PeerId peer) const;

    void Send(PeerId peer, const Dictionary& message, bool reliable = true);
    void SendDue();
    // The pace scales the whole age of the session: 30 seconds after its start the time is 30 at
    // pace 1 and 60 at pace 2.
    double SessionTime(const Session& session) const { return SecondsSince(session.start) * pace; }

    Backend& backend;
    std::unique_ptr<LiveLink> link;
    std::map<PeerId, Client> clients;
    // A map keeps its elements in place, so a Session pointer stays valid while others come and
    // go, until that session itself is erased.
    std::map<std::string, Session> sessions;
    Conditions conditions;
    std::mt19937 random{1};
    std::deque<Outgoing> outgoing;  ///< Kept in order of `due`.
    // When the last queued reliable message to each peer is due; Send lets no later one go before
    // it.
    std::map<PeerId, WallClock::time_point> lastReliable;
    double pace = 1;
    int refusals = 0;
    // Counts the sessions ever created, not those now open, and numbers the names that Start makes
    // up.
    int created = 0;
};

LiveSessions::LiveSessions(Backend& backend, int port) : m_state(std::make_unique<State>(backend, port)) {}

// Defined here because State is complete only in this file, and the unique pointer needs the
// complete type to delete it.
LiveSessions::~LiveSessions() = default;

int LiveSessions::Port() const { return m_state->link->Port(); }

void LiveSessions::Service() {
    State& state = *m_state;
    for (const LiveLink::Event& event : state.link->Poll()) {
        switch (event.type) {
            case LiveLink::eEvent::Connected: state.clients[event.peer] = {}; break;
            case LiveLink::eEvent::Message: state.Receive(event.peer, event.text, event.reliable); break;
            case LiveLink::eEvent::Disconnected:
            case LiveLink::eEvent::TimedOut:
                // Leave comes before the erase: a peer left among a session's players without a
                // client entry would make the clients.at calls throw.
                if (const auto client = state.clients.find(event.peer); client != state.clients.end()) {
                    state.Leave(event.peer, client->second);
                    state.clients.erase(client);
                }
                state.lastReliable.erase(event.peer);
                break;
        }
    }
    // Runs on every call, even without events, since delayed messages fall due with time alone.
    state.SendDue();
}

// Seeds the generator anew, so the same seed and the same sequence of sends give the same losses
// and delays. Messages already queued keep their due times.
void LiveSessions::SetConditions(const Conditions& conditions) {
    m_state->conditions = conditions;
    m_state->random.seed(conditions.seed);
}

// Takes effect at once on the time of running sessions, which jumps to the new scale; messages
// already queued keep their due times.
void LiveSessions::SetPace(double pace) { m_state->pace = pace; }

std::string LiveSessions::SessionWith(const std::string& player, const std::string& other) const {
    // Returns the first session, in order of name, that holds both players, or an empty string
    // when none does.
    for (const auto& [name, session] : m_state->sessions) {
        const auto has = [&](const std::string& id) {
            return std::ranges::any_of(session.players,
                                       [&](PeerId peer) { return m_state->clients.at(peer).playerId == id; });
        };
        if (has(player) && has(other)) return name;
    }
    return {};
}

Dictionary LiveSessions::Describe() const {
    const List sessions;
    for (const auto& [name, session] : m_state->sessions) {
        const List players;
        for (const PeerId peer : session.players) players.Add(m_state->clients.at(peer).playerId);
        sessions.Add(
            Dictionary{{"name", name}, {"region", session.region}, {"lobby_id", session.lobby}, {"players", players}});
    }
    return {{"port", Port()},
            {"sessions", sessions},
            {"created", m_state->created},
            {"refused", m_state->refusals},
            {"pace", m_state->pace}};
}

void LiveSessions::State::Receive(PeerId peer, const std::string& text, bool reliable) {
    const auto client = clients.find(peer);
    if (client == clients.end()) return;
    // Checked before parsing, so that an oversized message costs no more than the refusal.
    if (text.size() > kMaxMessageBytes)
        return Refuse(peer, client->second, fmt::format("a message of {} bytes", text.size()));
    const std::optional<Value> parsed = Engine::Json::Parse(text);
    if (!parsed || !parsed->IsDictionary()) return Refuse(peer, client->second, "a message that is not an object");
    const Dictionary& message = parsed->AsDictionary();
    const std::string op = message.Get("op").ToString();
    // Signing in is the one request let through before the next check; all the others can count on
    // a player id being set.
    if (op == "auth") return Authenticate(peer, client->second, message);
    if (client->second.playerId.empty()) return Refuse(peer, client->second, "a message before signing in");
    // Records branch off here because Publish also needs the raw text, for its size, and the way
    // the message came.
    if (op == "record") return Publish(peer, client->second, text, message, reliable);
    Handle(peer, client->second, op, message);
}

void LiveSessions::State::Handle(PeerId peer, Client& client, const std::string& op, const Dictionary& message) {
    if (op == "regions") return Send(peer, {{"op", "regions"}, {"regions", Regions()}});
    if (op == "lobby") return JoinLobby(peer, client, message);
    if (op == "start") return Start(peer, client, message);
    if (op == "rpc") return Relay(peer, client, message);
    if (op == "room") return SetRoom(peer, client, message);
    if (op == "leave") return Leave(peer, client);
    if (op == "ping") {
        // Outside a session there is none to find, and the pong carries the time 0. The sender's
        // "t" goes back unchanged.
        const Session* session = Find(client.session);
        return Send(
            peer,
            {{"op", "pong"}, {"t", message.Get("t")}, {"time", session ? SessionTime(*session) : 0.0}, {"pace", pace}},
            false);
    }
    Refuse(peer, client, "an unknown message \"" + op.substr(0, kMaxQuotedBytes) + "\"");
}

void LiveSessions::State::Authenticate(PeerId peer, Client& client, const Dictionary& message) {
    const Value& values = message.Get("auth");
    const Dictionary auth = values.IsDictionary() ? values.AsDictionary() : Dictionary{};
    const std::string playerId = auth.Get("player_id").ToString();
    try {
        // The game server checks the token; only its verdict comes back, and the token goes nowhere else.
        backend.credentials.Verify(playerId, auth.Get("token").ToString());
    } catch (const std::exception&) {
        // Whatever exception the check throws ends here: the player id stays unset, the client is
        // told, and the connection is closed.
        Refuse(peer, client, "a sign-in as " + playerId + " with a token that is not theirs");
        return link->Disconnect(peer);
    }
    client.playerId = playerId;
    Send(peer, {{"op", "auth"}, {"player_id", playerId}, {"pace", pace}});
}

void LiveSessions::State::JoinLobby(PeerId peer, Client& client, const Dictionary& message) {
    client.lobby = message.Get("lobby_id").ToString();
    client.region = RegionOf(message);
    client.inLobby = true;
    // The first list goes out at once; later ones follow from SendSessionLists for as long as the
    // client is in the lobby.
    Send(peer, SessionList(client.lobby, client.region));
}

void LiveSessions::State::Start(PeerId peer, Client& client, const Dictionary& message) {
    // Leaving comes first because it may erase the session, which would leave a pointer found
    // earlier dangling. A start that fails below therefore still costs the player his former seat.
    Leave(peer, client);
    const std::string lobby = message.Get("lobby_id").ToString();
    const std::string name = message.Get("name").ToString();
    const bool create = message.Get("create").ToBool();
    const Dictionary props = message.Get("props").IsDictionary() ? message.Get("props").AsDictionary() : Dictionary{};
    client.lobby = lobby;
    // The lobby and region must be set before FindMatch, which compares them with those of each
    // session.
    client.region = RegionOf(message);

    Session* session = nullptr;
    if (!name.empty()) {
        // A named session that exists is joined even when the client asked to create one; "create"
        // matters only when nothing was found.
        session = Find(name);
        // A player takes one seat of a session, whatever the devices he signs in on.
        if (session &&
            (!session->open || std::ssize(session->players) >= kPlayersPerSession || Holds(*session, client)))
            return Send(peer, {{"op", "start_failed"}, {"reason", "GameFull"}});
    } else if (message.Get("random").ToBool()) {
        // When no session fits, the pointer stays null and "create" decides: a new session opens,
        // or the start fails.
        session = FindMatch(client, props);
    }
    if (!session) {
        if (!create) return Send(peer, {{"op", "start_failed"}, {"reason", "GameDoesNotExist"}});
        ++created;
        // Without a name, the player id and the counter make one: if "p7" opens the third session,
        // it is called "p7:3".
        const std::string given = name.empty() ? fmt::format("{}:{}", client.playerId, created) : name;
        session = &sessions[given];
        session->name = given;
        session->region = client.region;
        session->lobby = lobby;
        session->props = props.Copy();
    }
    Enter(peer, client, *session);
}

// Seats the client and tells everyone. The newcomer gets the full state first, then the other
// player hears of him, then the lobby gets its new list.
void LiveSessions::State::Enter(PeerId peer, Client& client, Session& session) {
    client.session = session.name;
    // Cleared before the lists go out below, so that the newcomer is not sent one.
    client.inLobby = false;
    // Set before the loop below, which reads it back, as the list of players includes the newcomer
    // himself.
    client.actor = session.nextActor++;
    session.players.push_back(peer);

    const List players;
    const Dictionary records;
    for (const PeerId other : session.players) {
        const Client& member = clients.at(other);
        players.Add(Dictionary{{"actor", member.actor}, {"player_id", member.playerId}});
        if (const auto record = session.records.find(other); record != session.records.end())
            records.Set(std::to_string(member.actor), record->second);
    }
    Send(peer, {{"op", "joined"},
                {"name", session.name},
                {"region", session.region},
                {"open", session.open},
                {"props", session.props},
                {"actor", client.actor},
                {"master", session.players.front() == peer},
                {"players", players},
                {"records", records},
                {"time", SessionTime(session)},
                {"pace", pace}});
    for (const PeerId other : session.players)
        if (other != peer)
            Send(other, {{"op", "player_joined"}, {"actor", client.actor}, {"player_id", client.playerId}});
    SendSessionLists(session.lobby);
}

// Does nothing beyond clearing the name when the client is in no session, so it can be called at
// any time, as Start does.
void LiveSessions::State::Leave(PeerId peer, Client& client) {
    Session* session = Find(client.session);
    client.session.clear();
    if (!session) return;
    // Keeps the order of the rest, so when the master leaves, the next player becomes the first
    // and thereby the master.
    std::erase(session->players, peer);
    session->records.erase(peer);
    for (const PeerId other : session->players) {
        Send(other, {{"op", "player_left"}, {"actor", client.actor}});
        // Sent whoever left: the one player who remains is the first, so a master hears it again
        // when his guest goes.
        Send(other, {{"op", "master"}});
    }
    // Copied because the next line may destroy the session, and the lists must be sent after it is
    // gone.
    const std::string lobby = session->lobby;
    if (session->players.empty()) sessions.erase(session->name);
    SendSessionLists(lobby);
}

void LiveSessions::State::Publish(PeerId peer, Client& client, const std::string& text, const Dictionary& message,
                                  bool reliable) {
    Session* session = Find(client.session);
    // Outside a session a record is ignored, not refused, and does not count as a refusal.
    if (!session) return;
    const Value& record = message.Get("record");
    if (!record.IsDictionary() || text.size() > kMaxRecordBytes) return Refuse(peer, client, "a malformed record");
    // A client has authority over its own record only.
    if (record.AsDictionary().Get("PlayerId").ToString() != client.playerId)
        return Refuse(
            peer, client,
            "a record that names " + record.AsDictionary().Get("PlayerId").ToString() + " from " + client.playerId);
    // Stored even when the player is alone, so that the record waits for whoever joins. Each one
    // replaces the last.
    session->records[peer] = record.AsDictionary();
    const PeerId other = Other(*session, peer);
    // A record passes on as it came: a change in order with the calls, a repeat of the last one unreliably.
    if (other) Send(other, {{"op", "record"}, {"actor", client.actor}, {"record", record}}, reliable);
}

void LiveSessions::State::Relay(PeerId peer, Client& client, const Dictionary& message) {
    Session* session = Find(client.session);
    if (!session) return;
    const Value& number = message.Get("call");
    // Anything but an integer becomes 0, which lies below the first call and is refused by the
    // range check.
    const int call = number.IsInteger() ? number.ToInt() : 0;
    const Value& args = message.Get("args");
    if (call < kFirstCall || call > kLastCall || !args.IsList())
        return Refuse(peer, client,
                      fmt::format("a remote call {} that does not exist",
                                  Engine::Json::Write(number).substr(0, kMaxQuotedBytes)));
    // Only the arguments count towards the limit, encoded anew here, so spaces or wrapping in the
    // received message do not matter.
    if (Engine::Json::Write(args).size() > kMaxCallBytes) return Refuse(peer, client, "a remote call that is too long");
    const PeerId other = Other(*session, peer);
    // Remote calls go out reliably, however they came, and so keep their order.
    if (other) Send(other, {{"op", "rpc"}, {"actor", client.actor}, {"call", call}, {"args", args}});
}

void LiveSessions::State::SetRoom(PeerId peer, Client& client, const Dictionary& message) {
    Session* session = Find(client.session);
    // Reading the first player needs at least one, which holds because Leave erases a session that
    // becomes empty.
    if (!session || session->players.front() != peer) return Refuse(peer, client, "a room change from a guest");
    // Each message sets both flags, so a client that changes one must send the other too.
    session->open = message.Get("open").ToBool();
    session->visible = message.Get("visible").ToBool();
    SendSessionLists(session->lobby);
}

// Returns null for an empty name, which is how a client outside a session is recognised, and for a
// session that is gone.
Session* LiveSessions::State::Find(const std::string& name) {
    const auto found = name.empty() ? sessions.end() : sessions.find(name);
    return found == sessions.end() ? nullptr : &found->second;
}

// Takes the first fitting session in order of name, not the oldest or the fullest.
Session* LiveSessions::State::FindMatch(const Client& client, const Dictionary& required) {
    for (auto& [name, session] : sessions)
        if (session.open && session.visible && std::ssize(session.players) < kPlayersPerSession &&
            session.lobby == client.lobby && session.region == client.region && !Holds(session, client) &&
            HasValues(session.props, required))
            return &session;
    return nullptr;
}

bool LiveSessions::State::Holds(const Session& session, const Client& client) const {
    // Compares player ids, not peers, since the same player may be signed in on a second
    // connection.
    return std::ranges::any_of(session.players,
                               [&](PeerId peer) { return clients.at(peer).playerId == client.playerId; });
}

PeerId LiveSessions::State::Other(const Session& session, PeerId peer) const {
    for (const PeerId other : session.players)
        if (other != peer) return other;
    // Zero means that nobody else is there; callers test for it before sending.
    return 0;
}

// Counts, logs and reports the refusal, but leaves the client connected; only Authenticate goes on
// to disconnect.
void LiveSessions::State::Refuse(PeerId peer, const Client& client, const std::string& reason) {
    ++refusals;
    Engine::Log::Warning("Live sessions: refused " + reason +
                         (client.playerId.empty() ? std::string() : " from player " + client.playerId));
    Send(peer, {{"op", "refused"}, {"reason", reason}});
}

// Closed and full sessions are listed too, with their state and number of players; only hidden
// ones are left out. Beyond the limit, the last in order of name are missing.
Dictionary LiveSessions::State::SessionList(const std::string& lobby, const std::string& region) const {
    const List list;
    for (const auto& [name, session] : sessions)
        if (session.visible && session.lobby == lobby && session.region == region && list.Count() < kMaxSessionsListed)
            list.Add(Dictionary{{"name", name},
                                {"players", static_cast<int>(session.players.size())},
                                {"open", session.open},
                                {"props", session.props}});
    return {{"op", "sessions"}, {"sessions", list}};
}

void LiveSessions::State::SendSessionLists(const std::string& lobby) {
    // The list is built for each client, as clients in the same lobby may be in different regions.
    for (const auto& [peer, client] : clients)
        if (client.inLobby && client.lobby == lobby) Send(peer, SessionList(lobby, client.region));
}

List LiveSessions::State::Regions() {
    const List regions;
    for (const char* code : kRegions) regions.Add(Dictionary{{"code", code}});
    return regions;
}

/// The one that the client's application settings fix, when the service has it.
std::string LiveSessions::State::RegionOf(const Dictionary& message) {
    const Value& app = message.Get("app");
    const std::string fixed = app.IsDictionary() ? app.AsDictionary().Get("fixed_region").ToString() : std::string();
    // With "eu" fixed the result is "eu"; an unknown code or none gives "ussc", the first region.
    return std::ranges::find(kRegions, fixed) != kRegions.end() ? fixed : std::string(kRegions.front());
}

void LiveSessions::State::Send(PeerId peer, const Dictionary& message, bool reliable) {
    const bool troubled = conditions.drop > 0 || conditions.delay > 0 || conditions.jitter > 0;
    // With no trouble set, messages skip the queue, but only once it is empty: after the
    // conditions are lifted, a direct send would overtake those still waiting.
    if (!troubled && outgoing.empty()) return link->Send(peer, Engine::Json::Write(message), reliable);

    // Only unreliable messages can be lost; reliable ones are merely late. They skip this draw, so
    // the mix of both affects the random sequence.
    if (!reliable && std::uniform_real_distribution<double>(0, 1)(random) < conditions.drop) return;
    const double jitter = std::uniform_real_distribution<double>(-conditions.jitter, conditions.jitter)(random);
    // The delay shrinks as the pace grows, and is not below zero. With a delay of 0.1, a jitter of
    // 0.05 and pace 2, a message waits 25 to 75 milliseconds.
    auto due = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                      std::chrono::duration<double>(std::max(conditions.delay + jitter, 0.0) / pace));
    if (reliable) {
        WallClock::time_point& last = lastReliable[peer];
        // Jitter must not reorder reliable messages: if the last is due in 80 milliseconds and
        // this one drew 30, it waits until 80 as well.
        due = std::max(due, last);
        last = due;
    }
    // Searches for the place after all entries with the same due time, so messages that were given
    // equal times leave in the order they were sent.
    const auto place =
        std::upper_bound(outgoing.begin(), outgoing.end(), due,
                         [](WallClock::time_point time, const Outgoing& queued) { return time < queued.due; });
    outgoing.insert(place, {due, peer, Engine::Json::Write(message), reliable});
}

void LiveSessions::State::SendDue() {
    // Read once, so a pass sends only what was due when it began.
    const auto now = WallClock::now();
    while (!outgoing.empty() && outgoing.front().due <= now) {
        const Outgoing& next = outgoing.front();
        link->Send(next.peer, next.text, next.reliable);
        outgoing.pop_front();
    }
    // Runs even when the queue was empty, to cover what Send passed straight to the link.
    link->Flush();
}

}  // namespace Brim::LocalServer
