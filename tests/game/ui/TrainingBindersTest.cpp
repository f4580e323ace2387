/*
 * Loads small pieces of UI markup, sets the variables they are bound to and steps time, to check
 * how a bar animates across whole units and when an indicator is active.
 */
#include "engine/ui/Image.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using TrainingBinders = BindingTest;

// The shape has two binders, one following "v" and one following "max", so a test moves the bar
// through variables alone. A change takes half a second per sweep.
constexpr const char* kBar =
    R"(<Shape type="Filled" fillAmount="0"><DD_OverflowInterpImageFillAmount variableName="v" increaseTime="0.5"
        decreaseTime="0.5"/><DD_SetOverflowInterpImageFillAmountMax variableName="max"/></Shape>)";

TEST_F(TrainingBinders, TheFillSweepsOncePerWholeUnitCrossedAndLandsOnTheFraction) {
    Load(kBar);
    const auto fill = [this] { return First<Image>()->FillAmount(); };
    Set("max", 10);
    Set("v", 2.3F);
    EXPECT_NEAR(fill(), 0.3F, 1e-4F) << "the first value is shown at once";

    Set("v", 4.6F);
    // From 2.3 to 4.6 the value crosses 3 and 4, so the bar fills twice before it stops at 0.6.
    // The samples fall inside the first and second sweeps.
    StepSeconds(0.3);
    EXPECT_GT(fill(), 0.65F) << "the first sweep runs past the target, towards full";
    StepSeconds(0.5);
    EXPECT_LT(fill(), 0.9F) << "a second sweep started again from empty";
    StepSeconds(2);
    EXPECT_NEAR(fill(), 0.6F, 1e-4F);

    Set("v", 2.3F);
    StepSeconds(3);
    EXPECT_NEAR(fill(), 0.3F, 1e-4F);

    // Less than one unit down across a whole number: no sweep, but the bar wraps to full and falls.
    Set("v", 3.2F);
    StepSeconds(3);
    Set("v", 2.9F);
    Step();
    EXPECT_GT(fill(), 0.9F);
    StepSeconds(2);
    EXPECT_NEAR(fill(), 0.9F, 1e-4F);

    Set("max", 3);
    // 3.5 is past the maximum of 3, so the bar stays full and does not show the fraction 0.5.
    Set("v", 3.5F);
    StepSeconds(3);
    EXPECT_EQ(fill(), 1) << "at the maximum the bar is full";
}

TEST_F(TrainingBinders, TheIndicatorShowsOnlyWhileTheValueHasJustRisen) {
    Load(R"(<Box><Box name="Up"><DD_ActivateOnValueIncreased variableName="n"/></Box></Box>)");
    const auto shown = [this] { return Find("Box/Up")->ActiveSelf(); };
    // The first value counts as a rise, the repeated 1 does not, and any fall hides the indicator
    // until the next rise.
    for (const auto& [value, expected] :
         {std::pair{1, true}, {1, false}, {3, true}, {2, false}, {0, false}, {5, true}}) {
        Set("n", value);
        EXPECT_EQ(shown(), expected) << value;
    }
}

}  // namespace
}  // namespace Tests
