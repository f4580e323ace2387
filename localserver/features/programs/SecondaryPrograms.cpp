// The programs that run beside the season: each one that the game data enables runs in rounds of its own length, one
// after the other, counted from the epoch as the rounds of the live events are. They are sent at log-in, and again when
// the client asks as a round ends. What the player does in one is the
// events that list it, and an event as long as its program has the same round.
#include <cmath>

#include "localserver/Feature.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {
namespace {

void SendSecondaryPrograms(Request& request) {
    const Dictionary params = request.Params("seasonal_programs");
    const List running;
    if (params.Has("secondary_programs")) {
        for (const auto& [id, value] : params.At("secondary_programs").AsDictionary()) {
            const Dictionary program = value.AsDictionary();
            const double length = program.Get("duration_days").ToDouble() * kSecondsPerDay;
            if (!program.Get("enabled").ToBool() || length <= 0) continue;
            const double start = std::floor(request.Now() / length) * length;
            running.Add(Dictionary{{"id", id},
                                   {"priority", program.Get("priority").ToInt()},
                                   {"start_ts", start},
                                   {"finish_ts", start + length}});
        }
    }
    request.Command("setSecondaryPrograms", {{"programs", running}});
}

const Feature kSecondaryPrograms =
    Feature("secondary_programs").OnLogin(SendSecondaryPrograms).Handle("getSecondaryPrograms", SendSecondaryPrograms);

}  // namespace
}  // namespace Brim::LocalServer
