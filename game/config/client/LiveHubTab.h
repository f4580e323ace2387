#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The tabs of a program's live hub.
ENGINE_ENUM(eLiveHubTab, About, FeatureInfo, SeasonRewards, Tasks, Shop, FtueTasks, FtueRewards, None);

}  // namespace Brim
