/*
 * Builds the two sets of level bands, whose labels count from 1 while their bounds count from 0.
 */
#include "game/cards/filters/LevelBand.h"

#include <limits>

#include "engine/core/Format.h"
#include "game/config/shop/MarketplaceParams.h"

namespace Brim {

bool LevelBand::AreOpenEnded() { return MarketplaceParams::Instance()->m_useLevelGreaterThanFilter; }

std::vector<LevelBand> LevelBand::OpenEnded() {
    std::vector<LevelBand> bands;
    // Shown level 5 gives "5-100" with first 4. The end is the largest int, so the label's 100 is
    // no limit.
    for (int shown : {1, 5, 10, 15, 20})
        bands.push_back({Engine::Format("{0}-100", shown), shown - 1, std::numeric_limits<int>::max()});
    return bands;
}

std::vector<LevelBand> LevelBand::Closed() {
    std::vector<LevelBand> bands;
    // A first of 5 gives "6-10", which holds the stored levels 5 to 9.
    for (int first : {0, 5, 10, 15, 20})
        bands.push_back({Engine::Format("{0}-{1}", first + 1, first + 5), first, first + 5});
    return bands;
}

}  // namespace Brim
