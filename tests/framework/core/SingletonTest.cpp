/*
 * Covers the objects that the framework finds through static access, and its time conversions.
 * SyncedTime keeps one current instance, taken over by whichever wakes last, while the tracked
 * types keep lists that follow each object's life. The tests spawn, disable and destroy objects
 * and then read the static side. The rest check how seconds are rounded between the two epochs,
 * dates and the device's clock.
 */
#include "engine/core/Time.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/TimeUtils.h"
#include "framework/core/TrackedObject.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

// Shares the instance slot of SyncedTime, its base, and its fixed 42 shows which object answers a
// static call.
struct StoppedClock : SyncedTime {
    double GetCurrentTimeInSeconds_Instance() override { return 42; }
};
struct Marker : TrackedObject<Marker> {};
struct ActiveMarker : TrackedActiveObject<ActiveMarker> {};

using SingletonTest = Tests::FrameworkTest;

TEST_F(SingletonTest, TheLastToWakeWinsAndALiveRivalIsReported) {
    EXPECT_FALSE(SyncedTime::IsSynced());
    Spawn<SyncedTime>();
    EXPECT_TRUE(SyncedTime::IsSynced());
    EXPECT_EQ(SyncedTime::GetCurrentTimeInSeconds(), StartUtc);

    const auto second = Spawn<StoppedClock>();
    EXPECT_EQ(SyncedTime::GetCurrentTimeInSeconds(), 42);
    EXPECT_EQ(TakeAssertions("Singleton created twice - KW::SyncedTime"), 1);

    second->DestroyImmediate();
    // The first clock is still alive but does not get its place back; the slot stays empty until
    // another one wakes.
    EXPECT_FALSE(SyncedTime::Instance());
    const auto third = Spawn<SyncedTime>();
    EXPECT_EQ(SyncedTime::Instance(), third);
}

TEST_F(SingletonTest, TrackedListsFollowTheLifecycle) {
    const auto a = Spawn<ActiveMarker>();
    const auto b = Spawn<ActiveMarker>();
    // Disabling takes a off the list and enabling appends it again, hence b before a.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(ActiveMarker::GetInstances(), (std::vector{b, a}));

    const auto marker = Spawn<Marker>();
    // A TrackedObject stays listed while disabled and leaves when it is destroyed.
    marker->SetEnabled(false);
    EXPECT_EQ(Marker::GetInstances().size(), 1u);
    marker->DestroyImmediate();
    EXPECT_TRUE(Marker::GetInstances().empty());
}

TEST(TimeUtils, ConvertsBetweenEpochsAndDates) {
    using namespace TimeUtils;
    EXPECT_EQ(ConvertUnixToKWTime(UNIX_TO_KW_TIME), 0.0f);
    EXPECT_EQ(ConvertKWToUnixTime(0), UNIX_TO_KW_TIME);
    // In September 2025 a float holds the framework's time to the nearest 32 seconds.
    constexpr double september2025 = 1757000000;
    // The two neighbouring floats meet halfway at 400001616, so ten seconds past rounds down and
    // seventeen rounds up.
    for (auto [past, expected] : {std::pair{10.0, 400001600.0f}, {17.0, 400001632.0f}})
        EXPECT_EQ(ConvertUnixToKWTime(september2025 + past), expected) << past;
    EXPECT_EQ(ConvertToUnixTime(START_OF_KW_TIME), UNIX_TO_KW_TIME);
    EXPECT_EQ(ConvertToUnixTime(UnixTimeStampToDateTime(1750000000.5)), 1750000000.5);
    EXPECT_THROW(UnixTimeStampToDateTime(1e300), std::out_of_range);
}

TEST_F(SingletonTest, TheDevicesTimestampIsTheWholeSecond) {
    // Rounding to the nearest second would already give the next one, so the timestamp has to cut
    // the fraction off.
    Engine::Time::Skip(0.999);
    EXPECT_EQ(TimeUtils::GetCurrentTimestamp(), StartUtc);
    EXPECT_EQ(SyncedTime::GetCurrentTimeInSeconds(), StartUtc + 0.999) << "the clock itself keeps its milliseconds";
}

}  // namespace
}  // namespace KW
