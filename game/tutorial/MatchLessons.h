#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace Brim {

class Game;
class InGameSlowMo;

/// What the lessons inside a match share.
namespace MatchLessons {

/// Freezes the match while the message is up.
Engine::Routine PauseForPrompt(Engine::Handle<InGameSlowMo> slowMo, std::string message);
/// Explains aim and power at a kick at goal, with a kick that cannot miss; the match is frozen until the power is set.
Engine::Routine KickExplanation();
/// Holds the end of the down on a message about the quarterback's run.
Engine::Routine QbRunSackExplanation();
/// Whether the down has just ended with the quarterback brought down while the player ran with him.
bool IsQbRunSackDue(const Game& game);
/// Whether the match is over before the lesson that plays it: given up from the pause menu, or its result sent.
bool HasMatchEnded(const Game& game);
/// Until the player goes on from the results of the lesson's match, which leaves him in the match for the lesson to
/// take up again rather than taking him to the front end.
Engine::Routine SeeResultsThrough();
/// Until the results have come in; on the way it explains the first kick at goal and the first quarterback run that
/// ends in a tackle, unless the opponent is live and cannot be held.
Engine::Routine WaitForMatchEnd();

}  // namespace MatchLessons
}  // namespace Brim
