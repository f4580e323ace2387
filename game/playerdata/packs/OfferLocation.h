#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The moments at which an offer may pop up.
ENGINE_ENUM(eOfferLocation, ALL, BOOT_PRE_CALENDAR, BOOT_POST_CALENDAR, POST_QUICK_MATCH, POST_EVENT_MATCH,
            POST_EVENT_ENTRY, POST_LEAGUE_MATCH, POST_SAGA_MAP_MATCH, POST_UPGRADE, POST_XP_ROAD_REWARD,
            POST_PACK_REVEAL, POST_STADIUMS_MATCH);

}  // namespace Brim
