#pragma once

#include <string_view>

#include "engine/core/Handle.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PlayerCarouselWidget;

/// The two panels of a match-up: who plays, under which club, and how the powers compare. Both read the match that a
/// mode has set up.
namespace MatchUpPanels {

/// How long a match-up waits for its textures before it shows itself anyway. Seconds.
constexpr float kLongestTextureWait = 5;

/// Whether a side's name is only its club's name said again: then the club goes unsaid.
bool IsNamedAfterClub(std::string_view name, std::string_view clubKey);

/// Fills one side's panel; its carousel, when given, with the side's strongest players first.
void ShowTeam(KW::Frontend::UIDataDictionary& dd, const Engine::Handle<PlayerCarouselWidget>& carousel, bool isPlayer);

}  // namespace MatchUpPanels
}  // namespace Brim
