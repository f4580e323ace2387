#pragma once

#include <string>

#include "game/config/rewards/RewardsDefinition.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

/// A pack whose contents are the premium road of the season: buying it unlocks that road, and it holds nothing else.
bool IsPowerPass(const Dictionary& pack);
/// Whether the player has the premium road of the season that is running.
bool HasPowerPass(Request& request);
/// Adds "setActivePacks" to the reply: the packs of the shop that the player may buy now.
void SendActivePacks(Request& request);

/// Whether the player may buy the pack once more, under its limit of purchases.
bool CanBuyPackAgain(Request& request, const std::string& defId);
/// Counts one more purchase of a pack of the shop against its limit, and tells the client.
void CountPackPurchase(Request& request, const std::string& defId);
/// Grants what a pack of the catalogue holds, as opening it does: its cards drawn into the roster (each named by the id
/// of its new copy) and its fixed rewards. Returns all of it, for the reveal.
RewardsDefinition OpenPackContents(Request& request, const std::string& defId);

}  // namespace Brim::LocalServer
