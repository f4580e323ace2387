/*
 * Talks to the local server over blocking HTTP posts: test controls go to "test/" and other
 * players' requests to "api/". FollowClock notes the game's time and SendClock delivers it, ahead
 * of controls and players' requests, so the server handles them at the game's time. Once a delay
 * has been asked for, time is sent without waiting for another message, and AwaitAnswers stops
 * waiting for answers that the server holds.
 */
#include "game/devtools/drive/ServerRemote.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "framework/core/encoding/Hmac.h"
#include "framework/server/ServerSettings.h"
#include "game/app/ClientHost.h"
#include "game/devtools/drive/ScriptLine.h"

namespace Brim {

using namespace Engine;
using namespace std::chrono_literals;

namespace {

constexpr auto Patience = 60s;

HttpReply Post(const std::string& url, const Dictionary& arguments) {
    return HttpExchange::Fetch({.url = url, .method = "POST", .body = Json::Write(arguments), .timeLimit = Patience});
}

}  // namespace

// The address must end in a slash. Members are set in the order the class declares them: m_apiUrl
// copies the address before m_url moves it away, and the first post needs m_url. A failed post
// does not throw here; it just means there are no controls.
ServerRemote::ServerRemote(std::string url, double utcNow)
    : m_apiUrl(url + "api/"),
      m_url(std::move(url) + "test/"),
      m_hasControls(Post(m_url + "clock", {{"set", utcNow}, {"frozen", true}}).status == 200),
      m_serverTime(utcNow),
      m_sessionTime(utcNow) {}

Dictionary ServerRemote::Control(const std::string& name, const Dictionary& arguments) {
    SendClock();
    return Send(name, arguments);
}

// Leaves the clock alone, because SendClock itself goes through here; Control is the way in that
// sends the time first.
Dictionary ServerRemote::Send(const std::string& name, const Dictionary& arguments) {
    const HttpReply reply = Post(m_url + name, arguments);
    const std::optional<Value> answer = Json::Parse(reply.body);
    if (reply.status != 200 || !answer || !answer->IsDictionary()) {
        throw StepFailure("the server refused its test control " + name + ": " + reply.error + reply.body);
    }
    // Set only after the server accepts, and never cleared, so the slower handling of held answers
    // lasts for the rest of the run.
    m_mayDelay |= name == "delay" || name == "chaos";
    return answer->AsDictionary();
}

List ServerRemote::CallAs(const std::string& name, const std::string& handlerId, const Dictionary& fields) {
    SendClock();
    auto player = m_players.find(name);
    // If the account is refused, Control throws before anything is stored, and the name's next use
    // tries again.
    if (player == m_players.end()) player = m_players.emplace(name, Control("account", {})).first;
    const Dictionary request = fields.Copy();
    request.Set("player_id", player->second.At("player_id"));
    request.Set("authtoken", player->second.At("authtoken"));
    // One count serves all the players and starts at 1.
    request.Set("nonce", ++m_nonce);
    request.Set("session_ts", m_sessionTime);
    // Written once, because the signature covers these exact bytes followed by the nonce.
    const std::string body = Json::Write(request);
    const std::string nonce = std::to_string(m_nonce);
    HttpCall call{.url = m_apiUrl + handlerId, .method = "POST", .body = body, .timeLimit = Patience};
    call.headers.Set("content-type", "application/json");
    call.headers.Set("x-kw-developer", KW::Server::ServerSettings::DevToken());
    call.headers.Set("x-kw-nonce", nonce);
    call.headers.Set("x-kw-sig", KW::hmac::MD5(KW::Server::ServerSettings::AppSecret(), body + nonce));
    const HttpReply reply = HttpExchange::Fetch(call);
    const std::optional<Value> answer = Json::Parse(reply.body);
    if (reply.status != 200 || !answer || !answer->IsList())
        throw StepFailure("the server refused " + handlerId + " as " + name + ": " + reply.error + reply.body);
    return answer->AsList();
}

void ServerRemote::FollowClock(double utcNow) {
    // The game's rules count whole seconds, and a request in every frame would slow a journey down.
    const bool isDue = std::floor(utcNow) != std::floor(m_serverTime) || (m_mayDelay && HttpExchange::InFlight() > 0);
    // Going from 10.9 to 11.1 is due, from 10.1 to 10.9 is not. The comparison is with the last
    // time taken, not with the last frame.
    if (!m_hasControls || !isDue) return;
    m_serverTime = utcNow;
    m_clockIsBehind = true;
    if (m_mayDelay) SendClock();
}

void ServerRemote::SendClock() {
    // The flag is cleared as it is read, so repeated calls send one time once. Without controls it
    // is never set, and this does nothing.
    if (std::exchange(m_clockIsBehind, false)) Send("clock", {{"set", m_serverTime}, {"frozen", true}});
}

void ServerRemote::AwaitAnswers() {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!HttpExchange::WaitForAll(1ms)) {
        // When the server holds at least as many requests as are in flight, waiting here would not
        // help: they are let go by a clock that moves on only when the game's frames do.
        if (m_mayDelay && Control("requests", {}).Get("held").ToInt() >= HttpExchange::InFlight()) {
            return KeepPaceWithHeldRequests();
        }
        if (std::chrono::steady_clock::now() > deadline) throw StepFailure("the server does not answer");
    }
}

void ServerRemote::KeepPaceWithHeldRequests() {
    // A held request ends by the game's own time limit, which runs in wall time. A frame may then take no less than
    // its length, or a fast machine would see the game's virtual time run far ahead of that limit.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(VirtualFrameTime));
    const auto now = std::chrono::steady_clock::now();
    // With a frame of 16 ms and 5 ms gone since the last held one, this sleeps for the other 11.
    if (now - m_lastHeldFrame < frame) std::this_thread::sleep_until(m_lastHeldFrame + frame);
    m_lastHeldFrame = std::chrono::steady_clock::now();
}

}  // namespace Brim
