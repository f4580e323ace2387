#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Value.h"

namespace Brim {

struct LiveOptions {
    /// Played by the first client in place of the built-in steps, from its hub; the second plays the built-in ones.
    std::filesystem::path firstScript;
    /// When it dies: kills the second client this many seconds of wall time after its match has begun.
    double killSecondAfter = -1;
    /// Trouble on the session service's link: the odds of losing an unreliable message, a delay and its spread.
    double drop = 0;
    double delay = 0;
    double jitter = 0;
};

/// Two new players, each in its own client and data folder, against one local server: both go from the hub to the
/// live event, meet there, and have the bot play the match to its end. Returns what the server recorded of the pair,
/// and whether the two agree. Problems go to standard error.
Engine::Dictionary SimulateLiveMatch(const LiveOptions& options, std::uint64_t seed);

}  // namespace Brim
