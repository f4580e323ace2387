#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Has the client show a notification on the device at `ts` (the server's clock), in place of any with the same id.
/// The title and message are the texts "TEXT_Notification_" + `text` + "_Title" and "_Message".
void Notify(Request& request, const std::string& id, const std::string& text, double ts);
/// Takes back every notification whose id begins with `prefix`.
void CancelNotifications(Request& request, const std::string& prefix);

}  // namespace Brim::LocalServer
