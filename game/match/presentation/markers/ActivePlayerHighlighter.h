#pragma once

#include <limits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/players/PlayerTypes.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class OutlineEffect;
}

namespace Brim {

class Game;

/// Picks out who may get the ball, and while a pass is aimed, who would reach it. It sets each player's variable
/// "is_active" to false, true, "Catcher", "Warning" or "Defender". It goes on the match's object.
class ActivePlayerHighlighter : public Engine::Component {
public:
    static void Describe(Engine::Type<ActivePlayerHighlighter>& type);

    bool CanCatch = true;
    float MaxCatchTime = std::numeric_limits<float>::max();  ///< Seconds that a receiver is given to reach the aim.

private:
    struct Forecast;
    /// A player whose mark may change in any frame, with where his dictionary keeps it.
    struct Marked {
        explicit Marked(const PlayerHandle& player);
        void Mark(const Engine::Value& mark) const;

        PlayerHandle player;
        Engine::Handle<KW::Frontend::UIDataDictionary> dictionary;
        KW::Frontend::UIDataDictionary::Slot slot;
    };

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPlayStateChanged(ePlayState lastState, ePlayState state);
    void Pulse(bool isColouring);
    Forecast ForecastThrow() const;
    bool WouldCatch(const Player& receiver, const Forecast& forecast) const;
    /// The metres that he has to spare in getting to the ball.
    float Margin(const Player& defender, const Forecast& forecast) const;

    Engine::Handle<Engine::OutlineEffect> m_outline;
    Engine::Color m_outlineColor{1, 0, 0, 1};
    Engine::Color m_outlineColorDuringAim{1, 0, 0, 1};
    float m_animSpeed = 1.5f;  ///< Pulses a second.
    Engine::Curve m_animCurve{{{0, 0.25f, 2, 2}, {0.5f, 1, 0, 0}, {1, 0.25f, -2, -2}}};
    int m_highlightWidth = 3;

    Engine::Handle<Game> m_game;
    bool m_enableHighlight = false;
    float m_pulseTimer = 0;
    std::vector<Marked> m_players;
    std::vector<Marked> m_defenders;
};

}  // namespace Brim
