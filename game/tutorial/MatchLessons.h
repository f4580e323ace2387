#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace Brim {

class InGameSlowMo;

/// What the lessons inside a match share.
namespace MatchLessons {

/// Freezes the match while the message is up.
Engine::Routine PauseForPrompt(Engine::Handle<InGameSlowMo> slowMo, std::string message);
/// Explains aim and power at a kick at goal, with a kick that cannot miss; the match is frozen until the power is set.
Engine::Routine KickExplanation();
/// Holds the end of the down on a message about the quarterback's run.
Engine::Routine QbRunSackExplanation();

}  // namespace MatchLessons
}  // namespace Brim
