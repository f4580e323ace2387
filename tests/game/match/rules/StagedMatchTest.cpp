/*
 * Stages plays by hand. The ball is put in a chosen player's hands, he is moved to a yard line and
 * knocked down there, and the play then runs to its end. Runs and interception returns share that
 * path through HandTo and StopHolderAt, while a throw or a kick starts from a real snap. Next then
 * ends the down and tells which state the rules chose.
 */
#include "tests/game/match/rules/StagedMatchTest.h"

#include "game/match/ball/Field.h"
#include "game/match/players/Player.h"

namespace Tests {

using namespace Brim;
using Engine::Axis::Right;

void StagedMatchTest::StartStagedMatch() {
    StartMatch();
    Match().CanAutoProgressState = Match().TacklesEnabled = Match().RunningPlayHandoff = false;
}

void StagedMatchTest::HandTo(const Engine::Handle<Brim::Player>& player, ePlayState state) {
    // Somebody must hold the ball on entry, since the holder is used unchecked; he gives it up
    // before the new man gets it.
    Match().BallHolder()->RemoveBall();
    Match().GiveBallToPlayer(player);
    Match().ChangeState(state);
}

void StagedMatchTest::MoveHolder(float yards, float x) {
    Brim::Player& holder = *Match().BallHolder();
    // Yards are counted along the attack, so 10 yards in a match played towards -z is a negative
    // z, while x is the same side in either direction.
    holder.CurrentPos = Match().PlayDirection * yards * Match().m_field->YardsToMetres() + Right * x;
    holder.GetTransform()->SetPosition(holder.CurrentPos);
}

void StagedMatchTest::StopHolderAt(float yards) {
    MoveHolder(yards);
    Match().BallHolder()->KnockedDown(Right, Brim::Player::eDive::Tackled, nullptr);
    ASSERT_TRUE(FinishPlay());
}

void StagedMatchTest::RunTo(float yards) {
    HandTo(Match().SnapReceiver(), ePlayState::Runner);
    StopHolderAt(yards);
}

void StagedMatchTest::InterceptAndReturnTo(float yards) {
    HandTo(Match().OpponentPlayers().back(), ePlayState::Intercept);
    StopHolderAt(yards);
}

void StagedMatchTest::SnapAndWait() {
    Match().StartSnap();
    ASSERT_TRUE(StepUntil([] { return Match().BallHolder() == Match().SnapReceiver(); }, 10));
}

void StagedMatchTest::ThrowAway() {
    SnapAndWait();
    Match().PassToAngle(Match().BallHolder()->CurrentPos - Match().PlayDirection * 6.0f + Right * 6.0f, 0.5f,
                        Match().m_gravity, false, eSpecialPlayerType::None);
    ASSERT_TRUE(FinishPlay());
}

void StagedMatchTest::Kick(bool isOnTarget) {
    SnapAndWait();
    // The miss differs from the good kick only by 15 metres to the side.
    Match().KickTo(Match().PlayDirection * 70.0f + Right * (isOnTarget ? 0.0f : 15.0f), false);
    ASSERT_TRUE(FinishPlay());
}

ePlayState StagedMatchTest::Next() {
    Match().EndDown();
    return State();
}

}  // namespace Tests
