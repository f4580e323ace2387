/*
 * Holds who is connected, as sessions that each tie a socket to a player, a token and a set of
 * rooms.
 */
#pragma once

#include <list>
#include <set>
#include <string>

#include "localserver/Values.h"

namespace Brim::LocalServer {

class ISocket;

/// The open sockets: whose each is, and which rooms it has joined.
class SocketHub {
public:
    struct Session {
        void Emit(const std::string& event, const Value& data = Dictionary()) const;

        // Not owned: the hub sends to, compares and closes sockets but does not delete them.
        ISocket* socket = nullptr;
        std::string playerId;
        std::string token;
        std::set<std::string> rooms;
    };

    Session& Add(ISocket& socket, std::string playerId, std::string token);
    void Remove(const ISocket& socket);
    Session& SessionOf(const ISocket& socket);
    std::list<Session>& Sessions() { return m_sessions; }

    bool IsOnline(const std::string& playerId) const;
    void EmitToPlayer(const std::string& playerId, const std::string& event, const Value& data) const;
    void Disconnect(const std::string& playerId);

private:
    // A list, since Add and SessionOf hand out references that must stay valid while other
    // sessions come and go.
    std::list<Session> m_sessions;
};

}  // namespace Brim::LocalServer
