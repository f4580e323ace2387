#include "localserver/GameApi.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/core/Json.h"
#include "engine/platform/Crypto.h"
#include "framework/core/encoding/Hmac.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/GameData.h"

namespace Brim::LocalServer {
namespace {

constexpr int kApiVersion = 1;
constexpr std::string_view kApiPath = "api/";

HttpResponse Ping(Backend& backend, const HttpRequest&) {
    const ServiceStatus& status = backend.status;
    const Dictionary reply{{"status", "OK"}, {"api", kApiVersion}, {"sts", backend.clock.Now()}};
    if (status.needsUpdate) {
        reply.Set("status", "NEEDS_UPDATE");
        reply.Set("store_url", backend.url);
    }
    if (status.maintenance) reply.Set("status", "SERVER_DOWN");
    for (const auto& [key, value] : status.pingFields) reply.Set(key, value);
    return {OK, Engine::Json::Write(reply)};
}

/// What a retry has in common with its first attempt. The nonce starts again with every run of the client, and two runs
/// can begin in the same second, so the times of submission count too.
std::string IdentityOf(const Request& request) {
    const List identity{request.Id(), request.Int("nonce"), request.Field<double>("session_ts")};
    for (const char* key : {"player_id", "device_id", "secretkey", "submit_ts", "sys_submit_ts"})
        identity.Add(request.Fields().Get(key));
    return Engine::Json::Write(identity);
}

/// The client writes these afresh at each attempt. Everything that it wrote before "sys_submit_ts", and that itself, it
/// wrote once, when it made the request.
bool IsWrittenAtEachAttempt(const std::string& key) {
    static const std::set<std::string, std::less<>> kAttemptFields = {
        "send_count", "api", "rt", "session_ts", "player_id", "authtoken", "ts", "tsDelta", "local_ts"};
    return kAttemptFields.contains(key);
}

std::string MadeOnce(const Request& request) {
    const Dictionary made;
    for (const auto& [key, value] : request.Fields()) {
        if (!IsWrittenAtEachAttempt(key)) made.Set(key, value);
        if (key == "sys_submit_ts") break;
    }
    return Engine::Json::Write(made);
}

AnswerLog::Attempt AttemptOf(const Request& request, const std::string& owner) {
    const Value& submitted = request.Fields().Get("submit_ts");
    const Value& sent = request.Fields().Get("ts");
    const Value& sendCount = request.Fields().Get("send_count");
    return {IdentityOf(request),
            MadeOnce(request),
            owner,
            submitted.IsNumber() ? std::optional(submitted.ToDouble()) : std::nullopt,
            sent.IsNumber() ? std::optional(sent.ToDouble()) : std::nullopt,
            sendCount.IsInteger() ? std::optional(sendCount.ToLong()) : std::nullopt};
}

void Authenticate(Request& request) {
    const auto playerId = request.Field<std::string>("player_id", "");
    request.Server().credentials.Verify(playerId, request.Field<std::string>("authtoken", ""));
    request.SetPlayer(playerId);
}

void SendGameData(Request& request, bool signedIn) {
    const auto update = request.Server().gameData.UpdateFor(request.Field<Dictionary>("data_versions", {}));
    if (!update) return;
    if (signedIn) update->Set("segment", GameDataSegment(request.Player()));
    request.Command("setGameData", *update);
}

void SendTestCommands(Request& request) {
    auto& commands = request.Server().status.nextReplyCommands;
    for (const auto& [id, data] : commands) request.Command(id, data);
    request.AfterCommit([&commands] { commands.clear(); });
}

std::string Transact(Backend& backend, const std::string& id, const Dictionary& fields, bool needsPlayer,
                     const Feature::Handler& handler) {
    Request request(backend, id, fields);
    if (needsPlayer) Authenticate(request);
    const AnswerLog::Entry attempt(AttemptOf(request, needsPlayer ? request.Text("player_id") : ""));
    if (const std::optional<std::string> firstAnswer = backend.answers.Find(attempt, request.Now()))
        return *firstAnswer;
    if (needsPlayer && !backend.playerRequests.Take(request.Player().Id(), request.Now()))
        Reject("Too many requests. Try again in a few seconds.", TOO_MANY_REQUESTS);

    SendGameData(request, needsPlayer);
    if (needsPlayer) request.CollectPushes();
    request.Run(handler);
    SendTestCommands(request);
    // The store carries on in memory, and the player must know that what he does now is undone when the server stops.
    if (const std::string& reason = backend.database.CannotWrite(); !reason.empty())
        request.Command("setServerCannotSave", {{"reason", reason}});

    std::string answer = request.Answer();
    backend.answers.Add(attempt, answer, request.Now());
    request.Commit();
    return answer;
}

std::string Answer(Backend& backend, const std::string& id, const Dictionary& fields) {
    const auto& endpoints = FeatureRegistry::Instance().endpoints;
    const auto found = endpoints.find(id);
    if (found == endpoints.end()) Reject("There is no handler \"" + id + "\"", NOT_FOUND);

    const auto& [handler, needsPlayer] = found->second;
    const auto answer = [&] {
        try {
            return Transact(backend, id, fields, needsPlayer, handler);
        } catch (const Declined& declined) {
            return Transact(backend, id, fields, needsPlayer,
                            [&](Request& request) { request.Reply({{"status", declined.what()}}); });
        }
    };
    const bool couldWrite = backend.database.CannotWrite().empty();
    try {
        return answer();
    } catch (const std::exception&) {
        // The request that finds the store's file unwritable is rolled back; the store then carries on in memory, and
        // the request is answered from there rather than failed, which would leave its player waiting for a retry.
        if (!couldWrite || backend.database.CannotWrite().empty()) throw;
    }
    return answer();
}

HttpResponse Call(Backend& backend, const HttpRequest& http) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    if (backend.status.maintenance) Reject("The server is down for maintenance", UNAVAILABLE);
    CheckSignature(backend, http);

    const Dictionary fields = ParseObject(http.body);
    CheckLengths(fields);
    HttpResponse response{OK, Answer(backend, http.path.substr(kApiPath.size()), fields)};
    response.headers = {
        {"KW-SetServerTime", fmt::format("{:.3f}", backend.clock.Now())},
        {"KW-ExecuteTime", std::to_string(duration_cast<milliseconds>(steady_clock::now() - start).count())},
    };
    return response;
}

const Feature kGameApi = Feature("api")
                             .Serve("POST", "ping", Ping)
                             .Serve("POST", std::string(kApiPath), Call)
                             .HandleForAnyone("test", [](Request& request) {
                                 request.Reply({{"somedata", request.Fields().Get("somedata")}});
                             });

}  // namespace

void CheckSignature(const Backend& backend, const HttpRequest& http) {
    if (!Engine::SecureEquals(http.Header("x-kw-developer"), backend.settings.devToken))
        Reject("The developer token is not valid", FORBIDDEN);
    // The signature is taken over ASCII, which the client's JSON always is: it escapes every other character. Any
    // other byte would be signed as "?", whatever it stood for.
    if (std::ranges::any_of(http.body, [](char byte) { return static_cast<unsigned char>(byte) > 0x7F; }))
        Reject("The body is not ASCII: characters beyond it are sent escaped");
    const std::string expected = KW::hmac::MD5(backend.settings.appSecret, http.body + http.Header("x-kw-nonce"));
    if (!Engine::SecureEquals(http.Header("x-kw-sig"), expected)) Reject("The signature is not valid", FORBIDDEN);
}

}  // namespace Brim::LocalServer
