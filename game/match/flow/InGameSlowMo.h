#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;
class Player;

/// Owns the time scale during a match: stops it for pauses, and slows it for dramatic moments. It is on the match
/// controller's object.
class InGameSlowMo : public Engine::Component {
public:
    static constexpr float BASE_FIXED_TIME_DELTA = 0.03333332f;

    static void Describe(Engine::Type<InGameSlowMo>& type);
    /// The real seconds of slow motion that cover `realTime` seconds of play before easing out.
    static float CalcSlowMoTime(float realTime) { return realTime * 4 + 1; }

    void ApplySlowMotion();

    bool TutorialPause = false;
    bool MenuPause = false;
    bool DebugPause = false;
    float ForceSlowMoSpeed = -1;  ///< Negative for none.
    Engine::Event<> m_slowmoDive;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPlayStateChanged(ePlayState lastState, ePlayState newState);
    void OnStartCatch(const Engine::Handle<Player>& catcher, bool isFumble);
    void OnStartAim();
    void OnRunnerDive();
    void ArmAimSlowMo();
    void WatchRunner(Engine::Handle<Player> runner);

    float m_slowMotionTime = 0;  ///< Real seconds left.
    bool m_slowMoOnAim = false;
    bool m_throwingSlowMoEnabled = true;
    float m_qbSlowmoDuration = 0;
    Engine::Handle<Game> m_game;
    Engine::Handle<Player> m_runner;
};

}  // namespace Brim
