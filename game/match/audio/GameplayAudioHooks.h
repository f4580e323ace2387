/*
 * Declares a component that is driven by the events it subscribes to in Start, with routines for
 * whatever must wait, and with the current and the previous mix as the state they share.
 */
#pragma once

#include <string>

#include "framework/core/SingletonComponent.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;
class InGameSlowMo;

/// Answers what happens in the match, and on its screens, with sounds, music and changes of the mix.
class GameplayAudioHooks final : public KW::SingletonComponent<GameplayAudioHooks> {
public:
    static void Describe(Engine::Type<GameplayAudioHooks>& type);

private:
    void Start() override;
    void OnDestroy() override;
    void ListenToScreens();

    void OnPlayStateChanged(ePlayState lastState, ePlayState newState);
    void FadeOut(const std::string& soundId, float time);
    Engine::Routine PlayPassiveGameplayAfterTouchdown();
    void ActivateSlowMotion();
    Engine::Routine WaitForThrow();
    void OnDiveSlowMo();
    Engine::Routine WaitForEndOfDive();

    void TransitionToSnapshot(std::string name, float time);
    void TransitionToPreviousSnapshot(float time);

    // Seconds; a starting value, as the field is registered in Describe.
    float m_touchdownFadeoutTime = 0.8f;

    Engine::Handle<Game> m_game;
    Engine::Handle<InGameSlowMo> m_slowMo;
    std::string m_currentSnapshot;
    // Empty until the first transition.
    std::string m_lastSnapshot;
    // Lets the next dive, or the end of this one, stop the fade.
    Engine::RoutineHandle m_fadeCrowd;
};

}  // namespace Brim
