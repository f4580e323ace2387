/*
 * Stages players by role and position, gives them a plan such as a target, a route or a dive, and
 * then plays short spans of time to see where they get to. At(x, z) and Dir(x, z) lie flat on the
 * field, so a route's {5, 0, 8} is the spot At(5, 8). Stats and flags are forced first, the plan
 * is given next, and Play then runs it, calling the function passed with it as it goes. The
 * expected figures follow from the forced stats and the staged distances, so changing one means
 * working out the other again.
 */
#include "tests/game/match/players/PlayerTest.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

TEST_P(PlayerTest, RunsAtAFootballersPaceAndStopsOnHisSpot) {
    const PlayerHandle player = Attacker(eRole::wr, 0, -10);
    player->HeadforPos(At(0, 26.6f));
    // Cleared by hand, so that its return marks his arrival. The run is 36.6 m, which is forty
    // yards: not done after 4.3 s means he averages under about 8.5 m/s, and done by 5.8 s means
    // at least 6.3.
    player->ImmediateThink = false;
    Play(4.3f);
    EXPECT_FALSE(player->ImmediateThink) << "forty yards, faster than anyone has run them";
    Play(1.5f);
    EXPECT_TRUE(player->ImmediateThink);
    EXPECT_TRUE(IsAt(player->CurrentPos, 0, 26.6f, 0.1f));

    // The target is past the sideline. He is held at the half width and keeps the z he was sent
    // to.
    player->HeadforPos(At(40, 26.6f));
    Play(6);
    EXPECT_TRUE(IsAt(player->CurrentPos, Field::Instance()->m_halfWidth, 26.6f, 0.1f));
}

TEST_P(PlayerTest, LosesSpeedByTurningAimingAndTiring) {
    const PlayerHandle player = Carrier(0, -30, 8);
    player->Stats->OverrideStat(eStat::TurnSpeedPreservation, 0.3f);
    // With no acceleration the turn alone sets his speed: he runs at 8 along +z, is sent straight
    // back, and keeps 8 * 0.3 = 2.4 of it.
    player->Stats->OverrideStat(eStat::Acceleration, 0);
    player->HeadforDirection(Dir(0, -1));
    Play(1 / 30.0f);
    EXPECT_NEAR(glm::dot(player->Velocity, Dir(0, -1)), 2.4f, 0.01f);

    player->Stats->OverrideStat(eStat::Stamina, 2);
    // Acceleration is still 0, so his speed has to be given back by hand. The 2.1 s that follow
    // are enough to empty a stamina of 2.
    player->Velocity = Dir(0, 8);
    Play(2.1f, [&] { player->HeadforEndzone(); });
    EXPECT_EQ(player->Stamina, 0);
    EXPECT_NEAR(Length(player->Velocity), player->Stats->ExhaustedSpeed(), 0.01f);
    EXPECT_GT(player->DistanceRanWithBall, 12);

    player->SetIsAiming(true);
    Play(0.1f);
    EXPECT_NEAR(Length(player->Velocity), player->Stats->ExhaustedSpeed() / 2, 0.01f);
}

TEST_P(PlayerTest, RunsHisRouteToItsEndOrToHisBlock) {
    const std::vector<Vector3> route{{5, 0, 8}, {12, 0, 8}};
    const PlayerHandle receiver = Attacker(eRole::wr, 5, 0, route);
    const PlayerHandle blocker = Attacker(eRole::te, 5, 0, route);
    // The index counts the points given, from 0, so he blocks at (5, 8), while the receiver on the
    // same route runs on to (12, 8).
    blocker->OffensivePlay->m_blockIndex = 0;
    int ends = 0;
    receiver->m_onReachEndOfRoute.Add(&m_listener, [&] { ++ends; });
    EXPECT_TRUE(receiver->FollowRoute(false, 1));
    EXPECT_TRUE(blocker->FollowRoute(false, 1));

    Play(4);
    EXPECT_TRUE(IsAt(receiver->CurrentPos, 12, 8, 0.6f));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(receiver->FollowRoute(false, 1));
    EXPECT_TRUE(blocker->IsPlayRouteBlocking);
    EXPECT_TRUE(IsAt(blocker->CurrentPos, 5, 8, 0.3f));

    // Giving up the block does not end his route: he takes up the leg that was left.
    blocker->AbortBlocking();
    Play(3);
    EXPECT_TRUE(IsAt(blocker->CurrentPos, 12, 8, 0.6f));
}

TEST_P(PlayerTest, RoutesAreCutInTheEndZoneAndExtendedToTheEndLine) {
    // The first leg is cut at z 43.07, and the point after it is dropped. What remains is his
    // starting spot and the cut.
    const PlayerRoute cut = Attacker(eRole::wr, 0, 0, {{0, 0, 60}, {9, 0, 60}})->Route;
    ASSERT_EQ(cut.Points().size(), 2u);
    EXPECT_TRUE(IsAt(cut.Points().back(), 0, 43.07f));

    const PlayerRoute out = Attacker(eRole::wr, 3, 0, {{3, 0, 5}, {8, 0, 5}}, eRouteEndBehaviour::Continue)->Route;
    // His starting spot, the two points given, and two more: on along the last leg to the
    // sideline, then up it to the end line.
    ASSERT_EQ(out.Points().size(), 5u);
    EXPECT_TRUE(IsAt(out.Points()[3], 23.515f, 5));
    EXPECT_TRUE(IsAt(out.Points()[4], 23.515f, 44.9f));
    EXPECT_NEAR(out.GetAngleAtNextPos(), 90, 0.01f);
    // From (4, 2) he is taken to be at (3, 2) on the route. Five metres on is 3 up to the corner
    // at (3, 5) and 2 along, which gives (5, 5).
    EXPECT_TRUE(IsAt(out.PredictPos(At(4, 2), 5, true), 5, 5));
    EXPECT_TRUE(IsAt(out.GetClosestPoint(At(6, 7)), 6, 5));
    // What remains starts at the nearest spot on the route and leaves out the two points of the
    // extension.
    EXPECT_EQ(out.GetRemainingRoute(At(4, 2)), (std::vector{At(3, 2), At(3, 5), At(8, 5)}));
}

TEST_P(PlayerTest, ALoopingRouteIsDrawnForOneLap) {
    PlayerRoute loop = Attacker(eRole::qb, 0, 0, {{2, 0, 0}, {2, 0, 2}}, eRouteEndBehaviour::Loop)->Route;
    // The start, the two points given and the start again, which closes the lap.
    EXPECT_EQ(loop.VisualPoints().size(), 4u);
    loop.GoToNextPoint();
    EXPECT_FALSE(loop.StopAtNextPoint());
    // Five metres from (2, 1) is 1 to (2, 2), about 2.83 back to (0, 0), and the rest on the first
    // leg again, which runs along +x.
    EXPECT_EQ(loop.PredictTurn(At(2, 1), 5), Dir(1, 0));
    loop.GoToNextPoint();
    EXPECT_EQ(loop.NextPoint(), At(0, 0));
    EXPECT_TRUE(loop.GetRemainingRoute(At(2, 2)).empty());
}

TEST_P(PlayerTest, AFreezeFromTheLastPlayDoesNotLiftOneInThis) {
    const PlayerHandle player = Attacker(eRole::wr, 0, 0);
    player->StartDisableMotion(true, false);
    player->DisableMotion(0.5f, 0);
    player->ResetPlayer(m_ball, false, false, 1);
    // This ends a freeze that the reset has already cleared, so it must not count against the next
    // one.
    player->EndDisableMotion(true, false);

    player->HeadforEndzone();
    // The half second left from before the reset would run out during this freeze. Still standing
    // at 0.9 s shows that it does not lift it.
    player->DisableMotion(1, 0);
    Play(0.9f);
    EXPECT_TRUE(IsAt(player->CurrentPos, 0, 0));
    Play(1);
    EXPECT_FALSE(IsAt(player->CurrentPos, 0, 0, 1));
}

TEST_P(PlayerTest, TheOpponentIsSlowOffTheMarkByThePlaysBias) {
    for (auto [bias, delay] : {std::pair{-1.0f, 2.0f}, {0.0f, 1.0f}}) {
        const PlayerHandle player = Defender(eRole::lb, 0, 5);
        player->ResetPlayer(m_ball, false, false, bias);
        int thoughts = 0;
        const auto think = [&] { thoughts += player->ShouldThink(); };
        // He thinks once early on and then waits out the delay, which is 1 - bias seconds for
        // these two: 2 s at -1 and 1 s at 0. The windows end 0.1 s either side of it.
        Play(delay - 0.1f, think);
        EXPECT_EQ(thoughts, 1);
        Play(0.2f, think);
        EXPECT_GT(thoughts, 1);
    }
    EXPECT_FALSE(Carrier(0, 0)->ShouldThink());
}

TEST_P(PlayerTest, AScorerCelebratesOnceFiveYardsDeep) {
    const PlayerHandle scorer = Carrier(0, 35.8f, 8);
    int celebrations = 0;
    scorer->m_onTouchdownCelebration.Add(&m_listener, [&] { ++celebrations; });
    // Asked for throughout the run, yet it must start once, when he has gone 4.6 m from 35.8,
    // which is five yards.
    Play(3, [&] { scorer->TouchdownCelebration(true); });
    EXPECT_EQ(celebrations, 1);
    EXPECT_TRUE(IsAt(scorer->CurrentPos, 0, 40.4f, 0.2f));
}

TEST_P(PlayerTest, ADeadBallDropsEveryPlanButDivesAndTheWalkOff) {
    const PlayerHandle runner = Attacker(eRole::wr, 0, 0);
    const PlayerHandle walker = Attacker(eRole::te, 0, 0);
    const PlayerHandle diver = Defender(eRole::lb, 0, 5);
    runner->HeadforPos(At(0, 20));
    walker->WalkOffField();
    diver->DiveTackle(At(0, 0));
    for (const PlayerHandle& player : {runner, walker, diver}) player->GameStateChange(*Game::Instance());

    EXPECT_EQ(runner->Plan, ePlan::None);
    EXPECT_EQ(walker->Plan, ePlan::HeadForPos);
    EXPECT_TRUE(IsAt(walker->PlanTargetPos(), 0, -55.75f, 1.5f));
    EXPECT_TRUE(diver->IsDiving());
    EXPECT_LE(diver->RecoveryTime, 0.75f);
}

TEST_P(PlayerTest, ReactsSlowerOrFasterByTheMatchsDifficultyAndNeverThinksWithTheBall) {
    const PlayerHandle ours = Attacker(eRole::wr, 0, 0);
    const PlayerHandle theirs = Defender(eRole::cb, 0, 5);
    Game::Instance()->m_reactionDifficulty = 0.5f;
    const float reaction = ours->Stats->ReactionTime();
    // The draws are random, so their ranges are checked. At 0.5 the match splits the reaction
    // time: our side draws from the upper half, the opponent from the lower.
    for (int draw = 0; draw < 50; ++draw) {
        const float slow = ours->GetReactionTime();
        const float quick = theirs->GetReactionTime();
        EXPECT_TRUE(slow >= 0.5f * reaction && slow <= reaction) << slow;
        EXPECT_TRUE(quick >= 0 && quick <= 0.5f * reaction) << quick;
    }

    const PlayerHandle carrier = Carrier(0, -5);
    carrier->ImmediateThink = true;
    EXPECT_FALSE(carrier->ShouldThink());
    // The carrier is turned away before the flag is used up, so it still stands for when he no
    // longer has the ball.
    EXPECT_TRUE(carrier->ImmediateThink);
    // Asking counts his timer down; once it runs out he thinks, and waits two reactions to think again.
    ours->ImmediateThink = false;
    ours->ThinkTime = 0.2f;
    Play(0.15f, [&] { EXPECT_FALSE(ours->ShouldThink()); });
    float nextWait = -1;
    Play(0.1f, [&] {
        if (nextWait < 0 && ours->ShouldThink()) nextWait = ours->ThinkTime;
    });
    // Two draws added together, each between half a reaction and a whole one.
    EXPECT_GE(nextWait, reaction);
    EXPECT_LE(nextWait, 2 * reaction);
}

TEST_P(PlayerTest, TheBackTakesTheHandOffPastHisTossPointOrAsTheTwoPartOrAtOnce) {
    const PlayerHandle passer = Attacker(eRole::qb, 0, -3);
    const PlayerHandle back =
        Attacker(eRole::rb, 2, -6, {{2, 0, -4}, {4, 0, -2}, {4, 0, 4}, {4, 0, 12}}, eRouteEndBehaviour::Continue);
    back->OffensivePlay->m_tossIndex = 1;
    ASSERT_TRUE(back->FollowRoute(false, 1));
    // The toss index counts the points given, while the route counts his starting spot too. Toss
    // point 1 is therefore route point 2, and he is past it once he heads for point 3.
    while (back->Route.NextPointIndex() < 3) {
        EXPECT_FALSE(back->ShouldReceiveHandoff(passer)) << back->Route.NextPointIndex();
        Play(FrameTime);
    }
    EXPECT_TRUE(back->ShouldReceiveHandoff(passer));

    back->OffensivePlay->m_tossIndex = -1;
    Config().m_immediateRunningHandoff = false;
    passer->Velocity = Vector3(0);
    // With no toss point it goes by their motion. The back is near (4, -2), beyond the passer at
    // (0, -3), so running along +z parts them and along -z brings them together.
    back->Velocity = Dir(0, 5);
    EXPECT_TRUE(back->ShouldReceiveHandoff(passer));
    back->Velocity = Dir(0, -5);
    EXPECT_FALSE(back->ShouldReceiveHandoff(passer));
    Config().m_immediateRunningHandoff = true;
    EXPECT_TRUE(back->ShouldReceiveHandoff(passer));
}

TEST_P(PlayerTest, APlanThatFailsIsLoggedAndTheOthersPlayOn) {
    Defender(eRole::de, 0, 1)->InterceptQB(nullptr);
    const PlayerHandle other = Attacker(eRole::wr, 0, 0);
    other->HeadforEndzone();
    Play(0.1f);
    // Three in 0.1 s is one for every thirtieth of a second: the plan is tried again and fails
    // again, and nobody else's is held up.
    EXPECT_EQ(TakeErrors("Object "), 3);
    EXPECT_GT(Length(other->Velocity), 0);
}

}  // namespace Tests
