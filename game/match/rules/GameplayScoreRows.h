#pragma once

#include <string_view>

#include "engine/core/Value.h"
#include "game/config/events/EventParams.h"

namespace Brim {

/// How an event type scores, one row an item: "title", "suffix", "has_score" and, where the item names a variable
/// of the rules script that has a starting value, "score". None without a type.
Engine::List GameplayScoreRows(const EventParams::EventTypeDefinition* type, std::string_view scriptId);

}  // namespace Brim
