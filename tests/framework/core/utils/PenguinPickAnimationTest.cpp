/*
 * Checks that the component picks its animator state at random without drawing from the shared
 * random stream.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

using PenguinPickAnimationTest = Tests::FrameworkTest;

TEST_F(PenguinPickAnimationTest, PicksAmongAllButTheLastState) {
    std::set<std::string> picked;
    // A clip chosen for show draws nothing from the stream that decides matches.
    Engine::Random::Shared().Seed(7);
    // A separate generator with the same seed foretells the shared stream's next value; a single
    // draw by the component would shift it.
    const std::uint32_t next = Engine::Random(7).NextBits();
    for (int round = 0; round < 30; ++round) {
        const auto penguin = Tests::InstantiateXml(R"(
            <Object>
              <Animator><controller><AnimatorController><Layer>
                <State name="Idle"/><State name="0"/><State name="1"/><State name="2"/>
              </Layer></AnimatorController></controller></Animator>
              <PenguinPickAnimation numberOfAnimations="3"/>
            </Object>)");
        Step(2);
        picked.emplace(penguin->GetComponent<Engine::Animator>()->CurrentState().name);
    }
    // With three animations the pick is 0 or 1, and state 2 is left out.
    EXPECT_EQ(picked, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(Engine::Random::Shared().NextBits(), next);
}
