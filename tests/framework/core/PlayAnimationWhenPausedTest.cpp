/*
 * Checks that an animation clip keeps its pace while the time scale is zero.
 */
#include "engine/core/Time.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using PlayAnimationWhenPausedTest = FrameworkTest;

TEST_F(PlayAnimationWhenPausedTest, TheClipRunsOnThroughAPauseWithoutAJump) {
    const auto object = InstantiateXml(R"(<Object><PlayAnimationWhenPaused/><ClipPlayer playOnEnable="true"><clips>
        <Clip name="Slide">
          <Track field="Transform.position"><Key time="0" value="0"/><Key time="10" value="10 0 0"/></Track>
        </Clip></clips></ClipPlayer></Object>)");
    StepSeconds(2);
    // The clip moves one unit a second, so x is 2 here; the next second passes at scale zero and
    // must still bring it to 3.
    Engine::Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_NEAR(object->GetTransform()->LocalPosition().x, 3, 0.01f);
}

}  // namespace
}  // namespace Tests
