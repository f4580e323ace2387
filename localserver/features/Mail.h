#pragma once

#include <string>
#include <vector>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// A mail for the player who asks, as the client reads it. `locations` are where the client looks for it ("inbox" and
/// any of a feature's own); `screen` is the screen that shows it. The rewards are given when it is first read.
struct OutgoingMail {
    std::string tag;
    std::string screen;
    std::vector<std::string> locations{"inbox"};
    Dictionary data;
    Dictionary rewards;
    double lifetime = 30 * 24 * 3600;  ///< Seconds.
};

/// Adds the mail and tells the client, unless a mail of that tag is there already.
void PostMail(Request& request, const OutgoingMail& mail);
/// The same for another player, who is told by socket or with his next reply.
void PostMail(Request& request, Documents& player, const OutgoingMail& mail);
/// Removes the player's mail of this tag, and says whether there was one.
bool TakeMail(Request& request, Documents& player, const std::string& tag);
/// Whether the player has a mail of this tag that is still unread.
bool HasUnreadMail(Request& request, const std::string& tag);

}  // namespace Brim::LocalServer
