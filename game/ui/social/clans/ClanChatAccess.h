#pragma once

#include <string>

// What the clan screens read of the clan's chat.
namespace Brim::ClanChat {

/// The per-player preference that holds when the player last looked at a clan's chat.
std::string LastSeenKey(const std::string& clanId);
/// The messages of the joined clan's chat, from other players, newer than that.
int CountUnreadFromOthers();
inline bool HasUnreadFromOthers() { return CountUnreadFromOthers() > 0; }
/// Leaves the clan's rooms, at once.
void Leave();

}  // namespace Brim::ClanChat
