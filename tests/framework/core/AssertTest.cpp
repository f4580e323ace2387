#include "framework/core/Assert.h"

#include "framework/core/AnalyticsRelay.h"
#include "framework/core/Debug.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using AssertTest = Tests::FrameworkTest;

TEST_F(AssertTest, AFailedCheckSendsOneEventAndLogsNothing) {
    const auto object = Engine::SceneObject::Create("Shop");
    Assert::TestFormat(true, "never formatted {9}");
    Assert::Warn(false, "never reported");
    Assert::TestFormat(false, object.Get(), "a {0}", 5);
    Assert::Test(false);

    const std::vector<Engine::Dictionary> events = TakeAnalytics("assert");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(Engine::Value(events[0]).ToString().starts_with(
        R"({"error":"True","message":"a 5","context":"Shop","stacktrace":")"));
    EXPECT_NE(events[0].At("stacktrace"), "null");
    EXPECT_EQ(events[1].At("context"), "null");
    EXPECT_EQ(TakeAssertions(""), 2);
}

TEST_F(AssertTest, ACheckThatFailsInsideAnalyticsDoesNotRecurse) {
    Engine::Object analytics;
    AnalyticsRelay::OnLog().Add(&analytics, [] { Assert::LogError("inner"); });
    Assert::LogError("outer");
    EXPECT_EQ(TakeAnalytics("assert").size(), 1u);
    EXPECT_EQ(TakeAssertions(""), 2);
}

TEST_F(AssertTest, OnlyTheThrowingFormsStopTheCallerAndEachWithItsOwnKind) {
    EXPECT_NO_THROW(Assert::Throw(true, "fine"));
    EXPECT_NO_THROW(Assert::ThrowFormatException(true, "fine"));

    try {
        Assert::ThrowFormatException(false, "not a number");
        ADD_FAILURE() << "no error was raised";
    } catch (const Assert::FormatError& error) {
        EXPECT_STREQ(error.what(), "not a number");
    }
    try {
        Assert::Throw(false, "broken");
        ADD_FAILURE() << "no error was raised";
    } catch (const Assert::FormatError&) {
        ADD_FAILURE() << "a general error was raised as a format error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "broken");
    }
    // Neither is a report.
    EXPECT_TRUE(TakeAnalytics("assert").empty());
}

TEST_F(AssertTest, DebugJoinsAndFormatsItsArguments) {
    Debug::LogErrorCat("a", nullptr, 3, " ", DebugUtils::Print(Engine::Vector2(1, 2.25f)));
    Debug::LogException(std::runtime_error("broken"));
    EXPECT_EQ(TakeErrors("a3 1.000, 2.250"), 1);
    EXPECT_EQ(TakeErrors("broken"), 1);
}

}  // namespace
}  // namespace KW
