#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class EventSystem;
}
namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

struct StadiumMatchPostGameData;

/// Plays a stadium match's rewards over the carousel: the cash won, the trophy bar moving, the crate won and the
/// unlock of a stadium that the match opened. Input is blocked while it plays, and its waits run in real time.
class StadiumPostMatchUI final : public Engine::Component,
                                 public KW::Frontend::IScreenActivatedHandler,
                                 public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<StadiumPostMatchUI>& type);

    /// Plays a pending record once: its pending flag clears as the sequence starts.
    void ShowPostMatchRewards(StadiumMatchPostGameData* postMatchData);
    /// Shows the record that the manager holds, if it is pending.
    void OnScreenActivated() override;
    /// Stops the sequence, and gives back everything it held: input, the time scale and the carousel.
    void OnScreenDisabled() override;

private:
    Engine::Routine RewardSequence();
    void TriggerTrophyUpdate(const std::string& stadiumId, int trophyChange);
    Engine::Routine ShowNewlyUnlockedStadium(std::string newStadiumId);
    void HideRewards();
    void BlockInput();
    void Release();

    Engine::Handle<Engine::SceneObject> m_coinsContainer;
    Engine::Handle<Engine::SceneObject> m_crateContainer;
    float m_coinShowDelay = 0.5f;  ///< Real seconds, like every delay here.
    float m_trophyUpdateDelay = 1;
    float m_postTrophyDelay = 0.5f;
    float m_crateShowDelay = 0.5f;
    float m_preUnlockDelay = 1;
    float m_scrollToNewStadiumDuration = 1;
    float m_unlockAnimationDelay = 0.5f;

    Engine::RoutineHandle m_currentRewardSequence;
    Engine::Handle<Engine::EventSystem> m_eventSystem;
    bool m_wasEventSystemEnabled = true;
    bool m_isBlockingInput = false;
    bool m_forcedTimeScale = false;
    float m_previousTimeScale = 1;
    std::string m_focusedStadium;  ///< The carousel's focus is held while this is set.
};

/// The crate in the post-match sequence: its kind and tier, read from its id.
class PostMatchStadiumCrate final : public Engine::Component {
public:
    static void Describe(Engine::Type<PostMatchStadiumCrate>& type);

    void SetCrateId(const std::string& crateId);
    /// "silver", "gold", "platinum" or empty.
    static std::string CrateType(const std::string& crateId);
    /// The digits after the first "tier_", or empty.
    static std::string CrateTier(const std::string& crateId);

private:
    void Awake() override;
    void Start() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_crateId;
};

}  // namespace Brim
