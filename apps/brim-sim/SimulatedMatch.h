#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Value.h"

namespace Brim {

struct SimOptions {
    std::string script = "default";
    std::pair<int, int> power{1500, 1500};  ///< Ours and theirs.
    bool draw = false;
};

/// Starts the game as a new player on a server of its own, has the bot play one quick match, and returns what happened.
/// Nothing of it outlasts the call, so a seed gives the same match wherever it comes in a batch. Problems go to
/// standard error.
Engine::Dictionary SimulateMatch(const SimOptions& options, std::uint64_t seed);

}  // namespace Brim
