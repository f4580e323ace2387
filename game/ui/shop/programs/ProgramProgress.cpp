/*
 * Turns a pass's points and a program's state into the values that the screens bind to.
 */
#include "game/ui/shop/programs/ProgramProgress.h"

#include <algorithm>

#include "framework/core/utils/StringUtils.h"

namespace Brim::ProgramProgress {

// A negative max counts as 0, since std::clamp is undefined when its upper bound lies below its
// lower one.
int ClampedPoints(int points, int max) { return std::clamp(points, 0, std::max(max, 0)); }

float Share(int points, int max) { return max > 0 ? static_cast<float>(points) / static_cast<float>(max) : 1.0f; }

std::string Text(int points, int max) {
    using KW::StringUtils::GetNiceNumber;
    return GetNiceNumber(points) + "/" + GetNiceNumber(max);
}

const char* TimeState(PlayerSeasonalProgramData::eState state) {
    using eState = PlayerSeasonalProgramData::eState;
    return state == eState::Active ? "Active" : state == eState::Finished ? "Finished" : "Disabled";
}

}  // namespace Brim::ProgramProgress
