#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Adds what the player did in the match that the request finishes to his statistics, which his achievements count,
/// and sends them, with the tasks that it moves on. A forfeited match counts only as played; a won one also counts
/// under its mode's statistic, if any.
void CountMatchStats(Request& request, bool isForfeit, bool isWon, const char* winStatistic = nullptr);
/// Moves on every running, uncollected task of the program and of the new players' pass that counts this type of
/// deed ("play_matches", "open_packs", ...), up to its target, and sends the tasks.
void CountTaskProgress(Request& request, const std::string& type, int amount);
/// Sets one task's progress, within 0 and its target, and sends the tasks; below the target it is uncollected again.
void SetTaskProgress(Request& request, const std::string& listId, const std::string& taskId, int progress);
/// Sends the player's statistics, achievement levels and tasks as they stand.
void SendPlayerStats(Request& request);

}  // namespace Brim::LocalServer
