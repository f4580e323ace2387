#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class StateMachine;
}
namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class Achievement;
class SimpleTargetAchievement;

/// Lists the player's achievements, those ready to collect first; only the tutorial's while they run. It follows
/// every change of the achievements while it is shown.
class AchievementDialog final : public Engine::Component,
                                public KW::Frontend::IScreenActivatedHandler,
                                public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eTabs, Achievements, Daily_Tasks, Weekly_Tasks);

    static void Describe(Engine::Type<AchievementDialog>& type);
    /// The dialog's component, when it is loaded.
    static Engine::Handle<AchievementDialog> Find();

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    void SetTab(eTabs tab);
    void Refresh();
    /// The celebration of the last tutorial achievement.
    void PlayAnimation();
    void OnAchievementsUpdated() { Refresh(); }
    bool HadTutorialAchievementsActive() const { return m_tutorialAchievementsActive; }

    /// Active before inactive, complete before incomplete, then the higher levels; otherwise in the player's order.
    std::vector<Engine::Ref<SimpleTargetAchievement>> GetAchievements();
    static bool TutorialAchievementAvailable(const Achievement& achievement);

private:
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eTabs m_tab = eTabs::Achievements;
    Engine::Handle<Engine::StateMachine> m_tutorialCompletedAnimation;
    bool m_tutorialAchievementsActive = false;
};

}  // namespace Brim
