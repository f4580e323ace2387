#pragma once

#include <string>

// What the clan screens read of the clan's chat.
namespace Brim::ClanChat {

/// The per-player preference that holds when the player last looked at a clan's chat.
std::string LastSeenKey(const std::string& clanId);
/// Whether the joined clan chat has a message from another player newer than that.
bool HasUnreadFromOthers();
/// Leaves the clan's rooms, at once.
void Leave();

}  // namespace Brim::ClanChat
