#pragma once

#include "engine/core/Value.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {

inline constexpr const char* kLastPlayedKey = "quick_nav::last_played_mode";

/// Remembers where the player last played, for the quick navigation's Continue button. `place` says where in the mode.
void RecordLastPlayedMode(QuickNav::eContinueState mode, const Engine::Dictionary& place = {});

}  // namespace Brim
