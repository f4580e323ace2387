#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/match/players/PlayerTypes.h"

namespace Brim {

class Game;

/// Switches its object off unless the match has this prototype option.
class RequireGameplayMod : public Engine::Component {
public:
    static void Describe(Engine::Type<RequireGameplayMod>& type);

private:
    void Start() override;

    std::string m_prototypeModName;
};

/// Tells a ball carrier who has left every defender behind which of them is nearest. It goes on the match's object.
class SetBreakAwayClosestDefender : public Engine::Component {
private:
    void Awake() override;
    void OnPostUpdate();
    PlayerHandle FindChaser(const Player& carrier) const;

    Engine::Handle<Game> m_game;
};

/// Hands the match's stadium dressing to the variables of its object.
class StadiumCustomisation : public Engine::Component {
private:
    void Start() override;
    Engine::Routine Dress();
};

}  // namespace Brim
