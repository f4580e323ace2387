/*
 * Fails checks on purpose and reads back what they left behind: analytics events, assertion and
 * error counts taken through the fixture, and lines on the developer console. Assert's checks
 * report and let the caller go on, its throwing forms raise an error and send no event, and
 * Debug's own Assert does nothing at all.
 */
#include "framework/core/Assert.h"

#include "framework/core/AnalyticsRelay.h"
#include "framework/core/Debug.h"

#include "engine/core/DeveloperConsole.h"
#include "engine/platform/Debugger.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using AssertTest = Tests::FrameworkTest;

TEST_F(AssertTest, AFailedCheckSendsOneEventAndLogsNothing) {
    const auto object = Engine::SceneObject::Create("Shop");
    Assert::TestFormat(true, "never formatted {9}");
    // A failed Warn adds neither an event nor an assertion: the two counted below come from
    // TestFormat and Test.
    Assert::Warn(false, "never reported");
    Assert::TestFormat(false, object.Get(), "a {0}", 5);
    Assert::Test(false);

    const std::vector<Engine::Dictionary> events = TakeAnalytics("assert");
    ASSERT_EQ(events.size(), 2u);
    // The comparison stops at the opening quote of the stack trace, whose text changes with the
    // code around it. It also fixes the order of the keys.
    EXPECT_TRUE(Engine::Value(events[0]).ToString().starts_with(
        R"({"error":"True","message":"a 5","context":"Shop","stacktrace":")"));
    EXPECT_NE(events[0].At("stacktrace"), "null");
    EXPECT_EQ(events[1].At("context"), "null");
    EXPECT_EQ(TakeAssertions(""), 2);
}

TEST_F(AssertTest, ACheckThatFailsInsideAnalyticsDoesNotRecurse) {
    Engine::Object analytics;
    // The listener fails a check while the event for "outer" is being sent. That inner failure
    // still counts as an assertion but sends no event, which would call this listener again
    // without end.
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
    // A null pointer adds no text and a vector prints with three decimals, so the parts join to
    // "a" + "3" + " " + "1.000, 2.250".
    Debug::LogErrorCat("a", nullptr, 3, " ", DebugUtils::Print(Engine::Vector2(1, 2.25f)));
    Debug::LogException(std::runtime_error("broken"));
    EXPECT_EQ(TakeErrors("a3 1.000, 2.250"), 1);
    EXPECT_EQ(TakeErrors("broken"), 1);
}

TEST_F(AssertTest, TheFacadesAssertionsAreSwitchedOff) {
    const auto& console = Engine::DeveloperConsole::Lines();
    Debug::Assert(false);
    Debug::Assert(false, "never reported");
    Debug::Assert(false, "never formatted {9}", 5);
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(TakeAnalytics("assert").empty());
}

TEST_F(AssertTest, TheDeveloperConsoleKeepsTheLatestLinesUntilCleared) {
    const auto& console = Engine::DeveloperConsole::Lines();
    EXPECT_FALSE(Debug::DeveloperConsoleVisible());
    Debug::SetDeveloperConsoleVisible(true);
    EXPECT_TRUE(Debug::DeveloperConsoleVisible());
    const int logged = static_cast<int>(Engine::DeveloperConsole::MaxLines) + 5;
    for (int k = 0; k < logged; ++k) Debug::LogFormat("line {0}", k);
    Debug::LogWarning("last");
    ASSERT_EQ(console.size(), Engine::DeveloperConsole::MaxLines);
    EXPECT_EQ(console.front().text, "line 6");
    EXPECT_EQ(console.back().level, Engine::eLogLevel::Warning);

    Debug::ClearDeveloperConsole();
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(Debug::DeveloperConsoleVisible()) << "clearing leaves it on screen";
    Debug::Log("after");
    EXPECT_EQ(console.size(), 1u);
}

TEST_F(AssertTest, ABreakWithoutADebuggerIsAWarningAndTheCallerGoesOn) {
    if (Engine::Debugger::IsAttached()) GTEST_SKIP() << "a debugger would stop here";
    const auto& console = Engine::DeveloperConsole::Lines();
    Debug::Break();
    Debug::DebugBreak();
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].level, Engine::eLogLevel::Warning);
    EXPECT_NE(console[1].text.find("no debugger"), std::string::npos);
}

}  // namespace
}  // namespace KW
