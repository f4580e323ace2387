#pragma once

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/harness/Thumb.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;
class Player;

/// Plays a match about as well as a practised person. It reads the match freely, but acts only by touching the screen.
class MatchBot : public Engine::Component {
public:
    /// It draws from a stream of its own, so that it moves none of the game's.
    explicit MatchBot(std::uint64_t seed) : m_random(seed) {}

    /// Puts a bot on the match controller's object, so that it ends with the match.
    static void Join(Game& game, std::uint64_t seed);

private:
    void Start() override;
    Engine::Routine Play();
    Engine::Routine PlayState();
    bool IsStillIn(ePlayState state) const;
    Engine::Routine TapButton(std::string name);
    std::string ChooseTry() const;
    std::string ChooseFourthDown() const;

    Engine::Routine CallPlay();
    Engine::Routine DropBack();
    Engine::Routine Throw(Engine::Handle<Player> receiver);
    bool CanThrow() const;
    Engine::Routine Run();
    Engine::Routine UseSkills();
    Engine::Routine KickAtGoal();

    Engine::Handle<Game> m_game;
    Engine::Random m_random;
    Thumb m_left{0};
    Thumb m_right{1};
};

}  // namespace Brim
