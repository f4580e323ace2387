#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Moves the player's run of a chained offer past the node at `index`, when that is the node it has come to, and tells
/// the client. Returns whether it did.
bool AdvanceChainedOffer(Request& request, const std::string& chainId, const std::string& scheduleId, int index);

}  // namespace Brim::LocalServer
