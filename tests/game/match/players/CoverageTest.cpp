/*
 * Checks how defenders read a play: fakes, interception points, deep cover, zones and man marking.
 * Some tests ask a player for a position or target at once, while others let Play run the plan and
 * look at where it led. The match difficulty is shared through the current game mode, and tests
 * that depend on a duel or a fake set it first, to take chance out of the result.
 */
#include "game/match/Ground.h"
#include "game/match/strategy/CoverAssignment.h"
#include "tests/game/match/players/PlayerTest.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

TEST_P(PlayerTest, AFooledDefenderSeesTheOldLineUntilTheFakeWearsOff) {
    MatchDifficulty& difficulty = InGameModeSetup::Current().m_difficulty;
    // With minimum and maximum equal, the length of the fake is fixed at 0.79 s, between the two
    // checks at 0.4 and 0.9.
    difficulty.m_minFakeOutTime = difficulty.m_maxFakeOutTime = 0.79f;
    const PlayerHandle receiver = Attacker(eRole::wr, 0, 0);
    const PlayerHandle fooled = Defender(eRole::cb, 0, 5);
    const PlayerHandle fresh = Defender(eRole::fs, 0, 9);
    receiver->CoverDifficulty = CoverDifficultySettings{.m_fakeOut = 1};
    receiver->StartFakeOut(Dir(0, 10), 30, false);
    // This has to follow StartFakeOut, as it lifts a fake already begun for one defender only.
    receiver->ClearFakeout(fresh);

    Play(0.4f);
    EXPECT_TRUE(IsAt(receiver->GetExpectedPos(fooled), 0, 3.5f));
    // The receiver never moves, so whoever sees through the fake sees him at his start.
    EXPECT_TRUE(IsAt(receiver->GetExpectedPos(fresh), 0, 0));
    Play(0.5f);
    EXPECT_TRUE(IsAt(receiver->GetExpectedPos(fooled), 0, 0));
}

TEST_P(PlayerTest, InterceptsWhereBothWouldArriveTogether) {
    const PlayerHandle pursuer = Defender(eRole::lb, 10, 10);
    // Both run at the same speed here: (0, 10) is 10 from the pursuer and 10 from the runner.
    EXPECT_TRUE(IsAt(pursuer->GetInterceptPoint(At(0, 0), Dir(0, 1)), 0, 10));
    // A runner going straight away can't be caught at equal speed, so his present position is the
    // answer.
    EXPECT_TRUE(IsAt(pursuer->GetInterceptPoint(At(0, 0), Dir(0, -1)), 0, 0));
    // They would meet at x 59.5, 50.5 from each. The result lies on the pursuer's straight line to
    // that point, cut short at x 24.43.
    EXPECT_TRUE(IsAt(pursuer->GetInterceptPoint(At(9, 0), Dir(1, 0)), 24.43f, 7.08f));
}

TEST_P(PlayerTest, ACornerbackPlaysARunTowardsHisOwnSidelineAsItIs) {
    const PlayerHandle runner = Carrier(0, 0);
    runner->Velocity = Dir(8, 0);
    const PlayerHandle near = Defender(eRole::cb, 10, 10);
    const PlayerHandle far = Defender(eRole::cb, -2, 10);
    near->HeadForPlayer(runner);
    far->HeadForPlayer(runner);
    // He is ahead of the run, which is taken as it goes: (10, 0) is 10 from both.
    EXPECT_TRUE(IsAt(near->InterceptPositions().at(0), 10, 0));
    // The run leads away from this one, so he expects it to bend upfield at 45 degrees. On that
    // line (6.5, 6.5) is about 9.2 from the runner and from him.
    EXPECT_TRUE(IsAt(far->InterceptPositions().at(0), 6.5f, 6.5f));
}

TEST_P(PlayerTest, DeepCoverStaysBeyondTheReceiversOnHisHalf) {
    const PlayerHandle safety = Defender(eRole::fs, 10, 10);
    const PlayerHandle otherHalf = Attacker(eRole::wr, -5, 30);
    safety->CoverDownField({otherHalf});
    // The receiver is 20 deeper but on the other side of the middle, so the safety holds his
    // place.
    EXPECT_TRUE(IsAt(safety->PlanTargetPos(), 10, 10));

    const PlayerHandle deep = Attacker(eRole::wr, 15, 20);
    safety->CoverDownField({otherHalf, deep});
    // He takes over the receiver's x and stays one second of that receiver's running beyond him.
    EXPECT_TRUE(IsAt(safety->PlanTargetPos(), 15, 20 + deep->Stats->RunSpeed()));
}

TEST_P(PlayerTest, AZoneIsAnEllipseAndASafetysHasNoFarEnd) {
    const PlayerHandle linebacker = Defender(eRole::lb, 0, 10);
    linebacker->DefensivePlay->m_zoneWidth = 6;
    linebacker->DefensivePlay->m_zoneHeight = 3;
    // Width and height act as half axes: (5/6)² + (1/3)² is about 0.81, which is below 1 and so
    // inside.
    EXPECT_TRUE(linebacker->IsPointInZone(At(5, 11)));
    // The last two arguments are a margin and a scale. Scale 2 puts the edge at 10 + 2 * 3 = 16;
    // margin 2 in the next line pulls the side in to 6 - 2 = 4.
    EXPECT_TRUE(IsAt(linebacker->CapPointToZone(At(0, 30), 0, 2), 0, 16));
    EXPECT_TRUE(IsAt(linebacker->CapPointToZone(At(-9, 10), 2, 1), -4, 10));

    const PlayerHandle safety = Defender(eRole::fs, 0, 10);
    EXPECT_TRUE(safety->IsPointInZone(At(1, 30)));
    // The zone is open only away from the line; ten metres in front of him is outside.
    EXPECT_FALSE(safety->IsPointInZone(At(1, 0)));
}

TEST_P(PlayerTest, AMarkerStaysWithHisManDownTheField) {
    const PlayerHandle receiver = Attacker(eRole::wr, 10, 0, {{10, 0, 30}});
    const PlayerHandle marker = Defender(eRole::cb, 10, 6);
    m_ball->GetTransform()->SetPosition(At(0, -5));
    marker->SetPlayStrategy(ePlayStrategy::ManCoverage, receiver);
    marker->SetCoverTarget(receiver);
    marker->CoverPlayer();
    receiver->FollowRoute(false, 1);
    Play(3);
    EXPECT_LT(Distance(marker->CurrentPos, receiver->CurrentPos), 5);
    // The marker was assigned through several calls but may be listed only once.
    EXPECT_EQ(receiver->CoveredBy.size(), 1u);
    // Going for the player himself ends the marking, and the receiver's list must drop him.
    marker->HeadForPlayer(receiver);
    EXPECT_TRUE(receiver->CoveredBy.empty());
}

TEST_P(PlayerTest, AMarkerBeatenByHisManIsSlowedForAWhileAndOneWhoWinsNotAtAll) {
    MatchDifficulty& difficulty = InGameModeSetup::Current().m_difficulty;
    // A scale of zero turns being slowed into standing still, so a zero velocity shows who lost
    // the duel.
    difficulty.m_coverSpeedScale = {0, 0, 0};
    difficulty.m_maxCoverSpeedTime = 1;
    m_ball->GetTransform()->SetPosition(At(0, -5));
    // The match's difficulty, not chance, decides the duel: all for the defence, then all against it.
    for (auto [difficultyBias, wins] : {std::pair{-1.0f, true}, {1.0f, false}}) {
        difficulty.m_generalDifficullty = {difficultyBias, difficultyBias, difficultyBias};
        const PlayerHandle back = Attacker(eRole::rb, 0, 0, {{0, 0, 10}});
        const PlayerHandle marker = Defender(eRole::lb, 0, 2);
        back->Stats->OverrideStat(eStat::BcSkillMoveAtt, 100);
        marker->Stats->OverrideStat(eStat::ManCoverage, 100);
        marker->SetPlayStrategy(ePlayStrategy::ManCoverage, back);
        marker->CoverPlayer();

        Play(1 / 30.0f);
        EXPECT_EQ(IsZero(marker->Velocity), !wins) << difficultyBias;
        Play(0.4f);
        EXPECT_EQ(IsZero(marker->Velocity), !wins) << difficultyBias;
        Play(0.2f);
        EXPECT_FALSE(IsZero(marker->Velocity)) << difficultyBias << ": half a second is up";
        // Takes this pair out of the steps before the next one lines up on the same spots.
        RemovePlayers();
    }
}

TEST_P(PlayerTest, AZoneDefenderTakesTheReceiverWhomNobodyElseHas) {
    const PlayerHandle shared = Attacker(eRole::wr, 1, 8);
    const PlayerHandle alone = Attacker(eRole::wr, -6, 8);
    const PlayerHandle defender = Defender(eRole::lb, 0, 8);
    const PlayerHandle helper = Defender(eRole::cb, 4, 8);
    const auto assignment = Make<CoverAssignment>();
    assignment->m_receiversForDefender = {{defender, {shared, alone}}, {helper, {shared}}};
    assignment->m_defendersForReceiver = {{shared, {defender, helper}}, {alone, {defender}}};
    defender->SetPlayStrategy(ePlayStrategy::ZoneCoverage, nullptr);
    defender->CoverPlayers(assignment);
    Play(0.1f);
    // The shared receiver is only 1 away and the other 6, but the helper has the shared one too,
    // so being uncovered outweighs being near.
    EXPECT_EQ(assignment->m_focusReceiverForDefender.at(defender), alone);

    // The assignment is changed behind the running plan, which has to notice the empty list and
    // report it instead of picking a receiver.
    assignment->m_receiversForDefender[defender].clear();
    Play(1 / 30.0f);
    EXPECT_EQ(TakeErrors("is on zone coverage and has no one to cover"), 1);
}

}  // namespace Tests
