#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Adds a message to a room's history and sends it to everyone there. It needs a "type"; "room_id" and "ts" are added.
void PostToRoom(Request& request, const std::string& room, const Dictionary& message);

/// The room's stored messages, oldest first, to change in place.
List RoomHistory(Request& request, const std::string& room);

/// For a player who has lost the right to be there: the room's messages stop at once.
void RemoveFromRoom(Request& request, const std::string& room, const std::string& playerId);

}  // namespace Brim::LocalServer
