#pragma once

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;

/// The defence's memory of what has hurt it: after each play the receiver, the play and the type of play that worked
/// grow hotter, and the others cool. It sits on the object of the Game.
class HeatManager : public Engine::Component {
public:
    void PlayStateChanged(ePlayState from, ePlayState to);
    void PostPlayUpdateHeat(bool wasPassSuccessful);

private:
    void Awake() override;

    Engine::Handle<Game> m_game;
};

}  // namespace Brim
