/*
 * Steers the local server from tests. Control looks up the name after "test/", runs its handler as
 * a Request, commits it and then sends the held answers that are due. Intercept takes ordinary
 * requests: it records each, picks a scripted mishap or else rolls for chaos, and answers, fails,
 * garbles or holds the response. The two paths meet in the mishaps, chaos settings, held answers
 * and recorded requests. Held answers wait on the backend's clock, so moving that clock can
 * release them.
 */
#include "localserver/TestControls.h"

#include <limits>

#include "engine/core/Json.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Identity.h"
#include "localserver/live/LiveSessions.h"

namespace Brim::LocalServer {
namespace {

constexpr std::string_view kControlPath = "test/";
constexpr int kMostRecorded = 2000;

// An empty match takes paths under "api/" alone. Otherwise "login" takes "api/login" but not
// "api/login2", while "api/log" takes both by their beginning.
bool Matches(const std::string& match, const std::string& path) {
    return match.empty() ? path.starts_with("api/") : path == "api/" + match || path.starts_with(match);
}

Documents& NamedPlayer(Request& request) {
    Documents* player = request.FindPlayer(request.Text("player_id"));
    if (!player) Reject("There is no such player", NOT_FOUND);
    return *player;
}

void MoveClock(Request& request) {
    Clock& clock = request.Server().clock;
    if (request.Fields().Has("frozen")) clock.SetFrozen(request.Field<bool>("frozen"));
    // Without "set" the clock moves from where it is: at 100, an "advance" of 5 gives 105.
    clock.Set(request.Field("set", clock.Now()) + request.Field("advance", 0.0));
    request.Reply({{"now", clock.Now()}});
}

/// Sets the trouble that live sessions meet, when given any, and describes them.
void SteerLiveSessions(Request& request) {
    LiveSessions& live = *request.Server().liveSessions;
    // Any one of the three replaces them all: {"drop":0.1} also puts delay and jitter back to 0. A
    // seed by itself changes nothing.
    if (request.Fields().Has("drop") || request.Fields().Has("delay") || request.Fields().Has("jitter"))
        live.SetConditions({.drop = request.Field("drop", 0.0),
                            .delay = request.Field("delay", 0.0),
                            .jitter = request.Field("jitter", 0.0),
                            .seed = request.Field<std::uint32_t>("seed", 1)});
    if (request.Fields().Has("pace")) {
        const double pace = request.Field("pace", 1.0);
        // Written as a negation so that NaN is refused too.
        if (!(pace > 0)) Reject("The session clock's pace must be more than 0");
        live.SetPace(pace);
    }
    request.Reply(live.Describe());
}

void SetStatus(Request& request) {
    ServiceStatus& status = request.Server().status;
    status.maintenance = request.Field("maintenance", status.maintenance);
    status.needsUpdate = request.Field("update", status.needsUpdate);
    status.pingFields = request.Field("ping", status.pingFields);
    // Comes after "ping", so that it is added to the new fields and not lost with the old ones.
    if (request.Fields().Has("redirect")) status.pingFields.Set("redirect", request.Text("redirect"));
}

void PushCommand(Request& request) {
    const auto data = request.Field<Dictionary>("data", {});
    if (request.Fields().Has("player_id")) return request.Push(NamedPlayer(request).Id(), request.Text("id"), data);
    request.Server().status.nextReplyCommands.emplace_back(request.Text("id"), data);
}

void SteerSockets(Request& request) {
    const List online;
    for (const SocketHub::Session& session : request.Server().sockets.Sessions()) {
        // Defaults to the session's own player, so without "player_id" every session passes.
        if (session.playerId != request.Field("player_id", session.playerId)) continue;
        online.Add(Dictionary{{"player_id", session.playerId},
                              {"rooms", std::vector(session.rooms.begin(), session.rooms.end())}});
        if (request.Fields().Has("send")) session.socket->Send(request.Text("send"));
        if (request.Field("close", false)) session.socket->Close();
    }
    request.Reply({{"sockets", online}});
}

void MakeAccount(Request& request) { request.Reply(CreateAccount(request)); }

void BanPlayer(Request& request) {
    // Zero hours leaves no ban at the next log-in, though the tokens are still revoked and the
    // sockets disconnected.
    Ban(request, NamedPlayer(request), request.Field<std::string>("message", ""), request.Field("hours", 24.0));
}

void EditDocument(Request& request) {
    Documents& owner = request.Fields().Has("player_id") ? NamedPlayer(request) : request.Shared();
    const Dictionary document = owner.Document(request.Text("name"));
    // A key "a/b" sets "b" inside the dictionary "a", which is made when missing.
    for (const auto& [key, value] : request.Field<Dictionary>("set", {})) {
        // A handle to the same dictionary, not a copy, so setting a key changes the document. For
        // "a/b/c" it steps into "a", then "b", and sets "c" there.
        Dictionary inner = document;
        std::string_view path = key;
        for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
            const std::string part(path.substr(0, slash));
            // A value in the way that is not a dictionary is replaced and lost.
            if (!inner.Has(part) || !inner.Get(part).IsDictionary()) inner.Set(part, Dictionary());
            inner = inner.Get(part).AsDictionary();
            path.remove_prefix(slash + 1);
        }
        inner.Set(std::string(path), value);
    }
    request.Reply(document);
}

void OverrideGameData(Request& request) {
    GameData& gameData = request.Server().gameData;
    const std::string id = request.Text("id");
    // The given keys are laid over a copy, so keys not named survive and the present entry is not
    // edited in place.
    const Dictionary data = gameData.Has(id) ? gameData.Entry(id).Copy() : Dictionary();
    for (const auto& [key, value] : request.Field<Dictionary>("set")) data.Set(key, value);
    gameData.Override(id, data);

    // No client holds version -1, so there is always an update.
    if (request.Field("push", false))
        if (const std::optional<Dictionary> update = gameData.UpdateFor({{id, -1}}))
            request.Server().status.nextReplyCommands.emplace_back("setGameData", *update);
    request.Reply({{"version", gameData.Version(id)}});
}

void ScriptHandler(Request& control) {
    const auto reply = control.Field<Dictionary>("reply", {});
    const auto commands = control.Field<Dictionary>("commands", {});
    const auto decline = control.Field<std::string>("decline", "");
    // Captures by value, as the handler stays in the registry after this control's request is
    // gone.
    const auto handler = [=](Request& request) {
        const Dictionary calls = request.Shared().Document("calls");
        // Counted ahead of a decline, which ends the handler before its reply.
        calls.Set(request.Id(), calls.Get(request.Id()).ToInt() + 1);
        for (const auto& [id, data] : commands) request.Command(id, data.AsDictionary());
        if (!decline.empty()) Decline(decline);
        request.Reply(reply);
    };
    FeatureRegistry::Instance().endpoints[control.Text("id")] = {handler, control.Field("signed_in", false)};
}

}  // namespace

bool TestControls::IsControl(const HttpRequest& http) {
    return http.method == "POST" && http.path.starts_with(kControlPath);
}

HttpResponse TestControls::Control(const HttpRequest& http) {
    const std::map<std::string, Feature::Handler> controls{
        {"account", MakeAccount},
        {"ban", BanPlayer},
        {"chaos", std::bind_front(&TestControls::StartChaos, this)},
        {"clock", MoveClock},
        {"delay", std::bind_front(&TestControls::Delay, this)},
        {"document", EditDocument},
        {"fail", std::bind_front(&TestControls::Fail, this)},
        {"gamedata", OverrideGameData},
        {"handler", ScriptHandler},
        {"identity", MakeIdentity},
        {"live", SteerLiveSessions},
        {"push", PushCommand},
        {"release", std::bind_front(&TestControls::Release, this)},
        {"requests", std::bind_front(&TestControls::ListRequests, this)},
        {"sockets", SteerSockets},
        {"status", SetStatus},
    };
    const auto control = controls.find(http.path.substr(kControlPath.size()));
    if (control == controls.end()) Reject("There is no such control", NOT_FOUND);

    Request request(m_backend, control->first, ParseObject(http.body));
    request.Run(control->second);
    request.Commit();
    // Runs after the handler, so answers made due by "clock" or "release" go out within the same
    // control.
    ReleaseDue();
    return {OK, Engine::Json::Write(request.Reply())};
}

void TestControls::Intercept(const HttpRequest& http, const Answer& answer, IWebSite::Respond respond) {
    if (IsControl(http)) return respond(answer(http));

    Record(http);
    // A scripted mishap comes first. Chaos is then not rolled, so its random sequence stays where
    // it was.
    std::optional<Mishap> chosen = TakeMishap(http);
    bool garble = false;
    if (!chosen) {
        chosen = RollChaos(http);
        // RollChaos marks garbling by a mishap with neither failure nor delay. Only chaos is read
        // this way: a scripted delay of 0 seconds lets the answer through whole.
        garble = chosen && !chosen->failure && chosen->delay == 0;
    }
    const Mishap mishap = chosen.value_or(Mishap{});
    // A request that takes no effect is never answered, so it changes nothing. One that takes
    // effect and also has a failure does its work, but the client sees only the failure.
    HttpResponse response = mishap.takesEffect ? answer(http) : HttpResponse();
    if (mishap.failure) response = *mishap.failure;
    if (garble) Garble(response);
    if (mishap.delay <= 0) return respond(std::move(response));

    // The time in it would be stale on arrival.
    std::erase_if(response.headers, [](const auto& header) { return header.first == "KW-SetServerTime"; });
    // The request has already taken effect; only its answer waits. At clock time 100, a delay of
    // 2.5 makes it due at 102.5.
    m_held.push_back({m_backend.clock.Now() + mishap.delay, std::move(response), std::move(respond)});
}

void TestControls::ReleaseDue() {
    // The time is read once, so one pass judges all answers by the same moment. An infinite delay
    // never comes due by the clock.
    m_held.remove_if([now = m_backend.clock.Now()](const HeldAnswer& held) {
        if (held.until <= now) held.respond(held.response);
        return held.until <= now;
    });
}

void TestControls::Record(const HttpRequest& http) {
    const List headers;
    for (const auto& [name, value] : http.headers) headers.Add(List{name, value});
    // Makes room before adding, so the log never grows past the limit.
    if (std::ssize(m_recorded) == kMostRecorded) m_recorded.pop_front();
    m_recorded.push_back(
        Dictionary{{"method", http.method}, {"path", http.path}, {"headers", headers}, {"body", http.body}});
}

std::optional<TestControls::Mishap> TestControls::TakeMishap(const HttpRequest& http) {
    // The oldest match with uses left wins. Spent mishaps stay in the list and are passed over:
    // after a count of 2, the third request goes on to a later mishap or to chaos.
    const auto found = std::ranges::find_if(
        m_mishaps, [&](const Mishap& mishap) { return mishap.count > 0 && Matches(mishap.match, http.path); });
    if (found == m_mishaps.end()) return std::nullopt;
    --found->count;
    return *found;
}

std::optional<TestControls::Mishap> TestControls::RollChaos(const HttpRequest& http) {
    if (!m_chaos || !Matches(m_chaos->match, http.path)) return std::nullopt;
    Chaos& chaos = *m_chaos;
    auto roll = [&] { return std::uniform_real_distribution<double>(0, 1)(chaos.random); };
    // One roll falls into the share of one kind of trouble, or past them all.
    double odds = roll();
    // Each call takes its share off what is left of the roll. With fail 0.1 and drop 0.2, a roll
    // of 0.25 leaves 0.15 after fail and falls below 0 at drop.
    const auto fallsIn = [&odds](double share) {
        odds -= share;
        return odds < 0;
    };
    // About half of the failed and dropped requests still do their work, so a client's retry may
    // repeat something already done.
    const bool takesEffect = roll() < 0.5;
    if (fallsIn(chaos.fail))
        return Mishap{.failure = HttpResponse{SERVER_ERROR, R"({"error":"Chaos"})"}, .takesEffect = takesEffect};
    if (fallsIn(chaos.drop)) return Mishap{.failure = HttpResponse{0}, .takesEffect = takesEffect};
    if (fallsIn(chaos.garble)) return Mishap{};
    // At least 0.001, since Intercept would take a delay of 0 for garbling. A roll of 0.5 with a
    // longest delay of 5 waits 2.5 seconds.
    if (fallsIn(chaos.delay)) return Mishap{.delay = std::max(roll() * chaos.longestDelay, 0.001)};
    return std::nullopt;
}

void TestControls::Garble(HttpResponse& response) {
    std::string& body = response.body;
    // An empty body has no place to damage, and size() - 1 would wrap round.
    if (body.empty() || !m_chaos) return;
    std::mt19937_64& random = m_chaos->random;
    std::uniform_int_distribution<std::size_t> place(0, body.size() - 1);
    if (random() % 2 == 0) {
        // The new length is at most one less than the old, so something is always cut.
        body.resize(place(random));
    } else {
        // The mask is 1 to 255, never 0, so the byte always changes.
        body[place(random)] ^= static_cast<char>(1 + random() % 255);
    }
}

void TestControls::Fail(Request& request) {
    HttpResponse failure{request.Field<int>("status", SERVER_ERROR),
                         request.Field<std::string>("body", R"({"error":"A test asked for this failure"})")};
    for (const auto& [name, value] : request.Field<Dictionary>("headers", {}))
        failure.headers.emplace_back(name, value.AsText());
    m_mishaps.push_back({
        .match = request.Field<std::string>("match", ""),
        .count = request.Field("count", 1),
        .failure = std::move(failure),
        .takesEffect = request.Field("takes_effect", false),
    });
}

// Leaves takesEffect true, so the request is carried out at once. Without "seconds" the delay is
// infinite, and the answer waits for Release.
void TestControls::Delay(Request& request) {
    m_mishaps.push_back({
        .match = request.Field<std::string>("match", ""),
        .count = request.Field("count", 1),
        .failure = std::nullopt,
        .delay = request.Field("seconds", std::numeric_limits<double>::infinity()),
    });
}

// Replaces any earlier chaos, generator included, so the same seed and the same requests in the
// same order meet the same troubles.
void TestControls::StartChaos(Request& request) {
    m_chaos = Chaos{
        .match = request.Field<std::string>("match", ""),
        .fail = request.Field("fail", 0.0),
        .drop = request.Field("drop", 0.0),
        .garble = request.Field("garble", 0.0),
        .delay = request.Field("delay", 0.0),
        .longestDelay = request.Field("seconds", 5.0),
        .random = std::mt19937_64(request.Field<std::uint64_t>("seed", 1)),
    };
    // Odds that add up to 0, as when none are given, switch chaos off.
    if (m_chaos->fail + m_chaos->drop + m_chaos->garble + m_chaos->delay <= 0) m_chaos.reset();
}

void TestControls::Release(Request& request) {
    request.Reply({{"released", m_held.size()}});
    // Only marks them due; Control calls ReleaseDue after this handler. "forget" drops the
    // scripted mishaps still to come but leaves chaos on.
    for (HeldAnswer& held : m_held) held.until = 0;
    if (request.Field("forget", false)) m_mishaps.clear();
}

void TestControls::ListRequests(Request& request) {
    std::vector<Value> listed;
    // Without "match" everything recorded is listed; an empty one narrows the list to paths under
    // "api/".
    if (request.Fields().Has("match")) {
        const std::string match = request.Text("match");
        std::ranges::copy_if(m_recorded, std::back_inserter(listed), [&](const Value& recorded) {
            return Matches(match, recorded.AsDictionary().At("path").AsText());
        });
    } else {
        listed.assign(m_recorded.begin(), m_recorded.end());
    }
    request.Reply({{"requests", List(std::move(listed))}, {"held", m_held.size()}});
    if (request.Field("clear", false)) m_recorded.clear();
}

}  // namespace Brim::LocalServer
