#pragma once

#include <optional>
#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The id of a stadium's crate of a kind ("silver", "gold" or "platinum"): "crate_gold_tier_2" for the second stadium
/// of the ladder. Such an id names the crate's pack in the "packs" catalogue, whose "crate" part gives its unlock.
std::string StadiumCrateId(const std::string& stadiumId, const std::string& kind);

/// Puts a crate into the player's first free crate slot, locked (or busy while another unlocks), and tells the client.
/// Returns the slot, or nothing when every slot holds a crate: the crate is then not given. A match's finish reply
/// names it among its "rewards" items as {"type": "crate", "id": crateId, "index": slot}; it is not a reward to
/// `Grant`, which would open a crate of that type at once.
std::optional<int> GrantCrate(Request& request, const std::string& crateId);

}  // namespace Brim::LocalServer
