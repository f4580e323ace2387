#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Adds what the player did in the match that the request finishes to his statistics, which his achievements count,
/// and sends them. A forfeited match counts only as played; a won one also counts under its mode's statistic, if any.
void CountMatchStats(Request& request, bool isForfeit, const char* winStatistic = nullptr);

}  // namespace Brim::LocalServer
