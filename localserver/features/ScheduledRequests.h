#pragma once

#include <string>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Has the player's client send the request `action` by itself once the server's clock passes `at`, with the fields
/// given beside its own. A schedule of the same id is moved. It is kept until the request comes, and sent again with
/// every log-in, since the client holds its schedules in memory only.
void ScheduleRequest(Request& request, const std::string& id, const std::string& action, double at,
                     const Dictionary& fields = {});

/// Drops the schedule of this id, or with `startingWith` every one whose id begins with it, here and in the client.
void UnscheduleRequests(Request& request, const std::string& id, bool startingWith);

}  // namespace Brim::LocalServer
