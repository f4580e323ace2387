/*
 * Drives NotificationsAndroid against a fake phone that stands in for the Java side. Canned
 * replies go into `answers` under the Java method's name, and what the game passed in its latest
 * call is read back from `lastArguments` under the same kind of key. The tests follow a
 * notification from the permission check to the arguments of its schedule call, then the
 * permission itself, then the data read at launch. A reply has to be in place before the call that
 * reads it, which for checkSelfPermission means before the constructor.
 */
#include "game/app/services/NotificationsAndroid.h"

#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/SyncedTime.h"
#include "tests/support/framework/FakeAndroid.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using Brim::NotificationsAndroid;
using Engine::JavaValue;

class PhoneNotifications : public FrameworkTest {
protected:
    FakeAndroid& m_phone = FakeAndroid::Install();
};

TEST_F(PhoneNotifications, PostOnOneChannelAtTheirTimeAndClearWhatWasShownAtStart) {
    // Android answers 0 for a granted permission and -1 for a denied one; 7 is the id that
    // SetupNotification has to hand back.
    m_phone.answers.insert({{"checkSelfPermission", 0}, {"schedule", 7}});
    NotificationsAndroid notifications("icon_small", "");
    EXPECT_TRUE(notifications.PermissionGranted());
    EXPECT_TRUE(m_phone.lastArguments.contains("cancelShown"));

    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // The nearer time goes last because `lastArguments` keeps the latest call: the checks below
    // must see 30 seconds, not 90.
    for (const double delay : {90.0, 30.0})
        EXPECT_EQ(notifications.SetupNotification(
                      {.m_id = "a", .m_title = "Ready", .m_message = "Go", .m_ts = now + delay, .m_customData = {}}),
                  7);
    const JavaValue::Array& channel = m_phone.lastArguments.at("createChannel");
    EXPECT_EQ(channel.at(1).Text(), "brim_common");
    EXPECT_EQ(channel.at(3).Text(), "Common notifications");
    EXPECT_EQ(channel.at(4).As<std::int32_t>(), 3);

    const JavaValue::Array& posted = m_phone.lastArguments.at("schedule");
    EXPECT_EQ(posted.at(1).Text(), "brim_common");
    EXPECT_EQ((std::vector<std::string>{posted.at(2).Text(), posted.at(3).Text()}),
              (std::vector<std::string>{"Ready", "Go"}));
    // The time is passed in milliseconds, hence the division; the tolerance covers the time that
    // passes between posting and checking.
    const double fireSeconds = static_cast<double>(posted.at(4).As<std::int64_t>()) / 1000;
    EXPECT_NEAR(fireSeconds, Engine::Time::UtcNow() + 30, 1.5);
    EXPECT_TRUE(posted.at(5).As<bool>()) << "a tap dismisses it";
    EXPECT_EQ(posted.at(6).Text(), "icon_small");
    EXPECT_TRUE(posted.at(8).IsNull()) << "no custom data";
}

TEST_F(PhoneNotifications, OldVersionsAllowWithoutAskingAndNewOnesReadTheAnswerWhenFocusReturns) {
    m_phone.answers.insert({{"checkSelfPermission", -1}});
    // Android asks for this permission at run time from API 33 on, so at 31 it is granted without
    // a request, even though the phone still answers -1.
    Engine::SystemInfo::Get().operatingSystem = "Android OS 12 / API-31";
    NotificationsAndroid notifications("", "");
    EXPECT_FALSE(notifications.PermissionGranted());
    EXPECT_FALSE(notifications.AskForPermission());
    EXPECT_TRUE(notifications.PermissionGranted());

    Engine::SystemInfo::Get().operatingSystem = "Android OS 14 / API-34";
    // Clears the grant left by the old version's path, which would make AskForPermission return
    // false at once.
    notifications.SetPermissionGranted(false);
    EXPECT_TRUE(notifications.AskForPermission());
    EXPECT_EQ(m_phone.lastArguments.at("requestPermission").at(0).Text(), "android.permission.POST_NOTIFICATIONS");
    // The new answer is noticed only on gaining focus; losing it leaves the flag as it was.
    m_phone.answers["checkSelfPermission"] = 0;
    notifications.OnApplicationFocus(false);
    EXPECT_FALSE(notifications.PermissionGranted());
    notifications.OnApplicationFocus(true);
    EXPECT_TRUE(notifications.PermissionGranted());
    EXPECT_FALSE(notifications.AskForPermission()) << "already allowed";
}

TEST_F(PhoneNotifications, OnlyAnObjectCountsAsTheDataOfTheNotificationThatOpenedTheApp) {
    NotificationsAndroid notifications("", "");
    // "[1]" is valid JSON but no object, so parsing alone does not suffice.
    for (const auto& [data, expected] : std::vector<std::pair<const char*, bool>>{
             {R"({"screen":"crates"})", true}, {"[1]", false}, {"", false}, {"{broken", false}}) {
        m_phone.answers["lastOpenedData"] = data;
        EXPECT_EQ(notifications.GetLastNotificationData().has_value(), expected) << data;
    }
    m_phone.answers["lastOpenedData"] = R"({"screen":"crates"})";
    EXPECT_EQ(notifications.GetLastNotificationData()->Get("screen").ToString(), "crates");
}

}  // namespace
}  // namespace Tests
