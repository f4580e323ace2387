#pragma once

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Presents what a request has granted. A feature calls InitScreen, sends "ON_REWARDS", submits its request, and gives
/// the reply's bundle to ShowRewards; the screen waits for that, and leaves with "ON_DONE".
class RewardsScreen final : public KW::Frontend::SingletonFEScreen<RewardsScreen>,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenDisabledHandler {
public:
    static void InitScreen();
    static void ShowRewards(const RewardsDefinition& rewards);

    /// Until the screen is disabled. Otherwise the skip button shows when there are many rewards.
    void SetSkipVisible(bool visible);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

private:
    enum class eSkipState { Default, ForceOn, ForceOff };

    Engine::Routine ShowWhenReady();

    eSkipState m_skipState = eSkipState::Default;
};

}  // namespace Brim
