#pragma once

#include "tests/support/client/MatchTest.h"

namespace Tests {

/// A match in which the test decides where each play ends, and when the next begins.
class StagedMatchTest : public MatchTest {
protected:
    void StartStagedMatch();

    /// Puts the ball in this player's hands, and makes the play live.
    void HandTo(const Engine::Handle<Brim::Player>& player, Brim::ePlayState state);
    /// Moves the ball holder to a yard line, and `x` metres from the middle of the field.
    void MoveHolder(float yards, float x = 0);
    /// Brings the ball holder down on that yard line, and waits for the whistle.
    void StopHolderAt(float yards);
    /// The quarterback runs, and is stopped there or scores.
    void RunTo(float yards);
    void InterceptAndReturnTo(float yards);
    void ThrowAway();
    /// From GoalPrep.
    void Kick(bool isOnTarget);
    /// Ends the down, and returns the state that follows.
    Brim::ePlayState Next();

    static Brim::ePlayState State() { return Match().PlayState(); }
    static std::pair<int, int> Score() { return {Match().PlayerScore(), Match().OpponentScore()}; }

private:
    void SnapAndWait();
};

}  // namespace Tests
