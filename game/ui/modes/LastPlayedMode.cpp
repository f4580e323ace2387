/*
 * Stores the mode and place as one JSON string in the player's own preferences.
 */
#include "game/ui/modes/LastPlayedMode.h"

#include "engine/core/Json.h"
#include "framework/core/PerPlayerPrefs.h"

namespace Brim {

using namespace Engine;

void RecordLastPlayedMode(QuickNav::eContinueState mode, const Dictionary& place) {
    const Dictionary record{{"last_played_mode", EnumName(mode)}};
    // Copied last, so a "last_played_mode" key in place would win.
    for (const auto& [key, value] : place) record.Set(key, value);
    KW::PerPlayerPrefs::SetString(kLastPlayedKey, Json::Write(record));
}

}  // namespace Brim
