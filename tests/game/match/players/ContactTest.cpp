/*
 * Checks what happens when players meet: stat rolls, blocks, pass rushes, tackles, dives, sprints,
 * swats and late catches. Each test places its players with the PlayerTest helpers and gives them
 * a plan, and those that need time let Play run the steps. Dives have to be tested for success by
 * the test itself, since Play does not do so. Distances are in the offence's view, so the same
 * numbers hold for both directions of play.
 */
#include "tests/game/match/players/PlayerTest.h"

#include "game/match/strategy/PlayerOverlapResolver.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

// The lead is measured in units of the comparison range, capped at 1, squared with its sign kept,
// and scaled by the last argument. Half a range gives 0.5 * 0.5 * 0.5 = 0.125, and three ranges
// count as one, giving 0.5.
TEST_P(PlayerTest, ALeadCountsByItsSquareInARoll) {
    const PlayerHandle ours = Attacker(eRole::c, 0, 0);
    const PlayerHandle theirs = Defender(eRole::dt, 0, 1);
    for (auto [lead, result] : {std::pair{0.0f, 0.0f}, {0.5f, 0.125f}, {-0.5f, -0.125f}, {3.0f, 0.5f}}) {
        ours->Stats->OverrideStat(eStat::Grapple, 200 + lead * Config().m_statComparisonRange);
        theirs->Stats->OverrideStat(eStat::Grapple, 200);
        EXPECT_FLOAT_EQ(ours->DoStatComparisonRoll(theirs, eStat::Grapple, 0.5f), result) << lead;
    }
}

TEST_P(PlayerTest, ARusherBeatsOnlyHisFirstBlockerAndThenWearsTheSecondDown) {
    const PlayerHandle first = Attacker(eRole::og, 0, 0);
    const PlayerHandle second = Attacker(eRole::c, 0, 0);
    const PlayerHandle rusher = Defender(eRole::dt, 0, 1);
    rusher->Stats->OverrideStat(eStat::PowerRushAtt, 1000);
    rusher->Stats->OverrideStat(eStat::SkillRushAtt, 1000);
    // A rush is never certain, so he is given plays until one comes off.
    for (int play = 0; play < 50 && !first->IsKnockedDown(); ++play) {
        // Init starts a new play for the rusher, so that the next grab is again the first he
        // meets.
        rusher->Init(Ref(rusher->DefensivePlay), Ref(rusher->Stats), Scrimmage, Dir(0, 1));
        first->StartGrab(rusher, true);
    }
    EXPECT_EQ(first->KnockedDownSource, rusher);
    // A beaten blocker lets go on both sides; a grab left on either one would stop the second
    // blocker from taking hold.
    EXPECT_FALSE(first->Grab || rusher->Grab);

    second->StartGrab(rusher, true);
    ASSERT_EQ(rusher->Grab, second);
    // The rusher needs somewhere to go, here a passer 15 behind the line, or he would have no
    // reason to push against the second blocker.
    rusher->InterceptQB(Carrier(0, -15));
    Play(5, [&] {
        second->UpdateGrab();
        rusher->UpdateGrab();
    });
    // Only the blocker tires. He is driven more than half a metre from his spot, yet the pair
    // stays locked one metre apart, so the rusher gains ground without breaking free.
    EXPECT_TRUE(second->IsGrabExhausted());
    EXPECT_FALSE(rusher->IsGrabExhausted());
    EXPECT_FALSE(IsAt(second->CurrentPos, 0, 0, 0.5f));
    EXPECT_NEAR(Distance(second->CurrentPos, rusher->CurrentPos), 1, 0.01f);
}

TEST_P(PlayerTest, APushingBlockerDrivesHisManOffThePathWithOrWithoutAProtectee) {
    Config().m_passRushEnabled = false;
    // The second pass hands HeadAwayFrom an empty handle: the push must work from the path point
    // alone.
    for (const PlayerHandle& runner : {Attacker(eRole::rb, 0, -6, {{0, 0, 10}}), PlayerHandle()}) {
        const PlayerHandle blocker = Attacker(eRole::og, 0.5f, 1);
        const PlayerHandle defender = Defender(eRole::dt, 1.5f, 1);
        blocker->Block(defender, At(0, 1), false, eGrabPlan::Push);
        blocker->StartGrab(defender, true);
        blocker->HeadAwayFrom(At(0, 1), runner);
        Play(2);
        // The dot product measures sideways distance in the offence's view, whichever way it
        // plays. The defender starts at 1.5 on the right of the path point at 0, so passing 2.5
        // means he was driven at least a metre further out.
        EXPECT_GT(glm::dot(defender->CurrentPos, Dir(1, 0)), 2.5f);
    }
}

// At speed 7.2 the dive ends 3.6 away. The direction is given with length 2 and must not stretch
// that distance.
TEST_P(PlayerTest, ADiveCoversHalfItsSpeedAndThenHeGetsUp) {
    const PlayerHandle player = Defender(eRole::lb, 0, 5);
    const PlayerHandle farAway = Carrier(20, 0);
    player->Dive(Dir(2, 0), 7.2f, eDive::Tackle, eSpecialPlayerType::None);
    // The carrier is 20 away, so every test during the dive fails, and the diver goes through to
    // standing up instead of stopping at a tackle.
    Play(1.1f, [&] { EXPECT_FALSE(player->TestForDiveSuccess(farAway, 1.3f)); });
    EXPECT_TRUE(player->DiveTested());
    EXPECT_EQ(player->Plan, ePlan::StandUp);
    EXPECT_TRUE(IsAt(player->CurrentPos, 3.6f, 5, 0.15f));
    EXPECT_FALSE(player->ShouldThink());
    // He may not plan again until his own recovery time has passed as well.
    Play(player->Stats->RecoveryTime());
    EXPECT_TRUE(player->ShouldThink());
}

TEST_P(PlayerTest, ADefenderWithTheAngleBringsDownARunner) {
    for (auto [x, z] : {std::pair{0.0f, 12.0f}, {4.0f, 10.0f}, {-8.0f, 10.0f}, {10.0f, 14.0f}, {-3.0f, 6.0f}}) {
        RemovePlayers();
        const PlayerHandle runner = Carrier(0, 0, 8);
        const PlayerHandle defender = Defender(eRole::lb, x, z);
        bool tackled = false;
        Play(4, [&] {
            runner->HeadforEndzone();
            // The chase is planned again only when he is ready to think, while a dive is tested in
            // every step, as contact may last for a moment only. The |= keeps an early success
            // from being overwritten by a later miss.
            if (defender->ShouldThink()) defender->HeadForPlayer(runner);
            if (defender->IsDiving()) tackled |= defender->TestForDiveSuccess(runner, 1.3f);
        });
        EXPECT_TRUE(tackled) << x << ", " << z;
    }
}

TEST_P(PlayerTest, AChaserWhoRunsHimDownFromBehindDivesRatherThanRunningAtHisBack) {
    // They touch at the contact distance of the tackles, as in the match, and push each other apart there.
    const Handle<PlayerOverlapResolver> resolver = SceneObject::FindFirst<PlayerOverlapResolver>();
    resolver->m_overlapDist = Config().m_tackleSettings.m_overlapDist;
    for (auto [behind, stamina] : {std::pair{1.4f, 1.0f}, {3.0f, 1.0f}, {6.0f, 0.3f}}) {
        RemovePlayers();
        const PlayerHandle runner = Carrier(0, 0, 7);
        runner->Stamina = stamina;
        const PlayerHandle chaser = Defender(eRole::ss, 0, -behind);
        chaser->Velocity = Dir(0, 7);
        const std::vector<PlayerHandle> both{runner, chaser};
        bool tackled = false;
        // This is the loop of Play written out, because Play moves players by MoveDelta alone.
        // Here the resolver has to run after the planning and before the move, so that its push is
        // part of the same step. Five seconds without a tackle count as a failure.
        for (int step = 0; step < 5 / FrameTime && !tackled; ++step) {
            Step();
            for (const PlayerHandle& player : both) player->PreUpdate();
            runner->HeadforDirection(Dir(0, 1));
            // A chase already under way is left alone, and a dive must not be replaced by a new
            // run.
            if (chaser->Plan != ePlan::InterceptPlayer && !chaser->IsDiving()) chaser->HeadForPlayer(runner);
            chaser->ContinuePlan();
            if (chaser->IsDiving()) tackled = chaser->TestForDiveSuccess(runner, 1.3f);
            resolver->Tick(ePlayState::Runner, both);
            for (const PlayerHandle& player : both) {
                player->CurrentPos += player->MoveDelta + player->PushAmount;
                player->GetTransform()->SetPosition(player->CurrentPos);
            }
        }
        EXPECT_TRUE(tackled) << behind;
    }
}

TEST_P(PlayerTest, NobodyDivesAtAFreshCatchOrOnTopOfAnotherDive) {
    const PlayerHandle runner = Carrier(0, 0);
    const PlayerHandle first = Defender(eRole::lb, 0, 1);
    const PlayerHandle second = Defender(eRole::lb, 1, 0);
    // Carrier makes the ball look long held; giving it to him again makes the catch fresh, and it
    // protects him for a moment.
    runner->GiveBall(m_ball);
    EXPECT_FALSE(first->ConsiderTackle(runner));
    Play(0.6f);
    EXPECT_TRUE(first->ConsiderTackle(runner));
    // The first defender's accepted tackle is what holds the second one back, although the runner
    // is no longer protected.
    EXPECT_FALSE(second->ConsiderTackle(runner));
}

TEST_P(PlayerTest, ADivingCarrierIsSafeFromBehindAndAJukeMakesHimHarderToReach) {
    // Each call adds a new diver and tests him at once, without a step, so only the runner's state
    // and the side of the approach decide the result.
    const auto tackles = [&](const PlayerHandle& runner, float x, float z) {
        const PlayerHandle diver = Defender(eRole::lb, x, z);
        diver->DiveTackle(runner->CurrentPos);
        return diver->TestForDiveSuccess(runner, 1.3f);
    };
    const PlayerHandle diving = Carrier(0, 0);
    diving->DiveWithBall();
    // He dives down the field, so z -1 is behind him and z 1 is in his way.
    EXPECT_FALSE(tackles(diving, 0, -1));
    EXPECT_TRUE(tackles(diving, 0, 1));

    const PlayerHandle juking = Carrier(0, 0);
    EXPECT_TRUE(tackles(juking, -1, 0));
    juking->Juke(Dir(1, 0));
    // The juke goes to the right: the diver on the side he leaves now misses, where the same dive
    // worked before it, and the one on the side he moves to still hits.
    EXPECT_FALSE(tackles(juking, -1, 0));
    EXPECT_TRUE(tackles(juking, 1, 0));
}

TEST_P(PlayerTest, ShowsOffOnlyWithTheLineInReachAndStaminaLeft) {
    struct Case {
        float z, stamina;
        eDive dive;
    };
    // The first case meets both conditions. The second is one metre too far out and the third has
    // no stamina, and each falls back to the plain dive, which is in reach for all three.
    for (const Case& c :
         {Case{31, 1, eDive::CelebrationDive}, {30, 1, eDive::DiveWithBall}, {31, 0, eDive::DiveWithBall}}) {
        const PlayerHandle runner = Carrier(0, c.z);
        runner->Stamina = c.stamina;
        EXPECT_TRUE(runner->WithinDiveDistanceToEndZone(eDive::DiveWithBall));
        runner->DiveWithBall();
        EXPECT_EQ(runner->DiveType, c.dive) << c.z;
    }
}

TEST_P(PlayerTest, ASprintGainsGroundForStamina) {
    const PlayerHandle sprinter = Carrier(0, 0, 8);
    const PlayerHandle plain = Carrier(0, 0, 8);
    sprinter->BoostRun();
    Play(0.5f, [&] {
        sprinter->HeadforEndzone();
        plain->HeadforEndzone();
    });
    EXPECT_GT(sprinter->DistanceRanWithBall, plain->DistanceRanWithBall + 0.4f);
    // The sprinter must end up lower by more than the sprint cost alone, so running on at speed
    // has to drain him too.
    EXPECT_LT(sprinter->Stamina, plain->Stamina - Config().m_staminaSettings.m_sprintCost);
}

TEST_P(PlayerTest, SwatsAcrossTheBallsPathWithADive) {
    m_ball->Velocity = Dir(0, 15);
    // The angle is turned from the direction that faces the oncoming ball. At 30 degrees he can
    // swat standing; at 70 he has to dive, and the sign picks the side.
    for (auto [angle, dives] : {std::pair{70.0f, true}, {-70.0f, true}, {30.0f, false}}) {
        const PlayerHandle player = Defender(eRole::cb, 0, 10);
        player->StartSwat(m_ball, At(1, 10), AngleAxis(angle, Axis::Up) * Dir(0, -1), false, 0.3f);
        EXPECT_EQ(player->IsDiving(), dives) << angle;
        if (dives) EXPECT_EQ(player->DiveType, angle < 0 ? eDive::SwatDiveLeft : eDive::SwatDiveRight);
    }
}

TEST_P(PlayerTest, ALateReceiverHurriesUnlessTheBallIsAlmostThere) {
    m_ball->CatchPos = At(0, 15);
    m_ball->Velocity = Dir(0, 20);
    for (auto [flightTime, hurries] : {std::pair{1.5f, true}, {0.51f, false}, {0.2f, false}}) {
        // The ball is set back by its speed times the flight time: 1.5 s puts it at 15 - 30 = -15.
        // The receiver has 13 to run at 7, about 1.9 s, so he is late in every case, and only the
        // time left decides whether he hurries.
        m_ball->GetTransform()->SetPosition(At(0, 15 - 20 * flightTime));
        const PlayerHandle receiver = Attacker(eRole::wr, 0, 2);
        receiver->Velocity = Dir(0, 7);
        receiver->HeadForBall(m_ball, true, true);
        Play(0.1f);
        EXPECT_EQ(glm::dot(receiver->Velocity, Dir(0, 1)) > 10, hurries) << flightTime;
        // Declining to hurry must not slow him below the speed he came with.
        EXPECT_GE(glm::dot(receiver->Velocity, Dir(0, 1)), 7) << flightTime;
    }
}

}  // namespace Tests
