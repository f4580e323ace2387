/*
 * Keeps a session for each socket added and finds it by socket address or player id. A player may
 * hold several sessions at once, so sends and disconnections go through the whole list. Disconnect
 * only closes sockets and leaves it to Remove to erase their sessions.
 */
#include "localserver/SocketHub.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "localserver/web/WebServer.h"

namespace Brim::LocalServer {

void SocketHub::Session::Emit(const std::string& event, const Value& data) const {
    socket->Send(Engine::Json::Write(List{event, data}));
}

SocketHub::Session& SocketHub::Add(ISocket& socket, std::string playerId, std::string token) {
    return m_sessions.emplace_back(Session{&socket, std::move(playerId), std::move(token), {}});
}

void SocketHub::Remove(const ISocket& socket) {
    std::erase_if(m_sessions, [&](const Session& session) { return session.socket == &socket; });
}

SocketHub::Session& SocketHub::SessionOf(const ISocket& socket) {
    // The socket must be in the list, between its Add and its Remove, as the search result is
    // dereferenced as it stands.
    return *std::ranges::find(m_sessions, &socket, &Session::socket);
}

bool SocketHub::IsOnline(const std::string& playerId) const {
    return std::ranges::find(m_sessions, playerId, &Session::playerId) != m_sessions.end();
}

void SocketHub::EmitToPlayer(const std::string& playerId, const std::string& event, const Value& data) const {
    for (const Session& session : m_sessions)
        if (session.playerId == playerId) session.Emit(event, data);
}

void SocketHub::Disconnect(const std::string& playerId) {
    for (Session& session : m_sessions) {
        if (session.playerId != playerId) continue;
        // Emptied at once, so the player is in no room while the session waits for Remove.
        session.rooms.clear();
        session.socket->Close();
    }
}

}  // namespace Brim::LocalServer
