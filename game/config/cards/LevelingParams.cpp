/*
 * Reads the table of experience thresholds and looks one up by level.
 */
#include "game/config/cards/LevelingParams.h"

#include <algorithm>

namespace Brim {

KW_REGISTER_PARAMS(LevelingParams);

void LevelingParams::Serialise(KW::DictSerialiser& serialiser) { serialiser.Serialise("xpThresholds", m_xpThresholds); }

int LevelingParams::GetXpThreshold(int level) const {
    if (m_xpThresholds.empty()) return 0;
    // The empty check above keeps the upper bound at 0 or more. With the default table, level 9
    // gives 150 and level -1 gives 10.
    return m_xpThresholds[std::clamp<int>(level, 0, std::ssize(m_xpThresholds) - 1)];
}

}  // namespace Brim
