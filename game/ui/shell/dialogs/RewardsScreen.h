#pragma once

#include <optional>

#include "engine/core/Callback.h"
#include "engine/core/Global.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Presents what a request has granted. A feature calls InitScreen, sends "ON_REWARDS", submits its request, and gives
/// the reply's bundle to ShowRewards; the screen waits for that, and leaves with "ON_DONE".
class RewardsScreen final : public KW::Frontend::SingletonFEScreen<RewardsScreen>,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenDisabledHandler {
public:
    static void InitScreen();
    static void ShowRewards(const RewardsDefinition& rewards);
    /// For development: a sample of every kind of reward, an avatar, a pack, cash twice and a card twice.
    static void InitTest();
    /// Where to send "ON_REWARDS" for a stack: that stack while it is there, or else the overlay's, over whatever the
    /// player has gone on to. A purchase's answer may come once the player has left the screen that made it.
    static std::string StackFor(const std::string& stack);

    /// Until the screen is disabled. Otherwise the skip button shows when there are many rewards.
    void SetSkipVisible(bool visible);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    ENGINE_ENUM(eSkipState, Default, ForceOn, ForceOff);

private:
    void Awake() override;
    Engine::Routine ShowWhenReady();

    /// The bundle that the screen is waiting for or showing, kept until the next InitScreen.
    static inline Engine::Global<std::optional<RewardsDefinition>> g_rewards;

    eSkipState m_skipState = eSkipState::Default;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// Lists rewards that wait to be claimed, and claims them.
class UnclaimedRewardsScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<UnclaimedRewardsScreen>& type);
    static void InitScreen();
    /// `onCollected` runs when the player claims them.
    static void ShowRewards(const RewardsDefinition& rewards, Engine::Callback<> onCollected);

    void OnScreenActivated() override;
    void Collect();

private:
    Engine::Routine ShowWhenReady();

    static inline Engine::Global<std::optional<RewardsDefinition>> g_rewards;
    static inline Engine::Global<Engine::Callback<>> g_onCollected;
};

}  // namespace Brim
