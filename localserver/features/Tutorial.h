#pragma once

#include <vector>

#include "game/playerdata/progress/PlayerTutorial.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether the player who asks has done the lesson.
bool IsLessonDone(Request& request, PlayerTutorial::eLesson lesson);

/// The number of lesson ids, "None" (0) included.
int LessonCount();
/// Marks those lessons done or to do, and tells the client. Rejects an id that is no lesson.
void MarkLessons(Request& request, const std::vector<int>& lessons, bool done);
/// Makes the player one of the earlier season's: its lessons done up to the first quick match, the later ones and the
/// new season's welcome, with its starting roster, to come.
void SimulateSeason2Progress(Request& request);

}  // namespace Brim::LocalServer
