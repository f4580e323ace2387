/*
 * Joins the web server's callbacks to the features' registered pages and socket events. A page
 * request passes through the test controls, if there are any, to Route; a socket is admitted by
 * OnSocketRequest, gets its session in OnSocketOpened, and then has each text run as a transaction
 * of its own. FailureOf surrounds both paths, so that a refusal or an exception becomes a response
 * instead of leaving the callback. All of them work on the one backend.
 */
#include "localserver/Server.h"

#include "engine/core/FunctionRef.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "localserver/Feature.h"
#include "localserver/Request.h"
#include "localserver/TestControls.h"
#include "localserver/live/LiveSessions.h"

namespace Brim::LocalServer {
namespace {

/// Runs the work, and gives the answer for whatever it throws.
std::optional<HttpResponse> FailureOf(const std::string& what, Engine::FunctionRef<void()> work) {
    try {
        work();
        // No value means that the work succeeded.
        return std::nullopt;
    } catch (const Rejected& rejected) {
        // This handler must stay above the general one, since Rejected is a std::exception too and
        // would otherwise lose its status.
        return Refusal(what, rejected.what(), rejected.status);
    } catch (const std::exception& error) {
        Engine::Log::Error("The server failed at " + what + ": " + error.what());
        return HttpResponse{SERVER_ERROR, Engine::Json::Write(Dictionary{{"error", error.what()}})};
    }
}

bool Matches(const std::string& pattern, const std::string& path) {
    // A pattern "api/" takes "api/ping", while "ping" takes that path alone.
    return pattern.ends_with('/') ? path.starts_with(pattern) : path == pattern;
}

// The text after the last colon: "localhost:8080" gives 8080.
int PortOf(const std::string& authority) { return std::stoi(authority.substr(authority.rfind(':') + 1)); }

}  // namespace

Server::Server(Settings settings) : m_backend(std::move(settings)) {
    if (m_backend.settings.randomSeed && !m_backend.settings.testControls)
        throw std::invalid_argument("Only a server with test controls takes a seed for its draws");
    Request::SeedDraws(m_backend);
    // Live sessions take the same port number, on UDP, so that a client needs to be told of one address only.
    m_liveSessions = std::make_unique<LiveSessions>(m_backend, PortOf(m_backend.settings.authority));
    // Handlers know only the backend, so they reach the live sessions through this pointer; the
    // server keeps the ownership.
    m_backend.liveSessions = m_liveSessions.get();
    if (m_backend.settings.testControls) m_testControls = std::make_unique<TestControls>(m_backend);
}

Server::~Server() = default;

void Server::OnRequest(const HttpRequest& request, Respond respond) {
    const auto answer = [this](const HttpRequest& asked) {
        HttpResponse response;
        return FailureOf(asked.path, [&] { response = Route(asked); }).value_or(std::move(response));
    };
    // The controls get the answering function and the responder, and so decide when the answer
    // goes out.
    if (m_testControls) return m_testControls->Intercept(request, answer, std::move(respond));
    respond(answer(request));
}

HttpResponse Server::Route(const HttpRequest& request) {
    if (m_testControls && TestControls::IsControl(request)) return m_testControls->Control(request);

    bool pathExists = false;
    for (const FeatureRegistry::Route& route : FeatureRegistry::Instance().routes) {
        if (!Matches(route.path, request.path)) continue;
        if (route.method == request.method) return route.page(m_backend, request);
        // The search goes on, as a later route may take the same path with the right method. Only
        // when none does is the answer METHOD_NOT_ALLOWED rather than NOT_FOUND.
        pathExists = true;
    }
    if (pathExists) Reject("The method is not allowed here", METHOD_NOT_ALLOWED);
    Reject("There is nothing here", NOT_FOUND);
}

std::optional<HttpResponse> Server::OnSocketRequest(const HttpRequest& request) {
    // No value lets the socket open; otherwise the response says why not.
    return FailureOf("a socket", [&] {
        if (request.path != "socket") Reject("There is no socket here", NOT_FOUND);
        if (m_backend.status.maintenance) Reject("The server is down for maintenance", UNAVAILABLE);
        m_backend.credentials.Verify(request.Query("player_id"), request.Query("authtoken"));
    });
}

void Server::OnSocketOpened(ISocket& socket, const HttpRequest& request) {
    m_backend.sockets.Add(socket, request.Query("player_id"), request.Query("authtoken")).Emit("authenticated");
}

void Server::OnSocketText(ISocket& socket, const std::string& text) {
    SocketHub::Session& session = m_backend.sockets.SessionOf(socket);
    const auto failure = FailureOf("a socket event", [&] { RunSocketEvent(session, text); });
    if (!failure) return;
    // The body is the JSON object that FailureOf wrote, so it can be read back and sent as the
    // event's data.
    session.Emit("refused", ParseObject(failure->body));
    // Other failures leave the socket open for further events.
    if (failure->status == UNAUTHORISED) socket.Close();
}

void Server::RunSocketEvent(SocketHub::Session& session, const std::string& text) {
    // Text that is not JSON becomes a null value, which the next check refuses. A good frame looks
    // like ["name", {"key": 1}].
    const Value frame = Engine::Json::Parse(text).value_or(Value());
    if (!frame.IsList() || frame.AsList().Count() < 2 || !frame.AsList().At(1).IsDictionary())
        Reject("The frame is not a name and an object");
    CheckLengths(frame.AsList().At(1).AsDictionary());

    const auto& events = FeatureRegistry::Instance().socketEvents;
    const auto event = events.find(frame.AsList().At(0).ToString());
    if (event == events.end()) Reject("There is no such event", NOT_FOUND);

    Request request(m_backend, event->first, frame.AsList().At(1).AsDictionary(), &session);
    // The token is checked for each event, not just at the opening. An event that names no player
    // is checked as the session's own.
    m_backend.credentials.Verify(request.Field("player_id", session.playerId), session.token);
    request.SetPlayer(session.playerId);
    request.Run(event->second);
    // Nothing sends the request's Answer here: what the handler wants told must go out through the
    // effects that run after the commit.
    request.Commit();
}

void Server::OnSocketClosed(ISocket& socket) { m_backend.sockets.Remove(socket); }

void Server::OnTick() {
    m_liveSessions->Service();
    if (m_testControls) m_testControls->ReleaseDue();
}

}  // namespace Brim::LocalServer
