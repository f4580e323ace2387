/*
 * Checks number conversion, rotations, damping, curves and random draws against results worked out
 * beforehand. Near allows for rounding where a position is compared. Where two functions must
 * agree, such as YawAngle with EulerAngles or RotateTowards with Slerp, the comparison is exact,
 * so a change to one of them has to keep the other's last bit. The random test at the end seeds
 * shared state and finishes with ResetGlobals.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Curve.h"
#include "engine/core/Global.h"
#include "engine/core/Random.h"

namespace Engine {
namespace {

// Passes when the points are less than a thousandth apart. On failure it prints the actual vector.
testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
    if (Distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Math, ConvertsAnyFloatToInt) {
    // Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    // Not-a-number becomes 0, and values beyond the range of int stop at its ends.
    EXPECT_EQ(ToInt(NAN), 0);
    EXPECT_EQ(FloorToInt(1e30), INT32_MAX);
    EXPECT_EQ(CeilToInt(-INFINITY), INT32_MIN);
}

TEST(Math, RotatesInLeftHandedSpace) {
    EXPECT_TRUE(Near(Euler({0, 90, 0}) * Axis::Forward, Axis::Right));
    EXPECT_TRUE(Near(Euler({90, 0, 0}) * Axis::Forward, -Axis::Up));
    // Fixes the order of the turns: roll takes right to up, pitch takes up to forward, and yaw
    // takes forward back to right. Another order can end elsewhere.
    EXPECT_TRUE(Near(Euler({90, 90, 90}) * Axis::Right, Axis::Right));
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90, 1e-3);
    // At a pitch of 90 or 270, yaw and roll turn about the same line, so these cases have no roll
    // and can come back unchanged.
    for (const Vector3& angles : {Vector3(10, 200, 30), {350, 0, 0}, {90, 40, 0}, {270, 300, 0}})
        EXPECT_TRUE(Near(EulerAngles(Euler(angles)), angles));
}

TEST(Math, ReadsTheHeadingAloneAsEulerAnglesDo) {
    // Straight up and straight down take their heading from the right axis instead. Within a hair of straight up,
    // the forward axis on the ground is just long enough for a heading, or just too short, though either part of it
    // alone is too short.
    for (const Vector3& angles : {Vector3(10, 200, 30),
                                  {350, 0, 0},
                                  {0, 359.99f, 0},
                                  {90, 40, 0},
                                  {270, 300, 20},
                                  {-90, 135, 45},
                                  {0, -0.00001f, 0},
                                  {89.9937f, 45, 0},
                                  {89.9963f, 45, 0}})
        EXPECT_EQ(YawAngle(Euler(angles)), EulerAngles(Euler(angles)).y) << angles.x << " " << angles.y;
    EXPECT_EQ(YawAngle(Quaternion(2, 0, 0, 0)), 0);
    // To the last bit, for turns all round and rotations of other lengths.
    for (float pitch = -90; pitch <= 90; pitch += 22.5f) {
        // Steps of 22.5 are exact in a float, so the pitch lands on both -90 and 90, where the
        // heading is hardest to read.
        for (float yaw = 0; yaw < 360; yaw += 37) {
            for (const float length : {1.0f, 0.5f, 3.0f}) {
                const Quaternion rotation = Euler({pitch, yaw, 15}) * length;
                EXPECT_EQ(YawAngle(rotation), EulerAngles(rotation).y) << pitch << " " << yaw << " " << length;
            }
        }
    }
}

TEST(Math, TurnsTowardsARotationAsSlerpWouldByTheMostItMay) {
    const Quaternion from = Euler({10, 20, 0});
    for (const Vector3& angles : {Vector3(10, 20.00001f, 0), {10, 50, 0}, {-80, 200, 30}, {0, 340, 0}, {170, 10, 0}}) {
        // A quaternion and its negation are the same rotation, so both signs of each target are
        // tried.
        for (const Quaternion& to : {Euler(angles), -Euler(angles)}) {
            for (const float most : {0.5f, 5.0f, 90.0f, 400.0f}) {
                const float angle = Angle(from, to);
                // An angle of 0 would divide by zero, so the target itself is expected there. With
                // 400 the fraction is above 1, which must also match Slerp.
                EXPECT_EQ(RotateTowards(from, to, most), angle == 0 ? to : Slerp(from, to, most / angle))
                    << angles.y << " " << most;
            }
        }
    }
    // No turn is needed here, yet the result takes the target's sign.
    EXPECT_EQ(RotateTowards(from, -from, 1), -from);
}

TEST(Math, LooksAlongAnyDirection) {
    for (const Vector3& direction : {Vector3(1, 2, -3), Axis::Up, -Axis::Up, -Axis::Forward}) {
        EXPECT_TRUE(Near(LookRotation(direction) * Axis::Forward, Normalized(direction)));
        // Turning a direction into its opposite has no single axis, so only the end of the turn is
        // checked.
        EXPECT_TRUE(Near(FromToRotation(-direction, direction) * -direction, direction));
    }
    // The right axis stays level, which means that looking along a direction adds no roll.
    EXPECT_NEAR((LookRotation({1, 2, -3}) * Axis::Right).y, 0, 1e-5);
    // A zero direction has no heading and gives no rotation.
    EXPECT_EQ(LookRotation({0, 0, 0}), NoRotation);
}

TEST(Math, SlerpTurnsAVectorAlongTheGround) {
    // Length and angle are blended separately: halfway from 1 to 3 is 2, at 45 degrees, so each
    // part is the root of 2.
    EXPECT_TRUE(Near(Slerp(Axis::Forward, Axis::Right * 3.0f, 0.5f), {std::sqrt(2.0f), 0, std::sqrt(2.0f)}));
    EXPECT_TRUE(Near(Slerp(Axis::Forward, -Axis::Forward, 0.5f), Axis::Right));
    // A zero vector has no direction to turn from, so only the length grows.
    EXPECT_TRUE(Near(Slerp(Vector3(0), Axis::Right, 0.5f), Axis::Right * 0.5f));
}

TEST(Math, SmoothDampSettlesWithoutOvershooting) {
    // The second start is far too fast for a distance of 10, which would carry the value past its
    // target if nothing held it.
    for (float velocity : {0.0f, 500.0f}) {
        float value = 0;
        for (int frame = 0; frame < 60; ++frame) {
            value = SmoothDamp(value, 10, velocity, 0.2f, 1.0f / 30);
            ASSERT_LE(value, 10);
        }
        EXPECT_NEAR(value, 10, 1e-3);
    }
}

TEST(Curve, InterpolatesStepsAndWraps) {
    // The keys are given out of order on purpose of the lookup: times before 0 give the first
    // value, and times after 2 give the last.
    Curve curve = Curve::Through({{2, 2}, {0, 0}, {1, 2}});
    for (auto [time, value] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.5f}, {1.5f, 2.0f}, {9.0f, 2.0f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
    curve.wrap = eWrapMode::Loop;
    // The keys span 2 seconds, so 2.25 wraps to 0.25, where the value is 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(2.25f), 0.5f);
    curve.wrap = eWrapMode::PingPong;
    // The second pass runs backwards: 3.75 is 0.25 before the end at 4, so it reads the curve at
    // 0.25.
    EXPECT_FLOAT_EQ(curve.Evaluate(3.75f), 0.5f);
    // An infinite tangent turns the segment into a step that holds its first value until the next
    // key.
    curve.keys[0].outTangent = INFINITY;
    EXPECT_EQ(curve.Evaluate(0.9f), 0);

    // A quarter of the way along, 3t² - 2t³ is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 2, 1).Evaluate(0.5f), 0.15625f);
    // Both keys lie at the same time, so the segment has no length; the first value is returned.
    EXPECT_EQ(Curve::Linear(1, 5, 1, 6).Evaluate(1), 5);
}

TEST(Random, RangesLeaveOutTheirEnd) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(random.Range(-2, 3));
    EXPECT_EQ(seen, (std::set{-2, -1, 0, 1, 2}));
    // An empty range gives its start.
    EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(Random, CosmeticDrawsLeaveTheSharedStreamAlone) {
    Random::SeedAll(7);
    const std::uint32_t first = Random::Shared().NextBits();
    // Seeding again with the same number restarts the stream. The cosmetic draw comes before the
    // shared one, which must still give the first value.
    Random::SeedAll(7);
    EXPECT_NE(Random::Cosmetic().NextBits(), first);
    EXPECT_EQ(Random::Shared().NextBits(), first);
    ResetGlobals();
}

}  // namespace
}  // namespace Engine
