/*
 * Checks the fuel worked out from a start time, a cap and a period, then the emptying and filling
 * of a PlayerFuel object.
 */
#include "framework/server/player/PlayerFuel.h"

#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using KW::Server::PlayerFuel;

using Fuel = FrameworkTest;

TEST_F(Fuel, GrowsOneUnitAPeriodUpToTheCap) {
    struct Case {
        double elapsed;
        float period;
        int fuel;
        float wait;
    };
    // After 9000 s at 3600 s a unit, 2.5 units have grown: 2 count, and half a period, 1800 s, is
    // left to wait. 86400 s would make 24, held to the cap of 5.
    for (const Case c : {Case{0, 3600, 0, 3600}, {9000, 3600, 2, 1800}, {86400, 3600, 5, 0}, {0, 0, 5, 0}}) {
        float wait = -1;
        EXPECT_EQ(PlayerFuel::GetFuel(StartUtc - c.elapsed, 5, c.period, wait), c.fuel) << c.elapsed;
        EXPECT_FLOAT_EQ(wait, c.wait) << c.elapsed;
    }
}

TEST_F(Fuel, ATimerNeverSetIsAFullTankHoweverSlowItFills) {
    for (const float period : {3600.0f, 3.6e9f}) {
        float wait = -1;
        EXPECT_EQ(PlayerFuel::GetFuel(0, 5, period, wait), 5) << period;
        EXPECT_EQ(wait, 0) << period << ": no countdown from the epoch";
    }
}

TEST_F(Fuel, EmptiesAfterAFill) {
    PlayerFuel fuel;
    fuel.Init(5, 3600);
    fuel.EmptyFuel();
    fuel.FillFuel();
    EXPECT_EQ(fuel.GetFuel(), 5);
    fuel.EmptyFuel();
    EXPECT_EQ(fuel.GetFuel(), 0);
}

}  // namespace
}  // namespace Tests
