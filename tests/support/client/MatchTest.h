#pragma once

#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {

/// The booted game, with a quick match that the server has set up. A test may change MatchSetup() before StartMatch.
class MatchTest : public ClientTest {
protected:
    MatchTest();

    /// Loads the match's scenes, and steps until play is about to begin. Throws when that never happens.
    void StartMatch();
    /// Lines both sides up for a down, with a minute on the clock unless the values give a time. In the second and the
    /// fourth quarter the attack goes towards -z.
    void SetDown(Brim::Game::DebugPlayValues values);
    /// As if by the HUD; steps until the match has acted on it.
    void Choose(Brim::Game::eUiChoice choice);
    /// Also sees a state that lasts less than a frame.
    [[nodiscard]] bool StepUntilState(Brim::ePlayState state, double seconds = 30);
    /// Steps until the ball is dead.
    [[nodiscard]] bool FinishPlay();

    static Brim::InGameModeSetup& MatchSetup() { return Brim::InGameModeSetup::Current(); }
    static Brim::Game& Match() { return *Brim::Game::Instance(); }

    std::vector<Brim::ePlayState> m_states;  ///< Every state so far.
};

}  // namespace Tests
