#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Value.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"

namespace Brim {

struct SimOptions {
    std::string script = "default";
    std::pair<int, int> power{1500, 1500};  ///< Ours and theirs.
    bool draw = false;
    int lateFrames = 0;  ///< Frames that the front end runs before each match, which must not change it.
};

/// Quick matches that the bot plays one after another, each as a new player on the same local server, as players who
/// come to one device in turn: each starts its clock where the last one's stopped. Nothing of one player reaches the
/// next, so a seed gives the same match wherever it comes in a batch.
class MatchBatch {
public:
    explicit MatchBatch(SimOptions options);

    /// Starts the game as a new player, has the bot play one match, and returns what happened. Problems go to standard
    /// error.
    Engine::Dictionary Play(std::uint64_t seed);

private:
    SimOptions m_options;
    Engine::TemporaryFolder m_serverFolder;
    Engine::LocalServerProcess m_server;
    double m_nextUtc;  ///< Where the next player's clock starts.
};

}  // namespace Brim
