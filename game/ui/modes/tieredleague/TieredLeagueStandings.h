#pragma once

#include "engine/core/Value.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PlayerTieredLeagueData;

/// The table of the player's tier as the league's screens list it: its rows, an empty separator wherever ranks are
/// missing, and a marker above each zone of promotion and demotion. Each entry names its template as "item_type".
struct TieredLeagueStandings {
    /// Builds the entries, and writes the table's own variables ("finish_ts", "tier", "promotion_type" and the zones'
    /// ranks or score, "scroll_index", and "promotion_index" where a promotion marker stands).
    static TieredLeagueStandings Build(const PlayerTieredLeagueData& league, KW::Frontend::UIDataDictionary& dd);

    Engine::List entries;
    int playerIndex = -1;  ///< Of the player's own row among the entries; -1 without one.
};

}  // namespace Brim
