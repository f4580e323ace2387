#include "engine/render/effects/ParticleSystem.h"

#include "engine/core/Random.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using ParticleSystemTest = Tests::EngineTest;

Handle<ParticleSystem> MakeSystem(std::string_view fields, std::string_view children = "") {
    return Tests::InstantiateXml(fmt::format("<Object><ParticleSystem {}/>{}</Object>", fields, children))
        ->GetComponent<ParticleSystem>();
}

TEST_F(ParticleSystemTest, AOneShotWaitsEmitsAndEndsWithItsLastParticle) {
    const auto system =
        MakeSystem(R"(looping="false" startDelay="0.5" duration="1" burst="5" rate="10.5" lifetime="2")");
    StepSeconds(0.4);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_EQ(system->ParticleCount(), 0);
    StepSeconds(1.3);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 15);
    StepSeconds(2);
    EXPECT_FALSE(system->IsPlaying());

    system->Play();
    StepSeconds(0.58);
    EXPECT_GE(system->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, StoppingReachesChildrenAndLetsParticlesLive) {
    const auto system =
        MakeSystem(R"(rate="30" prewarm="true" maxParticles="20")", "<Object><ParticleSystem/></Object>");
    const auto child = system->GetTransform()->GetChild(0)->GetComponent<ParticleSystem>();
    system->Stop(false);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 20);
    system->Stop();
    EXPECT_FALSE(child->IsPlaying());
    system->GetSceneObject()->SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SystemsMoveInTheOrderOfTheirEnablingWhicheverPlaysFirst) {
    // Each draws its particle's start from the cosmetic stream as it moves, so the order shows in where they start.
    const auto firstStart = [this](bool secondPlaysFirst) {
        constexpr std::string_view Fields =
            R"(playOnEnable="false" shape="Sphere" radius="1" startSpeed="0" burst="1" maxParticles="1")";
        const auto first = MakeSystem(Fields);
        const auto second = MakeSystem(Fields);
        Step();
        for (const auto& system : secondPlaysFirst ? std::array{second, first} : std::array{first, second})
            system->Play();
        Random::SeedAll(7);
        Step();
        const Vector3 start = first->WorldBounds().Min();
        first->GetSceneObject()->SetActive(false);
        second->GetSceneObject()->SetActive(false);
        return start;
    };
    EXPECT_EQ(firstStart(true), firstStart(false));
}

TEST_F(ParticleSystemTest, WorldParticlesAreLeftAlongTheWayWithoutTouchingTheSharedStream) {
    Random untouched = Random::Shared();
    const auto system = MakeSystem(R"(space="World" rateOverDistance="2" startSpeed="0" startSize="0")");
    system->GetTransform()->SetPosition({10, 0, 0});
    Step();
    system->Stop();
    system->GetTransform()->SetPosition({50, 0, 0});

    EXPECT_EQ(system->ParticleCount(), 20);
    EXPECT_NEAR(system->WorldBounds().Min().x, 0.5f, 0.01f);
    EXPECT_NEAR(system->WorldBounds().Max().x, 10, 0.01f);
    EXPECT_EQ(Random::Shared().NextBits(), untouched.NextBits());
}

}  // namespace
}  // namespace Engine
