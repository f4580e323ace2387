#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether the player who asks was made without what greets a returning player: the reward calendar, the messages of
/// the day and the offers that pop up. Tests that are not about those set "greetings" to false in the shared document
/// "new_accounts", so that nothing comes between a restart and the hub.
bool IsQuietAccount(Request& request);

}  // namespace Brim::LocalServer
