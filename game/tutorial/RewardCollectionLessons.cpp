// The lesson that the mode screens start while levels of the XP road wait to be collected.

#include "engine/core/Type.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using eLesson = PlayerTutorial::eLesson;

class RewardCollectionLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::ForceXPRoadCollection, [] { return ForceXPRoadCollection(); });
    }

private:
    /// Shows nothing, and ends at once. Its starters do not ask whether it is done, so it runs each time they start it.
    static Routine ForceXPRoadCollection() {
        TutorialManager::Instance()->EndGuide(false);
        co_await NextFrame();
    }
};
ENGINE_REGISTER(RewardCollectionLessons);

}  // namespace
}  // namespace Brim
