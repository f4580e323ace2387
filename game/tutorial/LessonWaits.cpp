#include "game/tutorial/LessonWaits.h"

#include "game/tutorial/TutorialManager.h"

namespace Brim::LessonWaits {

Engine::Wait Arrived(std::string screenName) {
    return Engine::WaitUntil(
        [name = std::move(screenName)] { return !TutorialManager::IsWaitingForTransitionTo(name); });
}

Engine::Wait Gone(std::string screenName) {
    return Engine::WaitUntil(
        [name = std::move(screenName)] { return !TutorialManager::IsWaitingForTransitionFrom(name); });
}

Engine::Wait Overlay() {
    return Engine::WaitUntil([] { return !TutorialManager::IsTutorialScreenActive(); });
}

}  // namespace Brim::LessonWaits
