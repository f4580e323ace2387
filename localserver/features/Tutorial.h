#pragma once

#include "game/playerdata/progress/PlayerTutorial.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether the player who asks has done the lesson.
bool IsLessonDone(Request& request, PlayerTutorial::eLesson lesson);

}  // namespace Brim::LocalServer
