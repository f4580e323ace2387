/*
 * Tests small scene components on objects built from XML, and then the choice of a chaser for a
 * carrier who has broken away. The first three tests need no match: they create the objects with
 * what these depend on and look at what is active or playing. The last stages a match, puts the
 * defenders where it wants them and raises the post-update event itself, so the choice is made
 * before anyone moves.
 */
#include "engine/render/effects/ParticleSystem.h"
#include "framework/core/pools/SceneObjectPoolController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/ball/TackledParticles.h"
#include "game/match/ball/TouchdownParticles.h"
#include "tests/game/match/players/PlayerTest.h"
#include "tests/game/match/rules/StagedMatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

using SceneHelpers = GameDataTest;

TEST_F(SceneHelpers, AnObjectStaysOnlyForItsPrototypeOption) {
    // Snow is listed too, but as a stadium effect, so it does not keep its object.
    InGameModeSetup::Current().m_gameplayMods.m_mods = {{GameplayMods::eModType::prototype_option, "fog"},
                                                        {GameplayMods::eModType::stadium_vfx, "snow"}};
    const auto fog = InstantiateXml(R"(<Object><RequireGameplayMod prototypeModName="fog"/></Object>)");
    const auto snow = InstantiateXml(R"(<Object><RequireGameplayMod prototypeModName="snow"/></Object>)");
    Step();
    EXPECT_TRUE(fog->ActiveSelf());
    EXPECT_FALSE(snow->ActiveSelf());
}

TEST_F(SceneHelpers, CelebrationEffectsWaitForTheirManager) {
    const auto fireworks =
        InstantiateXml(R"(<Object><ParticleSystem playOnEnable="false"/><TouchdownParticles/></Object>)");
    // Lets the fireworks start before any manager exists; they must still hear the one that comes
    // later.
    Step();
    const auto manager = Spawn<TouchdownParticlesManager>();
    Step();
    manager->m_emit.Raise();
    EXPECT_TRUE(fireworks->GetComponent<ParticleSystem>()->IsPlaying());
}

TEST_F(SceneHelpers, EachSpecialKnockDownReplacesTheLastBurst) {
    const auto pools = Spawn<KW::SceneObjectPoolController>();
    pools->EnsurePool("hit", std::string("Vfx/Hit"), 1, false);
    pools->EnsurePool("hit_lum", std::string("Vfx/HitLuminous"), 1, false);
    const auto figure =
        InstantiateXml(R"(<Object><Variables/><Brim.Player/><TackledParticles spawnPosition="."/></Object>)");
    const auto burstAfter = [&](eDive dive) {
        figure->GetComponent<Brim::Player>()->m_onDive.Raise(1, Axis::Forward, dive, eSpecialPlayerType::Luminous);
        const auto bursts = figure->GetComponentsInChildren<ParticleSystem>();
        // Gives the burst's name if there is exactly one, otherwise the count, so a burst left
        // over from the last knock-down shows up as "2".
        return bursts.size() == 1 ? bursts[0]->GetName() : std::to_string(bursts.size());
    };

    EXPECT_EQ(burstAfter(eDive::Tackled), "0");
    EXPECT_EQ(burstAfter(eDive::PowerMove), "HitLuminous(Clone)");
    // With the luminous knock-down off, the same player gets the plain burst.
    ClientTweakParams::Instance()->m_luminousVisuals.m_enableKnockdown = false;
    EXPECT_EQ(burstAfter(eDive::Shockwave), "Hit(Clone)");
}

using Breakaway = StagedMatchTest;

TEST_F(Breakaway, OurCarrierIsChasedByTheNearestDefenderOnlyWhileEveryDefenderIsBehindHim) {
    StartStagedMatch();
    SetDown({.target = 10});
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    HandTo(carrier, ePlayState::Runner);
    const auto& defenders = Match().OpponentPlayers();
    ASSERT_GE(defenders.size(), 3u);
    // Each defender this far behind the carrier, and this far to his side.
    const auto chaserWith = [&](std::vector<std::pair<float, float>> gaps) {
        // Defenders without a gap of their own go 20 behind, too far to be the nearest.
        for (size_t i = 0; i < defenders.size(); ++i) {
            const auto [behind, aside] = i < gaps.size() ? gaps[i] : std::pair{20.f, 0.f};
            defenders[i]->CurrentPos = carrier->CurrentPos - Match().PlayDirection * behind + Vector3(aside, 0, 0);
        }
        Match().m_onPostUpdate.Raise();
        return carrier->BreakAwayClosestDefender;
    };

    // 2 behind and 3 aside is about 3.6 away, nearer than 4 or 6 straight behind.
    EXPECT_EQ(chaserWith({{6, 0}, {2, 3}, {4, 0}}), defenders[1]) << "the nearest in all three axes";
    EXPECT_EQ(chaserWith({{6, 0}, {2, 3}, {0, 9}}), nullptr) << "one level with him";
    EXPECT_EQ(chaserWith({{6, 0}, {2, 3}, {-1, 0}}), nullptr) << "one ahead of him";

    EXPECT_EQ(chaserWith({{6, 0}, {2, 3}, {4, 0}}), defenders[1]);
    HandTo(defenders[0], ePlayState::Runner);
    Match().m_onPostUpdate.Raise();
    EXPECT_EQ(carrier->BreakAwayClosestDefender, nullptr) << "nobody chases once the opponent has the ball";
    EXPECT_EQ(defenders[0]->BreakAwayClosestDefender, nullptr);
}

}  // namespace
}  // namespace Tests
