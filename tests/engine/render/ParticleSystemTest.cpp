#include "engine/render/effects/ParticleSystem.h"

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Graphics.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/GraphicsTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using ParticleSystemTest = Tests::EngineTest;
/// With the graphics started, where particles are drawn.
using DrawnParticleSystemTest = Tests::GraphicsTest;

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

TEST_F(DrawnParticleSystemTest, SystemsMoveInTheOrderOfTheirEnablingWhicheverPlaysFirst) {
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

TEST_F(DrawnParticleSystemTest, WorldParticlesAreLeftAlongTheWayWithoutTouchingTheSharedStream) {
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

TEST_F(DrawnParticleSystemTest, SystemsPlayAndGoIdleAtTheSameFramesHeadless) {
    // A one-shot with a delay, a cap and lives of random length that plays again, a stream over distance, a prewarmed
    // loop that is stopped, and a capped ring: all that the game can read of them, in each frame, and the stream after
    // them.
    const auto timeline = [this] {
        const std::array systems{
            MakeSystem(R"(looping="false" startDelay="0.2" duration="0.5" burst="8" rate="30" maxParticles="12"
                          lifetime="0.1 0.9")"),
            MakeSystem(R"(space="World" rateOverDistance="4" shape="Sphere" radius="1" lifetime="0.2 0.6")"),
            MakeSystem(R"(prewarm="true" rate="20" shape="Box" lifetime="0.3 0.7")"),
            MakeSystem(R"(rate="25" shape="Circle" radius="2" maxParticles="9" lifetime="0.2 0.5")")};
        std::vector<std::tuple<bool, bool, int>> states;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 30) systems[2]->Stop();
            if (frame == 60) systems[0]->Play();
            systems[1]->GetTransform()->SetPosition({frame * 0.1f, 0, 0});
            Step();
            for (const auto& system : systems)
                states.emplace_back(system->IsEmitting(), system->IsPlaying(), system->ParticleCount());
        }
        const std::uint32_t next = Random::Cosmetic().NextBits();
        RestartEngine();
        return std::pair(states, next);
    };
    const auto drawn = timeline();
    Graphics::Stop();
    const auto headless = timeline();
    Graphics::Start();
    EXPECT_EQ(headless, drawn);
}

TEST_F(DrawnParticleSystemTest, ParticlesMadeHeadlessAreNeverDrawn) {
    Graphics::Stop();
    const auto system = MakeSystem(R"(space="World" rate="60" startSpeed="0" startSize="0" lifetime="1")");
    system->GetTransform()->SetPosition({50, 0, 0});
    Step(3);
    Graphics::Start();
    Step();
    // The three frames' particles are still alive, but the bounds hold only the new frame's, which start where the
    // object is rather than along the way that it came while headless.
    EXPECT_EQ(system->ParticleCount(), 8);
    EXPECT_EQ(system->WorldBounds().Min(), Vector3(50, 0, 0));
    EXPECT_EQ(system->WorldBounds().Max(), Vector3(50, 0, 0));
}

}  // namespace
}  // namespace Engine
