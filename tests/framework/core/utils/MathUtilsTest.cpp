/*
 * Fixes the numeric results of the wrapping, statistics, geometry and text helpers, and the
 * repeatability and range of the random generator. Inputs are mostly picked so that the answer is
 * exact and can be worked out by hand.
 */
#include "framework/core/utils/MathUtils.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/Culture.h"
#include "framework/core/utils/KWRandom.h"
#include "tests/support/engine/Required.h"

using namespace KW::MathUtils;

TEST(MathUtils, WrapsWithBothBoundsInsideTheRange) {
    // Both bounds belong to the range, so 0 to 9 has ten values and 12 becomes 12 - 10 = 2. Floats
    // follow the same rule with a length of 361: 370 gives 9, not 10. INT_MIN covers the case
    // where subtracting the lower bound would overflow an int.
    EXPECT_EQ(Wrap(12, 0, 9), 2);
    EXPECT_EQ(Wrap(-1, 0, 9), 9);
    EXPECT_EQ(Wrap(5, 3, 3), 3);
    EXPECT_EQ(Wrap(INT_MIN, 1, 2), 2);
    EXPECT_EQ(Wrap(370.0f, 0.0f, 360.0f), 9.0f);
    EXPECT_EQ(Wrap(-371.0f, 0.0f, 360.0f), 351.0f);
}

TEST(MathUtils, SummarisesNumbers) {
    EXPECT_EQ(Percent(5, 0), 0);
    EXPECT_EQ(Percent(15, 10), 100);
    EXPECT_EQ(Percent(-1, 10), 0);
    // Both results divide by one less than the count: 0.5 / 1 has the root 0.7071, and 8 / 2 has
    // the root 2.
    EXPECT_NEAR(GetStandardDeviation(std::vector{1, 2}, false), 0.7071f, 1e-4f);
    EXPECT_EQ(GetStandardDeviation(std::vector{2, 4, 6}, true), 2.0f);
}

TEST(MathUtils, FindsWhenMovingCirclesTouch) {
    float later = 0, earlier = 0;
    // The gap of 10 closes at speed 2 and the radii add up to 2, so the circles touch at (10 - 2)
    // / 2 = 4 and part at (10 + 2) / 2 = 6. The result counts the distinct times.
    EXPECT_EQ(GetCircleCollisionTime({0, 0}, {1, 0}, {10, 0}, {-1, 0}, 1, 1, later, earlier), 2);
    EXPECT_EQ(Vector2(earlier, later), Vector2(4, 6));
    EXPECT_EQ(GetCircleCollisionTime({0, 0}, {1, 0}, {10, 2}, {0, 0}, 1, 1, later, earlier), 1);
    EXPECT_EQ(Vector2(earlier, later), Vector2(10, 10));
    EXPECT_EQ(GetCircleCollisionTime({0, 0}, {1, 0}, {10, 5}, {0, 0}, 1, 1, later, earlier), 0);
    EXPECT_EQ(Vector2(earlier, later), Vector2(0, 0));
}

TEST(MathUtils, IntersectsSegmentsLinesAndPlanes) {
    Vector2 point;
    EXPECT_TRUE(Intersects({0, 0}, {4, 4}, {0, 2}, {2, 0}, false, point));
    EXPECT_EQ(point, Vector2(1, 1));
    EXPECT_FALSE(Intersects({0, 0}, {4, 0}, {2, 1}, {2, 3}, false, point));
    EXPECT_TRUE(Intersects({0, 0}, {4, 0}, {2, 1}, {2, 3}, true, point));
    EXPECT_EQ(point, Vector2(2, 0));
    EXPECT_FALSE(Intersects({0, 0}, {4, 0}, {0, 1}, {4, 1}, true, point));

    Vector3 first, second;
    EXPECT_EQ(GetLineSegmentSphereIntersections({0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 2, first, second), 2);
    EXPECT_EQ(Vector2(first.x, second.x), Vector2(3, 7));
    // Starting at the centre leaves one crossing, at 7. The second point still held 7 from the
    // call before, so its 0 shows that unused outputs are cleared.
    EXPECT_EQ(GetLineSegmentSphereIntersections({5, 0, 0}, {10, 0, 0}, {5, 0, 0}, 2, first, second), 1);
    EXPECT_EQ(Vector2(first.x, second.x), Vector2(7, 0));

    EXPECT_TRUE(GetLineIntersectingTwoPlanes({3, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 0}, first, second));
    EXPECT_EQ(first, Vector3(3, 2, 0));
    EXPECT_EQ(second, Vector3(0, 0, 1));
    EXPECT_FALSE(GetLineIntersectingTwoPlanes({3, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 0, 0}, first, second));
}

TEST(MathUtils, FindsClosestPoints) {
    EXPECT_EQ(GetClosestPointOnLineSegment(Vector2(0, 0), {4, 0}, {9, 3}), Vector2(4, 0));
    EXPECT_EQ(GetClosestPointOnLineSegment(Vector2(1, 1), {1, 1}, {9, 3}), Vector2(1, 1));
    EXPECT_EQ(GetClosestPositionOnLine({1, 0, 0}, {2, 0, 0}, {-5, 3, 0}), Vector3(-5, 0, 0));
    EXPECT_EQ(GetClosestPointOnLineToOtherLine({0, 0, 0}, {2, 0, 0}, {1, 1, -2}, {1, 0, 1}), Vector3(3, 0, 0));
}

TEST(MathUtils, KnowsWhichWayRoundThingsGo) {
    // Angles run clockwise from the first direction, so a quarter turn the other way is 270. A
    // tiny difference has to give 0 and not nearly 360.
    EXPECT_FLOAT_EQ(AngleBetween({1, 0}, {0, 1}), 270);
    EXPECT_FLOAT_EQ(AngleBetween({1, 0}, {0, -1}), 90);
    EXPECT_EQ(AngleBetween({1, 0}, {1, 1e-9f}), 0);
    EXPECT_EQ(AngleBetween({0, 0}, {0, 1}), 0);
    EXPECT_TRUE(InsideTriangle({0, 0}, {4, 0}, {0, 4}, {2, 2}));
    EXPECT_FALSE(InsideTriangle({0, 0}, {4, 0}, {0, 4}, {3, 2}));
}

TEST(MathUtils, ExtractsADecimalInAnyCulture) {
    // German writes decimals with a comma, yet 3.25 must still be read. The plain 3 before it is
    // skipped for want of a fraction.
    Engine::Culture::SetCurrent(Tests::Required(Engine::Culture::Find("de-DE"), "de-DE"));
    EXPECT_EQ(ExtractFloat("OpenGL 3 ES 3.25 v1.0", -1), 3.25f);
    EXPECT_EQ(ExtractFloat("version 3", -1), -1);
}

TEST(KWRandom, RepeatsItsSequenceAndCoversItsRange) {
    KW::KWRandom first(INT_MAX - 50), second(INT_MAX - 50);
    for (int draw = 0; draw < 100; ++draw) ASSERT_EQ(first.Random(), second.Random());

    KW::KWRandom dice(5);
    std::set<int> seen;
    for (int draw = 0; draw < 1000; ++draw) seen.insert(dice.Range(2, 6));
    EXPECT_EQ(seen, (std::set{2, 3, 4, 5}));
}
