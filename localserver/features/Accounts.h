#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The document with a player's "name", "avatar", "is_linked" and "create_time": the fields of the log-in reply.
inline constexpr const char* kProfile = "profile";

/// Makes a player and logs them in as the request's own. Returns the "player_id", "authtoken" and "secretkey".
Dictionary CreateAccount(Request& request);

/// Signs a player out everywhere, and refuses their log-ins for a while.
void Ban(Request& request, Documents& player, const std::string& message, double hours);

}  // namespace Brim::LocalServer
