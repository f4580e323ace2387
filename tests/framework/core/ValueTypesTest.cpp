/*
 * Checks small value types and conversions that need no scene: easing curves, ranges, colours,
 * dictionaries and text. The cases sit at the edges, such as inputs outside a range, ranges of no
 * width and characters of several bytes. They use plain TEST without a fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Global.h"
#include "framework/core/StringExtensions.h"
#include "framework/core/values/ConversionUtils.h"
#include "framework/core/values/CurveUtils.h"
#include "framework/core/values/IntRange.h"
#include "framework/core/values/NormalisedAnimationCurve.h"

namespace KW {
namespace {

TEST(CurveUtils, EveryEasingRunsFromZeroToOneWithoutAJump) {
    for (const auto type : Engine::EnumValues<CurveUtils::CurveType>()) {
        SCOPED_TRACE(Engine::EnumName(type));
        EXPECT_NEAR(ApplyCurve(type, 0), 0, 1e-5);
        EXPECT_NEAR(ApplyCurve(type, 1), 1, 1e-5);
        // Neighbouring samples are 0.001 apart and may differ by 0.01, so a curve may be steep, up
        // to a slope of about 10, but may not jump. ASSERT stops at the first bad step to spare
        // hundreds of repeated failures.
        for (float step = 0; step < 1000; ++step)
            ASSERT_NEAR(ApplyCurve(type, step / 1000), ApplyCurve(type, (step + 1) / 1000), 0.01) << step;
    }
}

TEST(IntRange, ReachesItsMaximumOnlyAtTheEnd) {
    const IntRange range{2, 12};
    // The fraction is cut off: 0.99 gives 2 + 9.9 = 11.9, hence 11. Values outside 0 to 1 are
    // clamped to the ends.
    for (auto [delta, expected] : {std::pair{-1.0f, 2}, {0.99f, 11}, {1.0f, 12}, {3.0f, 12}})
        EXPECT_EQ(range.GetValue(delta), expected) << delta;
    EXPECT_EQ(range.GetValue(5, 0), 2);
}

TEST(NormalisedAnimationCurve, ClampsToBothRanges) {
    const NormalisedAnimationCurve curve(10, 100, 20, 200, 0, 0, 1, 2);
    // At 12.5 the input is a quarter of the way from 10 to 20, the line from 0 to 2 gives 0.5, and
    // the output is 150. At 18 the line gives 1.6, which is clamped to 1, hence 200.
    for (auto [x, expected] : {std::pair{0.0f, 100.0f}, {12.5f, 150.0f}, {18.0f, 200.0f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(x), expected) << x;
    // Both ends of the input range are 5, which leaves nothing to divide by; the answer is the
    // lower output, 1.
    EXPECT_EQ(NormalisedAnimationCurve(5, 1, 5, 2, 0, 0, 1, 1).Evaluate(9), 1);
}

TEST(ConversionUtils, AColourNeedsFourNumbers) {
    EXPECT_EQ(ConversionUtils::ConvertToColor(Engine::List{1, 0.5, "0", true}), (Engine::Color{1, 0.5f, 0, 1}));
    EXPECT_THROW(ConversionUtils::ConvertToColor(Engine::List{1, 1, 1}), Engine::ConversionError);
}

TEST(ConversionUtils, ADictionaryBecomesTextsInItsOwnOrder) {
    // The keys are out of alphabetical order on purpose, so sorting them on the way would fail the
    // comparison. A null value becomes empty text.
    const Engine::Dictionary logged{{"z", Engine::Value()}, {"count", 3}, {"on", true}, {"name", "a"}};
    const auto texts = ConversionUtils::ConvertDict(logged);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"z", ""}, {"count", "3"}, {"on", "True"}, {"name", "a"}};
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>(texts.begin(), texts.end())), expected);
}

TEST(StringExtensions, WorkOnWholeCharacters) {
    EXPECT_EQ(StringExtensions::Truncate("éèê", 2), "éè");
    EXPECT_EQ(StringExtensions::StripEmojis("go🏈€"), "go€");
    // As the services that take them count: a character beyond the first plane is two units, and never halved.
    EXPECT_EQ(StringExtensions::Utf16Length("go🏈€"), 5u);
    // The ball needs units 3 and 4, so a limit of 3 drops it whole and a limit of 4 keeps it.
    EXPECT_EQ(StringExtensions::TruncateUtf16("go🏈€", 3), "go");
    EXPECT_EQ(StringExtensions::TruncateUtf16("go🏈€", 4), "go🏈");
    EXPECT_EQ(StringExtensions::TruncateUtf16("go🏈€", 9), "go🏈€");
    // Just the first letter of the whole text is raised, and accented letters change case too.
    EXPECT_EQ(StringExtensions::ToTitleCase("éCOLE É"), "École é");
    Engine::ResetGlobals();
}

}  // namespace
}  // namespace KW
