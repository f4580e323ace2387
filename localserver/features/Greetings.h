#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether the player who asks was made without what greets a returning player: the reward calendar, the messages of
/// the day and the offers that pop up. Tests that are not about those set "greetings" to false in the shared document
/// "new_accounts", so that nothing comes between a restart and the hub.
bool IsQuietAccount(Request& request);
/// A chained offer would greet the player too, so a quiet account runs none, unless "new_accounts" also sets
/// "chained_offers" for a test that is about them.
bool RunsChainedOffers(Request& request);

}  // namespace Brim::LocalServer
