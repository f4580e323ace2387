/*
 * Flies the ball one update at a time to check throws, kicks and who catches them. A test places
 * the ball, throws or kicks it, and then calls UpdatePosition until it comes down, comparing where
 * it lands with the predicted catch position. The catching tests add a catch manager and
 * hand-placed players and move the manager along with the ball, with the chances replaced by
 * constant curves so that nothing is left to luck. Both suites run with the parameters 1 and -1.
 */
#include "engine/render/effects/ParticleSystem.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/flow/Game.h"
#include "tests/game/match/players/PlayerTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eResult = CatchManager::eResult;

constexpr float kGravity = 10;
constexpr Vector3 kRelease{0, 1.8f, 0};

class BallTest : public PlayerTest {
protected:
    BallTest() { m_ball->PlaceForKick(At(0, 0), Ball::RADIUS); }

    // Adds the release height to the target as well, so the ball is aimed to come back down to 1.8
    // m over the target.
    void Throw(Vector3 target, eSpecialPlayerType special = eSpecialPlayerType::None) {
        m_ball->ThrowAtAngle(kRelease, target + kRelease, 0, kGravity, special != eSpecialPlayerType::None, special);
    }
    /// Returns where on the ground the ball comes down through that height.
    Vector3 FlyDownTo(float height) {
        // A rising ball is let through whatever its height, since it passes the height once on the
        // way up. The bounce ends the loop when the ball never gets down to the height asked for,
        // as with 0, which is below its resting height.
        while (!m_ball->HasBounced && (m_ball->Velocity.y > 0 || m_ball->Position().y > height))
            m_ball->UpdatePosition();
        return m_ball->Position() * Vector3(1, 0, 1);
    }
    bool IsPlaying(const char* trail) const {
        return m_ball->GetTransform()->Find(trail)->GetComponent<ParticleSystem>()->IsEmitting();
    }
};

TEST_P(BallTest, SolvesThrows) {
    EXPECT_NEAR(Ball::GetThrowSpeed(0, 30, 10), 18.61f, 0.01f);
    EXPECT_NEAR(Ball::GetThrowSpeed(25, 30, 10), 17.71f, 0.01f);
    // At speed 15 under gravity 10 the farthest reach over level ground is 15² / 10 = 22.5, so 40
    // has no angle and the answer is -1.
    EXPECT_EQ(Ball::GetAngle(Dir(0, 40), 15, 10), -1);

    const PlayerHandle passer = Attacker(eRole::qb, 0, 0);
    for (bool variableGravity : {false, true}) {
        Config().m_variableGravity = variableGravity;
        const Ball::ThrowStats stats = Ball::GetThrowStats(Dir(0, 28), *passer);
        // Speed times time must cover the 28 asked for, and a level flight lasts twice its climb
        // of vertSpeed / gravity.
        EXPECT_NEAR(stats.horizSpeed * stats.time, 28, 0.01f);
        EXPECT_NEAR(2 * stats.vertSpeed / stats.gravity, stats.time, 0.01f);
    }
}

TEST_P(BallTest, APassComesDownWhereTheWindTakesItAndTheNextSnapIsCalm) {
    Game::Instance()->WindSpeed = 2;
    Game::Instance()->WindDirection = 90;
    Throw(At(0, 30));
    // The drift is towards positive x for both parameters, as the wind is given in world
    // directions rather than along the play.
    EXPECT_NEAR(m_ball->CatchPos.x, 3.17f, 0.01f);
    EXPECT_LT(Distance(FlyDownTo(kRelease.y), m_ball->CatchPos), 0.7f);

    m_ball->PlaceForKick(At(0, 0), Ball::RADIUS);
    // The wind is still set on the game, yet this backward snap must not drift at all, hence the
    // exact comparison.
    m_ball->ThrowAt(Axis::Up, At(0, -5), 15, kGravity, false, eSpecialPlayerType::None);
    EXPECT_EQ(FlyDownTo(1).x, 0);
}

TEST_P(BallTest, AKickLandsOnItsTargetAndComesToRestLyingFlat) {
    m_ball->KickAt(Axis::Up * Ball::RADIUS, At(0, 30), 14, kGravity);
    EXPECT_TRUE(IsAt(m_ball->CatchPos, 0, 28.1f, 0.2f));
    EXPECT_TRUE(IsAt(FlyDownTo(0), 0, 30, 0.6f));
    for (int step = 0; step < 300; ++step) m_ball->UpdatePosition();
    EXPECT_NEAR(m_ball->Position().y, Ball::RADIUS, 0.01f);
    EXPECT_LT(Length(m_ball->Velocity), 0.3f);
    EXPECT_NEAR(m_ball->Model()->Forward().y, 0, 0.05f);
}

TEST_P(BallTest, AThrowThatCannotBeSolvedStillFliesAndLands) {
    // A gravity that is not a number makes the velocity one too. The error has to be taken here,
    // and the ball must still drop near its start.
    m_ball->ThrowAtAngle(kRelease, At(0, 20), 0.6f, std::nanf(""), false, eSpecialPlayerType::None);
    EXPECT_EQ(TakeErrors("NaN ThrowAtAngle velocity"), 1);
    EXPECT_TRUE(IsAt(FlyDownTo(0), 0, 0, 3));

    m_ball->PlaceForKick(At(0, 0), Ball::RADIUS);
    m_ball->ThrowAt(kRelease, At(0, 40), 15, kGravity, false, eSpecialPlayerType::None);
    // The target is beyond reach, so the throw goes as far as it can, the 22.5 worked out above.
    EXPECT_TRUE(IsAt(FlyDownTo(kRelease.y), 0, 22.5f, 0.6f));
}

TEST_P(BallTest, SpecialTrailsReplaceOrJoinTheFire) {
    Throw(At(0, 20), eSpecialPlayerType::Luminous);
    EXPECT_TRUE(IsPlaying("Luminous") && !IsPlaying("Fire") && !IsPlaying("Trail"));
    FlyDownTo(0);
    Throw(At(0, 40), eSpecialPlayerType::Legends);
    EXPECT_TRUE(IsPlaying("Legends") && IsPlaying("Fire") && !IsPlaying("Luminous"));
}

/// A pass of twenty metres to players who stand still, with every roll fixed.
class CatchTest : public BallTest {
protected:
    CatchTest() {
        m_settings.m_canInterferenceFail = false;
        // A chance of -1 rules the interception out, so a defender in front swats the ball until a
        // test raises the chance to 1 and he wins it instead.
        m_settings.m_throwTimeToInterceptionChance = Always(-1);
        m_settings.m_angleToInterferenceRange = Always(0.5f);
    }

    static Curve Always(float value) { return Curve::Linear(0, value, 1, value); }

    PlayerHandle Add(const PlayerHandle& player) {
        player->IsLookingToCatch = player->IsCatchInCone = true;
        player->m_centerPos = player->GetTransform();
        Game::Instance()->Players().push_back(player);
        return player;
    }
    /// One who is `gap` metres short of the ball when it arrives.
    PlayerHandle ReceiverShortBy(float gap) {
        const PlayerHandle receiver = Add(Attacker(eRole::wr, 0, 0));
        // Puts him to the side by what he can run in the catch time plus the gap, so after running
        // flat out he still lacks exactly the gap.
        receiver->CurrentPos = At(receiver->Stats->GetDistanceAfterTime(0, m_catches->m_catchTime, false) + gap, 20.5f);
        receiver->GetTransform()->SetPosition(receiver->CurrentPos);
        return receiver;
    }
    /// Idle when the ball hits the ground untouched.
    eResult Pass() {
        m_ball->PlaceForKick(At(0, 0), Ball::RADIUS);
        Throw(At(0, 20));
        m_catches->StartNewCatchOpportunity(m_ball, kGravity, m_passer);
        for (int step = 0; step < 200; ++step) {
            m_ball->UpdatePosition();
            const eResult result = m_catches->UpdateCatch(m_who);
            bool isFumble = false;
            // A catch under way is left to UpdateCatch; a new one is looked for just while idle. A
            // result other than Idle or Active is an outcome and ends the pass.
            if (result == eResult::Idle) m_catches->CheckForNewCatch(m_who, isFumble);
            if (result != eResult::Idle && result != eResult::Active) return result;
        }
        return eResult::Idle;
    }

    Handle<CatchManager> m_catches = Spawn<CatchManager>();
    CatchSettings& m_settings = Config().m_catchSettings;
    PlayerHandle m_passer;
    PlayerHandle m_who;
};

TEST_P(CatchTest, AnOpenReceiverCatchesButThePasserDoesNot) {
    const PlayerHandle receiver = Add(Attacker(eRole::wr, 0, 20.5f));
    // He stands in the ball's path but is not looking, so he must not count.
    Add(Defender(eRole::dt, 0, 19))->IsLookingToCatch = false;
    EXPECT_EQ(Pass(), eResult::Catch);
    EXPECT_EQ(m_who, receiver);

    m_passer = receiver;
    EXPECT_EQ(Pass(), eResult::Idle);
}

TEST_P(CatchTest, ADefenderAloneInterceptsUnlessThatIsOff) {
    const PlayerHandle defender = Add(Defender(eRole::cb, 0, 20.5f));
    EXPECT_EQ(Pass(), eResult::Catch);
    EXPECT_EQ(m_who, defender);

    m_catches->CanIntercept = false;
    EXPECT_EQ(Pass(), eResult::Fumble);
    EXPECT_EQ(m_catches->FailedCatcher, defender);
}

TEST_P(CatchTest, ADefenderInFrontSwatsTheBallBackOrWinsIt) {
    Add(Attacker(eRole::wr, 0, 20.5f));
    const PlayerHandle defender = Add(Defender(eRole::cb, 0.3f, 18.5f));
    EXPECT_EQ(Pass(), eResult::Swat);
    EXPECT_EQ(m_who, defender);
    EXPECT_LT(glm::dot(m_catches->SwatDirection, Dir(0, 1)), 0);

    m_catches->m_jumpSwatTime = 0;
    EXPECT_EQ(Pass(), eResult::Swat) << "on the ground";

    m_settings.m_throwTimeToInterceptionChance = Always(1);
    EXPECT_EQ(Pass(), eResult::Catch);
    EXPECT_EQ(m_who, defender);
}

TEST_P(CatchTest, StretchesAndDivesAreRolledFor) {
    m_settings.m_catchRange = 1;
    m_settings.m_stretchCatchRange = 2;
    m_settings.m_diveCatchRange = 3;
    const struct {
        float gap, chance;
        eResult result;
        bool isDive;
    } cases[] = {{0.5f, 0, eResult::Catch, false}, {1.5f, 9, eResult::Catch, false}, {1.5f, 0, eResult::Fumble, false},
                 {2.5f, 9, eResult::Catch, true},  {2.5f, 0, eResult::Fumble, true}, {3.5f, 9, eResult::Idle, false}};
    // The ranges 1, 2 and 3 decide by the gap: 0.5 needs no roll and is caught even at chance 0,
    // 1.5 is a stretch, 2.5 a dive, and 3.5 is beyond them all, even at chance 9.
    for (const auto& [gap, chance, result, isDive] : cases) {
        m_settings.m_yardsToStretchSuccess = m_settings.m_yardsToDiveSuccess = Always(chance);
        Game::Instance()->Players().clear();
        ReceiverShortBy(gap);
        EXPECT_EQ(Pass(), result) << gap;
        EXPECT_TRUE(result == eResult::Idle || m_catches->Dive == isDive) << gap;
    }
}

TEST_P(CatchTest, AForcedBlockerSwatsFromAnywhere) {
    Add(Attacker(eRole::wr, 0, 20.5f));
    m_catches->ForceBlocker = Add(Defender(eRole::cb, 10, 20));
    EXPECT_EQ(Pass(), eResult::Swat);
}

INSTANTIATE_TEST_SUITE_P(BothWays, BallTest, testing::Values(1.0f, -1.0f));
INSTANTIATE_TEST_SUITE_P(BothWays, CatchTest, testing::Values(1.0f, -1.0f));

}  // namespace
}  // namespace Tests
