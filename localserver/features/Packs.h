#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether the player may buy the pack once more, under its limit of purchases.
bool CanBuyPackAgain(Request& request, const std::string& defId);
/// Counts one more purchase of a pack of the shop against its limit, and tells the client.
void CountPackPurchase(Request& request, const std::string& defId);

}  // namespace Brim::LocalServer
