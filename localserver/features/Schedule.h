#pragma once

#include <string_view>

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The "cmd" of the schedule's jobs that this server runs: inbox jobs post mail, event jobs run an event once, and
/// simple jobs of the notice command have the device tell the player of a time.
inline constexpr const char* kInboxCommand = "inbox";
inline constexpr const char* kEventCommand = "event";
inline constexpr const char* kNoticeCommand = "notice";

/// The jobs of the game's schedule with that command, as the schedule exports them.
List ScheduledJobs(std::string_view command);

}  // namespace Brim::LocalServer
