#pragma once

#include <vector>

#include "engine/core/Callback.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Engine {
class StateMachine;
}

namespace Brim {

class BrimPlayerItem;

/// Says before the kick-off what the match is about, and shows any cards that can be won.
class PreMatchPlayerRewardsDialog final : public KW::Frontend::SingletonFEScreen<PreMatchPlayerRewardsDialog>,
                                          public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<PreMatchPlayerRewardsDialog>& type);

    void OnScreenActivated() override;

    bool IsTutorial = false;
    std::vector<Engine::Ref<BrimPlayerItem>> Items;
    Engine::Callback<> OnStart;  ///< Runs in place of starting the match.

private:
    /// The reveal waits for the first frame in which the dialog is seen.
    void Update() override;
    void StartGame();

    Engine::Handle<Engine::StateMachine> m_animationFsm;  ///< Plays the reveal on "ON_RUN".
    bool m_animate = false;                               ///< A reveal is pending.
};

}  // namespace Brim
