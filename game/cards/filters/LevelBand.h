#pragma once

#include <string>
#include <vector>

namespace Brim {

/// A span of card levels that the inventory filters by and the marketplace searches for.
struct LevelBand {
    /// Whether the game data asks for OpenEnded bands, rather than Closed ones.
    static bool AreOpenEnded();
    /// "1-100", "5-100"... "20-100".
    static std::vector<LevelBand> OpenEnded();
    /// "1-5", "6-10"... "21-25".
    static std::vector<LevelBand> Closed();

    std::string value;  ///< In the levels that the player sees, which count from 1.
    int first = 0;      ///< From 0, like a card's level.
    int end = 0;        ///< One past the last.
};

}  // namespace Brim
