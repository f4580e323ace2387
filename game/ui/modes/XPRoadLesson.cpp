/*
 * Decides whether a mode's screen may start the forced reward collection lesson.
 */
#include "game/ui/modes/XPRoadLesson.h"

#include <algorithm>

#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

void CheckXPRoadLesson(const std::string& screenName) {
    const auto road = XPRewardRoadParams::Instance();
    const auto tutorial = TutorialManager::Instance();
    // All four conditions must hold. A level equal to m_maximumTutorialLevel still qualifies, and
    // m_invalidTutorialScreens lists the screens on which the lesson must not start.
    if (PlayerData::GetXPRoadData()->RewardsToCollect > 0 &&
        tutorial->CurrentLesson() == TutorialManager::eLesson::None &&
        PlayerData::Instance()->Level() <= road->m_maximumTutorialLevel &&
        std::ranges::count(road->m_invalidTutorialScreens, screenName) == 0)
        tutorial->StartLesson(TutorialManager::eLesson::ForceXPRoadCollection, false);
}

}  // namespace Brim
