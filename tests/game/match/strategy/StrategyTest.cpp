/*
 * Runs plays in a small match and checks what the strategy makes the players do. Most tests set a
 * down with SetDown or one of the match's kick set-ups, start it and step the game until a state,
 * a plan or a tackle is reached. Others place the players and call PlanNow, which plans once
 * without moving anybody. Both ways rely on m_offence and m_defence, which NoteSides has to
 * refresh whenever the match fields new players.
 */
#include "engine/core/Time.h"
#include "framework/core/ListExtensions.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/game/match/strategy/LineUpTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

// Only what a play needs is in the scene: the game, its strategy and helpers, a ball, and one
// parent object that both sides share.
constexpr std::string_view kPracticeMatch = R"(
<Object>
  <Game ball="Ball" friendlyPlayerParent="Players" opponentPlayerParent="Players"/>
  <PlayerStrategy/><PlayerOverlapResolver overlapDist="1.3"/><HeatManager/><CatchManager/><GameSimulation/>
  <Object name="Players"/>
  <Instance of="Match/Ball" name="Ball"/>
</Object>)";

/// Plays run by a match without rules, so that nothing ends them.
class StrategyTest : public LineUpTest {
protected:
    // The frame time is fixed before the scene exists, and one step passes before the plays, the
    // ball and the catch manager are initialised.
    StrategyTest() {
        Time::SetFixedDeltaTime(FrameTime);
        InstantiateXml(kPracticeMatch);
        Step();
        m_plays->Init();
        Match().m_ball->Init();
        Match().CatchManager().Init();
    }

    static Game& Match() { return *Game::Instance(); }
    // Metres beyond the line of scrimmage as the attack sees it; negative values lie behind the
    // line. With the attack towards -z and the line at 0, a player at z = -3 has a depth of 3.
    static float Depth(const PlayerHandle& player) {
        return player->CurrentPos.z * Match().PlayDirection.z - Match().ScrimmageMetres();
    }

    /// In odd quarters the attack goes towards -z.
    void SetDown(std::string_view offence, std::string_view defence, int quarter = 0, int scrimmage = -20) {
        // The plays are forced first, because the match fields them when the values of the down
        // are set.
        m_plays->ForceOffensive = m_plays->FindOffensivePlay(offence);
        m_plays->ForceDefensive = m_plays->FindDefensivePlay(defence);
        // The target is ten yards on but never beyond the goal line: from -20 it is -10, and from
        // 42 it is 50 instead of 52.
        Match().SetDebugPlayValues(
            {.quarter = quarter, .scrimmage = scrimmage, .time = 600, .target = std::min(scrimmage + 10, 50)});
        NoteSides();
    }

    // Find searches these two lists, so after a set-up that changes the sides it would look among
    // the old players until this has run.
    void NoteSides() {
        m_offence = Match().FriendlyPlayers();
        m_defence = Match().OpponentPlayers();
    }

    // False when the state has not come up in that many seconds of the game; the play is then
    // still running.
    [[nodiscard]] bool StepUntilState(ePlayState state, double seconds = 10) {
        return StepUntil([state] { return Match().PlayState() == state; }, seconds);
    }

    // Needs a ball holder at every step, so it is called only once somebody has the ball and no
    // pass is to come.
    [[nodiscard]] bool StepUntilTackled() {
        return StepUntil([] { return Match().BallHolder()->IsKnockedDown(); }, 30);
    }

    /// One step of the team's planning in which everybody thinks, outside the match's own step, so that the plans
    /// follow from the positions that the test has set.
    static void PlanNow(ePlayState state, const PlayerHandle& ballHolder = {}) {
        // Players otherwise plan at intervals of their own, and some would still show an old plan
        // after a single update.
        for (const PlayerHandle& player : Match().FriendlyPlayers()) player->ImmediateThink = true;
        for (const PlayerHandle& player : Match().OpponentPlayers()) player->ImmediateThink = true;
        Match().Strategy().UpdateStrategy(state, ballHolder, {});
    }

    /// Until the quarterback has the ball.
    [[nodiscard]] bool Snap() {
        // The passer is noted before the ball moves. The last holder is compared, which still
        // holds true if he no longer has the ball when the check is made.
        const PlayerHandle passer = Match().SnapReceiver();
        Match().StartSnap();
        return StepUntil([&] { return Match().LastBallHolder == passer; }, 2);
    }
};

TEST_F(StrategyTest, EveryRunReachesItsBackAndIsStoppedInEitherDirection) {
    for (const Ref<OffensivePlay>& play : m_plays->m_offensivePlays) {
        if (play->m_type != eOffensivePlayType::Run) continue;
        for (const int quarter : {0, 1}) {
            SCOPED_TRACE(fmt::format("{} in quarter {}", play->m_name, quarter));
            SetDown(play->m_name, "Canopy", quarter);
            Match().StartSnap();
            // The hand-off has to come within three seconds, and the next check makes sure that it
            // went to the back and not to the passer himself.
            ASSERT_TRUE(StepUntilState(ePlayState::Runner, 3));
            EXPECT_EQ(Match().BallHolder(), Find("rb-0"));
            ASSERT_TRUE(StepUntilTackled());
        }
    }
}

TEST_F(StrategyTest, TheLineHoldsAndEveryoneIsCoveredWhileRoutesDevelop) {
    // A defence that sends nobody after the passer never ends the play.
    std::vector<Ref<DefensivePlay>> defences;
    // Only defences with at least one blitzing part are kept, and there must be one, as the number
    // kept is divided by below.
    for (const Ref<DefensivePlay>& defence : m_plays->RandomDefensivePlays)
        if (std::ranges::any_of(defence->m_players,
                                [](const auto& part) { return part->m_strategy == ePlayStrategy::Blitz; }))
            defences.push_back(defence);
    size_t turn = 0;
    for (const Ref<OffensivePlay>& play : m_plays->m_offensivePlays) {
        if (!IsScrimmagePlay(play->m_type) || play->m_type == eOffensivePlayType::Run) continue;
        // The turn goes up before it is used, so with three defences the plays meet numbers 1, 2,
        // 0 and so on. It also changes the direction of play from one round to the next.
        const Ref<DefensivePlay> defence = defences[++turn % defences.size()];
        SCOPED_TRACE(play->m_name + " against " + defence->m_name);
        SetDown(play->m_name, defence->m_name, turn % 2);
        ASSERT_TRUE(Snap());
        // Long enough for the receivers to be well under way and too short for the rush to get
        // home, which the check of the state confirms.
        StepSeconds(0.8);

        ASSERT_EQ(Match().PlayState(), ePlayState::Snap);
        for (const PlayerHandle& player : Match().FriendlyPlayers())
            if (player->Role == eRole::wr)
                EXPECT_GT(Distance(player->CurrentPos, player->StartPos()), 1) << player->GetName();
        for (const PlayerHandle& player : Match().OpponentPlayers())
            if (player->Plan == ePlan::Cover)
                EXPECT_TRUE(Match().Strategy().GetFocusReceiver(player)) << player->GetName();
        // Nobody throws, so the passer keeps the ball until the rush gets to him.
        ASSERT_TRUE(StepUntilTackled());
    }
}

TEST_F(StrategyTest, EachPlayTakesItsOwnDefensiveLineInTheDefencesOrder) {
    // Any scrimmage play will do for the attack, since only the defence changes from round to
    // round.
    const auto offence = std::ranges::find_if(
        m_plays->m_offensivePlays, [](const Ref<OffensivePlay>& play) { return IsScrimmagePlay(play->m_type); });
    ASSERT_NE(offence, m_plays->m_offensivePlays.end());
    size_t withLine = 0;
    for (const Ref<DefensivePlay>& defence : m_plays->RandomDefensivePlays) {
        SCOPED_TRACE(defence->m_name);
        SetDown((*offence)->m_name, defence->m_name);
        std::vector<PlayerHandle> line;
        // The expected line is collected in the order in which the defence is listed. The vectors
        // are compared element by element, so the right men in another order would fail too.
        for (const PlayerHandle& player : Match().OpponentPlayers())
            if (player->Role == eRole::dt || player->Role == eRole::de) line.push_back(player);
        EXPECT_EQ(Match().Strategy().DefensiveLinesmen(), line);
        withLine += !line.empty();
    }
    // Two empty lines are equal as well, so without this the test could pass with no lineman found
    // in any defence.
    EXPECT_GT(withLine, 0u);
}

TEST_F(StrategyTest, TheBackBlocksOnlyAgainstAFourthRusher) {
    Config().m_passRushEnabled = false;
    // This defence sends a fourth rusher, and the back has to stay and block him.
    SetDown("Lighthouse", "Brush Fire");
    ASSERT_TRUE(Snap());
    EXPECT_TRUE(StepUntil([this] { return Find("rb-0")->Plan == ePlan::Block; }, 2));

    SetDown("Lighthouse", "Canopy");
    ASSERT_TRUE(Snap());
    // Against three rushers he is free to go. A next point beyond 1 shows that he has really run a
    // part of his route and is not just planning to.
    EXPECT_TRUE(StepUntil([this] { return Find("rb-0")->Route.NextPointIndex() > 1; }, 3));
}

TEST_F(StrategyTest, APassDrawsItsReceiverAndTheSecondaryAndTheRunnerIsChased) {
    SetDown("Fence Posts", "Four Corners");
    ASSERT_TRUE(Snap());
    const PlayerHandle receiver = Find("wr-0");
    // The pass waits until the receiver has turned to face the ball, so that he is ready to catch
    // it.
    ASSERT_TRUE(StepUntil([&] { return receiver->Plan == ePlan::FaceTarget; }, 3));

    Match().PassTo(receiver, 25);
    ASSERT_TRUE(StepUntilState(ePlayState::Runner, 3));
    // The state alone would also fit a runner from the other side, so the catch is checked by
    // name.
    EXPECT_EQ(Match().BallHolder(), receiver);
    EXPECT_TRUE(StepUntil([&] { return Find("cb-0")->PlanTargetPlayer == receiver; }, 3));
    EXPECT_TRUE(StepUntilTackled());
}

// Open routes run on to the end line, so only near the goal do they run out while the passer still has the ball.
TEST_F(StrategyTest, ReceiversWhoseRoutesRunOutRoamTheirOwnLanesOfTheEndZone) {
    const Field& field = *Field::Instance();
    // Five equal lanes cover the width from one sideline to the other. With a half width of 25 a
    // lane would be 10 wide, and lane 0 would run from -25 to -15.
    const float laneWidth = 2 * field.m_halfWidth / 5;
    for (const int quarter : {0, 1}) {
        SCOPED_TRACE(quarter);
        // From 42 the goal line is 8 yards away, which the routes cover before the rush ends the
        // play.
        SetDown("Paper Cuts", "Canopy", quarter, 42);
        ASSERT_TRUE(Snap());

        std::vector<PlayerHandle> receivers;
        for (const PlayerHandle& player : m_offence)
            if (HasRole(eRole::Receivers, player->Role)) receivers.push_back(player);
        // Sorted by where their routes end across the field, so that a receiver's index is also
        // the number of his lane.
        std::ranges::sort(receivers, {}, [](const PlayerHandle& player) { return player->FinalRoutePos().x; });
        std::vector<std::vector<Vector3>> corners(receivers.size());
        // Watches for ten seconds at most, and stops as soon as the snap state is over.
        for (int step = 0; step < 10 / FrameTime && Match().PlayState() == ePlayState::Snap; ++step) {
            Step();
            for (size_t lane = 0; lane < receivers.size(); ++lane) {
                const PlayerHandle& receiver = receivers[lane];
                std::vector<Vector3>& visited = corners[lane];
                // A target is noted only when it differs from the last one, so neighbours in the
                // list are always different points, however long he runs towards one of them.
                if (receiver->Plan == ePlan::HeadForPos &&
                    (visited.empty() || visited.back() != receiver->PlanTargetPos()))
                    visited.push_back(receiver->PlanTargetPos());
            }
        }

        for (size_t lane = 0; lane < receivers.size(); ++lane) {
            const PlayerHandle& receiver = receivers[lane];
            // The other receivers are passed over here but had to be sorted with the rest, because
            // they take up lanes of their own.
            if (receiver->Role != eRole::wr) continue;
            SCOPED_TRACE(receiver->GetName());
            EXPECT_TRUE(receiver->Route.HasCompleted());
            const std::vector<Vector3>& visited = corners[lane];
            ASSERT_GE(visited.size(), 3u);
            std::set<std::pair<float, float>> distinct;
            for (size_t corner = 0; corner < visited.size(); ++corner) {
                const Vector3 at = visited[corner];
                distinct.emplace(at.x, at.z);
                EXPECT_GT(at.x, laneWidth * lane - field.m_halfWidth);
                EXPECT_LT(at.x, laneWidth * (lane + 1) - field.m_halfWidth);
                // Turned by the direction of play, so that the end zone under attack lies at
                // positive depths in both quarters.
                const float depth = at.z * Match().PlayDirection.z;
                EXPECT_GT(depth, field.m_distanceToEndZone);
                EXPECT_LT(depth, field.m_halfLength);
                // Going from A to B and back to A fails, while A, B, C is fine. Two corners in a
                // row cannot be equal, so only the one before last needs comparing.
                if (corner >= 2) EXPECT_NE(at, visited[corner - 2]) << "back to the corner he came from";
            }
            EXPECT_GE(distinct.size(), 3u);
        }
        ASSERT_TRUE(StepUntilTackled());
    }
}

TEST_F(StrategyTest, ADefenderNearerThePasserThanAnyOfHisTeamMatesRushesHimWhateverHisPart) {
    SetDown("Launch Pad", "Canopy");
    const PlayerHandle passer = Match().SnapReceiver();
    const PlayerHandle cover = Find("cb-0");
    // His own part must not be a rush, or the test would prove nothing about nearness.
    ASSERT_NE(cover->DefensivePlay->m_strategy, ePlayStrategy::Blitz);
    float nearestMate = std::numeric_limits<float>::max();
    // The passer himself is left out, as his distance of 0 would beat everyone else's.
    for (const PlayerHandle& mate : m_offence)
        if (mate != passer) nearestMate = std::min(nearestMate, Distance(mate->CurrentPos, passer->CurrentPos));

    // Behind the passer, a little nearer than his nearest team-mate, then a little farther.
    for (const auto& [share, rushes] : {std::pair{0.9f, true}, {1.1f, false}}) {
        // If the nearest team-mate were 4 metres from the passer, the defender would stand at 3.6
        // and then at 4.4. Only the first makes him the nearest.
        cover->CurrentPos = passer->CurrentPos - Match().PlayDirection * nearestMate * share;
        PlanNow(ePlayState::Snap);
        SCOPED_TRACE(share);
        // Plan and target are checked together, so a rush at somebody else does not count.
        EXPECT_EQ(cover->Plan == ePlan::SackQuarterback && cover->PlanTargetPlayer == passer, rushes)
            << EnumName(cover->Plan);
    }
}

TEST_F(StrategyTest, ABlockerForACarrierBlocksNearHimOrJoinsHimFromAfar) {
    SetDown("Crosswalk", "Canopy");
    const PlayerHandle carrier = Find("te-0");
    const PlayerHandle blocker = Find("wr-0");
    const Vector3 at = carrier->CurrentPos;
    const Vector3 across = Axis::Right;
    // The defence stands together, either well off to the side or right by the carrier.
    const auto gather = [&](Vector3 corner) {
        // The men stand 0.2 metres apart down the field, starting at the corner, which makes the
        // first of them the nearest to both the blocker and the carrier.
        for (size_t i = 0; i < m_defence.size(); ++i)
            m_defence[i]->CurrentPos = corner + Match().PlayDirection * (0.2f * static_cast<float>(i));
    };
    struct Case {
        const char* what;
        float blockerOff;  ///< Metres across from the carrier.
        float defenceOff;
        ePlan plan;
    };
    // At 6 metres the blocker first has to join the carrier, and at 3 he may turn to the nearest
    // defender, 17 metres away from him. With the defence 1 metre beyond the carrier, its first
    // man is nearer the carrier than the blocker is, and there is nothing left for him to do.
    for (const Case& c : {Case{"far from the carrier, nobody near him", 6, 20, ePlan::InterceptPlayer},
                          Case{"by the carrier, nobody near him", 3, 20, ePlan::Block},
                          Case{"by the carrier, the defence nearer him than the blocker", 3, -1, ePlan::None}}) {
        SCOPED_TRACE(c.what);
        blocker->CurrentPos = at + across * c.blockerOff;
        gather(at + across * c.defenceOff);
        PlanNow(ePlayState::Runner, carrier);
        EXPECT_EQ(blocker->Plan, c.plan) << EnumName(blocker->Plan);
        if (c.plan == ePlan::InterceptPlayer) EXPECT_EQ(blocker->PlanTargetPlayer, carrier);
        if (c.plan == ePlan::Block) EXPECT_EQ(blocker->PlanTargetPlayer, m_defence.front());
    }
}

TEST_F(StrategyTest, ARunnerWhoLeavesHisRouteHurriesTheDefenceOnceAndOnlyInARunningPlay) {
    // The first running play in the playbook is taken, whichever that is.
    std::string run;
    for (const Ref<OffensivePlay>& play : m_plays->m_offensivePlays)
        if (play->m_type == eOffensivePlayType::Run && run.empty()) run = play->m_name;
    ASSERT_FALSE(run.empty());
    // The back takes the ball and strays 30 metres behind where he started, thrice.
    for (const auto& [play, hurried] : {std::pair{run, std::vector{true, false, false}},
                                        {std::string("Crosswalk"), std::vector{false, false, false}}}) {
        SCOPED_TRACE(play);
        SetDown(play, "Canopy");
        const PlayerHandle carrier = Find("rb-0");
        // Well off his route in any play, which is what should alarm the defence.
        carrier->CurrentPos = carrier->StartPos() - Match().PlayDirection * 30.0f;
        for (const bool expected : hurried) {
            for (const PlayerHandle& defender : m_defence) {
                // Put back before each update, so that a time under 0.3 can only come from the
                // update that follows.
                defender->ThinkTime = 1;
                defender->ImmediateThink = false;
            }
            // Called directly and not through PlanNow, which would set ImmediateThink and so make
            // everybody think at once anyway.
            Match().Strategy().UpdateStrategy(ePlayState::Runner, carrier, {});
            for (const PlayerHandle& defender : m_defence)
                EXPECT_EQ(defender->ThinkTime < 0.3f, expected) << defender->GetName() << " " << defender->ThinkTime;
        }
    }
}

TEST_F(StrategyTest, ABackGoesForAPassOnlyWhenItFliesTowardsHim) {
    SetDown("Crosswalk", "Canopy");
    const PlayerHandle back = Find("rb-0");
    Ball& ball = *Match().m_ball;
    const Vector3 forward = Match().PlayDirection;
    struct Case {
        const char* what;
        Vector3 from;  ///< Where the ball is, from the back.
        Vector3 velocity;
        ePlan plan;
    };
    // The first ball comes from 10 metres behind the back and flies at him. The second starts 10
    // metres to his right and flies forward, so none of its speed is towards him. The third has no
    // speed and so no direction that could rule him out.
    for (const Case& c : {Case{"straight at him", Vector3(0, 2, 0) - forward * 10.0f, forward * 10.0f, ePlan::Catch},
                          Case{"past him, square to him", Axis::Right * 10.0f, forward * 10.0f, ePlan::FollowRoute},
                          Case{"not moving", Axis::Right * 10.0f, Vector3(0), ePlan::Catch}}) {
        SCOPED_TRACE(c.what);
        // Set again in each case, so that the catch is within his reach throughout and only the
        // flight of the ball decides.
        back->IsCatchInCone = true;
        ball.GetTransform()->SetPosition(back->CurrentPos + c.from);
        ball.Velocity = c.velocity;
        // The landing point is right at his feet, with the height taken out.
        ball.CatchPos = back->CurrentPos * Vector3(1, 0, 1);
        PlanNow(ePlayState::Thrown);
        EXPECT_EQ(back->Plan, c.plan) << EnumName(back->Plan);
    }
}

TEST_F(StrategyTest, ALessonCanTakeOverThePlanning) {
    // The same down is run with a hook that returns true and then with one that returns false. The
    // second round shows that it is the answer that stops the planning and not the mere presence
    // of a hook.
    for (const bool takesOver : {true, false}) {
        Match().Strategy().m_overrideUpdate = [takesOver](auto&&...) { return takesOver; };
        SetDown("Launch Pad", "Canopy");
        ASSERT_TRUE(Snap());
        EXPECT_EQ(Find("wr-0")->Plan, takesOver ? ePlan::None : ePlan::FollowRoute);
    }
}

TEST_F(StrategyTest, TheKickerMeetsTheBallBehindAHoldingLine) {
    for (const int quarter : {0, 1}) {
        SetDown("Launch Pad", "Canopy", quarter);
        // The down comes first, for its place and direction; the field goal then replaces both
        // sides, so they have to be noted again before Find can see the kicker and the holder.
        Match().SetupFieldGoal();
        NoteSides();
        ASSERT_TRUE(Snap());
        // The kicker should reach the ball just when this time is up, so he is looked for at that
        // moment.
        StepSeconds(Match().Strategy().m_timeForGoalKick);
        EXPECT_LT(Distance(Find("k-0")->CurrentPos, Find("h-0")->CurrentPos), 1);
        // Depth is negative behind the line, so no defender may have got two metres past it by the
        // time of the kick.
        for (const PlayerHandle& defender : Match().OpponentPlayers()) EXPECT_GT(Depth(defender), -2);
    }
}

TEST_F(StrategyTest, OnAGoalKickTheLineTakesTheRushersOrHoldsItsGroundWhenNobodyRushes) {
    SetDown("Launch Pad", "Canopy");
    Match().SetupFieldGoal();
    NoteSides();
    std::vector<PlayerHandle> rushers;
    // These are the men whose parts tell them to rush; the second round gives them another part.
    for (const PlayerHandle& player : m_defence)
        if (player->DefensivePlay->m_strategy == ePlayStrategy::Blitz) rushers.push_back(player);
    ASSERT_FALSE(rushers.empty());

    // The round with rushers comes first, because the other one changes their parts.
    for (const bool anyRush : {true, false}) {
        SCOPED_TRACE(anyRush ? "with rushers" : "with nobody rushing");
        if (!anyRush)
            for (const PlayerHandle& player : rushers) player->DefensivePlay->m_strategy = ePlayStrategy::ZoneCoverage;
        PlanNow(ePlayState::GoalSnap);
        for (const PlayerHandle& player : m_offence) {
            // The kicker, the holder and the man with the ball have tasks of their own on a kick.
            if (player->Role == eRole::k || player->Role == eRole::h || player->HasBall) continue;
            EXPECT_EQ(player->Plan, ePlan::HoldPosition) << player->GetName();
            // The plan is the same in both rounds; what differs is whether a lineman has a man to
            // take on.
            EXPECT_EQ(static_cast<bool>(player->PlanTargetPlayer), anyRush) << player->GetName();
        }
    }
    // The strategy was changed in place on the parts, so the rushers get theirs back.
    for (const PlayerHandle& player : rushers) player->DefensivePlay->m_strategy = ePlayStrategy::Blitz;
}

TEST_F(StrategyTest, KickOffsAreFieldedAndCoveredUnderBothRules) {
    for (const bool newRules : {false, true}) {
        const char* name = newRules ? Playbook::kKickOffNewRules : Playbook::kKickOff;
        Config().m_newKickoffRules = newRules;
        // The play is named outright and matches the rules of the round.
        m_plays->SetKickOffPlays(name, name);
        Match().SetupKickoff();
        NoteSides();
        Match().StartKickOff();
        ASSERT_TRUE(StepUntilState(ePlayState::KickOffKicked));
        StepSeconds(1.5);
        // After 1.5 seconds in the air the cornerback has moved less than a metre under the new
        // rules and has run well away from his place under the old ones.
        EXPECT_EQ(Distance(Find("cb-0")->CurrentPos, Find("cb-0")->StartPos()) < 1, newRules);

        ASSERT_TRUE(StepUntilState(ePlayState::KickOffRunner));
        EXPECT_EQ(Match().BallHolder()->Role, eRole::kr);
        ASSERT_TRUE(StepUntilTackled());
    }
}

TEST_F(StrategyTest, WhileAKickOffIsInTheAirTheNearerReturnerFieldsItAndTheLinesWaitOnlyUnderTheNewRules) {
    for (const bool newRules : {false, true}) {
        SCOPED_TRACE(newRules ? "new rules" : "old rules");
        Config().m_newKickoffRules = newRules;
        // The same play is used in both rounds, so the rules alone make the difference.
        m_plays->SetKickOffPlays(Playbook::kKickOff, Playbook::kKickOff);
        Match().SetupKickoff();
        NoteSides();
        Match().StartKickOff();
        ASSERT_TRUE(StepUntilState(ePlayState::KickOffKicked));
        // The plans are read right at the kick, before anybody has had time to move far.
        PlanNow(ePlayState::KickOffKicked);

        const Vector3 landing = Match().m_ball->CatchPos;
        std::vector<PlayerHandle> returners;
        for (const PlayerHandle& player : m_offence)
            if (player->Role == eRole::kr) returners.push_back(player);
        ASSERT_EQ(returners.size(), 2u);
        // Sorted by the distance to where the ball comes down: the first is to catch it, and the
        // second supports him.
        std::ranges::sort(returners, {}, [&](const PlayerHandle& kr) { return Distance(kr->CurrentPos, landing); });
        EXPECT_EQ(returners[0]->Plan, ePlan::Catch);
        EXPECT_EQ(returners[1]->Plan, ePlan::SupportKickReturner);
        for (const PlayerHandle& player : m_offence)
            if (HasRole(eRole::c | eRole::og | eRole::ot | eRole::ol, player->Role))
                EXPECT_EQ(player->Plan, newRules ? ePlan::None : ePlan::Catch) << player->GetName();
        // Whoever still has the ball is left out, as he is not one of those who run or wait.
        for (const PlayerHandle& player : m_defence)
            if (!player->HasBall)
                EXPECT_EQ(player->Plan, newRules ? ePlan::None : ePlan::HeadForDir) << player->GetName();
    }
}

TEST_F(StrategyTest, TheKickingTeamPursuesAReturnerOnlyOnceHeIsNearDownTheField) {
    m_plays->SetKickOffPlays(Playbook::kKickOff, Playbook::kKickOff);
    Match().SetupKickoff();
    NoteSides();
    Match().StartKickOff();
    ASSERT_TRUE(StepUntilState(ePlayState::KickOffRunner));
    // The kicking side is the defence.
    const PlayerHandle carrier = Match().BallHolder();
    // Takes the first defender who passes the test and relies on there being one: the kicker, and
    // then any man who is not the kicker.
    const auto ofRole = [this](auto test) { return *std::ranges::find_if(m_defence, test); };
    const PlayerHandle kicker = ofRole([](const auto& player) { return player->Role == eRole::k; });
    const PlayerHandle cover = ofRole([](const auto& player) { return player->Role != eRole::k; });
    struct Case {
        bool newRules;
        bool isKicker;
        float reach;  ///< Distance along the field, in the reach of the pursuit rule.
        ePlan plan;
    };
    // Just inside the reach both men pursue, and just outside it both keep running straight on.
    // Under the new rules the kicker goes for the carrier even from three times the reach, while
    // the cover man keeps to the limit.
    for (const Case& c : {Case{false, true, 0.9f, ePlan::InterceptPlayer}, Case{false, true, 1.1f, ePlan::HeadForDir},
                          Case{false, false, 0.9f, ePlan::InterceptPlayer}, Case{false, false, 1.1f, ePlan::HeadForDir},
                          Case{true, true, 3, ePlan::InterceptPlayer}, Case{true, false, 1.1f, ePlan::HeadForDir}}) {
        const PlayerHandle pursuer = c.isKicker ? kicker : cover;
        SCOPED_TRACE(
            fmt::format("{} at {} under the {} rules", pursuer->GetName(), c.reach, c.newRules ? "new" : "old"));
        Config().m_newKickoffRules = c.newRules;
        // What the two cover together in 0.75 seconds. At 8 metres a second each that is 12
        // metres, so the cases at 0.9 and 1.1 would stand 10.8 and 13.2 metres away.
        const float reach = 0.75f * (pursuer->Stats->RunSpeed() + carrier->Stats->RunSpeed());
        // He is put ahead of the carrier, on the way to the goal line, with a few metres to the
        // side that should not count.
        pursuer->CurrentPos = carrier->CurrentPos + Match().PlayDirection * reach * c.reach + Axis::Right * 3.0f;
        PlanNow(ePlayState::KickOffRunner, carrier);
        EXPECT_EQ(pursuer->Plan, c.plan) << EnumName(pursuer->Plan);
        if (c.plan == ePlan::InterceptPlayer) EXPECT_EQ(pursuer->PlanTargetPlayer, carrier);
    }
}

TEST_F(StrategyTest, WhatWorksGrowsHotAndAFailureCoolsIt) {
    // Default settings, so that the numbers below do not depend on how the game is tuned.
    Config().m_heatSettings = {};
    // Plays a whole down that ends with this outcome while the tight end has the ball. The heat is
    // not reset in between, so the calls build on one another and their order matters.
    const auto expectHeatAfter = [&](ePlayState outcome, float heat) {
        SetDown("Crosswalk", "Canopy");
        Match().GiveBallToPlayer(Find("te-0"));
        Match().ChangeState(outcome);
        SCOPED_TRACE(EnumName(outcome));
        EXPECT_FLOAT_EQ(Find("te-0")->Stats->Heat, heat);
        EXPECT_FLOAT_EQ(m_plays->LastOffensive->Heat, heat);
        EXPECT_FLOAT_EQ(m_plays->PlayTypeHeat[eOffensivePlayType::ShortPass], heat);
        // Heat goes to the man with the ball, his play and its type; a team-mate and another type
        // of play stay cold.
        EXPECT_FLOAT_EQ(Find("wr-0")->Stats->Heat, 0);
        EXPECT_FLOAT_EQ(m_plays->PlayTypeHeat[eOffensivePlayType::Run], 0);
    };
    // A success adds 0.5, first to 0.5 and then to 1, where the third one finds the limit. The
    // incomplete pass takes 0.1 off, and the failed conversion changes nothing.
    expectHeatAfter(ePlayState::Tackled, 0.5f);
    expectHeatAfter(ePlayState::OutOfBounds, 1);
    expectHeatAfter(ePlayState::Tackled, 1);
    expectHeatAfter(ePlayState::Incomplete, 0.9f);
    expectHeatAfter(ePlayState::TwoPointConversionFail, 0.9f);
}

}  // namespace
}  // namespace Tests
