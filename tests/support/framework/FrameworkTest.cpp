/*
 * Collects failed assertions and analytics events through one listener object, for the test to
 * take. Taking removes them, and any assertion left at the end becomes a test failure.
 */
#include "tests/support/framework/FrameworkTest.h"

#include "engine/core/Text.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/Assert.h"

namespace Tests {

FrameworkTest::FrameworkTest() { Listen(); }

FrameworkTest::~FrameworkTest() {
    for (const std::string& message : m_assertions) ADD_FAILURE() << "Unexpected assertion: " << message;
}

// Listening comes after the restart, so that the new subscriptions are not lost with the old
// engine. What was recorded before it stays and still counts.
void FrameworkTest::RestartEngine() {
    EngineTest::RestartEngine();
    Listen();
}

void FrameworkTest::Listen() {
    KW::Assert::OnFailed().Add(&m_listener, [this](const KW::Assert::Failure& failure) {
        m_assertions.push_back(failure.message + " [" + failure.context + "]");
    });
    KW::AnalyticsRelay::OnLog().Add(&m_listener, [this](const std::string& eventId, const Engine::Dictionary& event) {
        // A copy, so that later changes to the sender's dictionary do not alter the record.
        m_analytics[eventId].push_back(event.Copy());
    });
}

int FrameworkTest::TakeAssertions(std::string_view text) {
    // If two of three messages match, this returns 2 and the third is left to fail the test.
    return static_cast<int>(
        std::erase_if(m_assertions, [text](const std::string& message) { return Engine::Contains(message, text); }));
}

std::vector<Engine::Dictionary> FrameworkTest::TakeAnalytics(const std::string& eventId) {
    return std::exchange(m_analytics[eventId], {});
}

}  // namespace Tests
