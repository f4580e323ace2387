#pragma once

#include <map>

#include "engine/core/Value.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {

/// An EngineTest that also fails for an assertion that the test has not taken, and records analytics events.
class FrameworkTest : public EngineTest {
protected:
    FrameworkTest();
    ~FrameworkTest() override;

    void RestartEngine() override;

    /// Takes the failed assertions whose message contains the text, and returns how many there were.
    int TakeAssertions(std::string_view text);
    /// Takes the parameters of the events of that name that went through the analytics relay, oldest first.
    std::vector<Engine::Dictionary> TakeAnalytics(const std::string& eventId);

private:
    void Listen();

    Engine::Object m_listener;
    std::vector<std::string> m_assertions;
    std::map<std::string, std::vector<Engine::Dictionary>> m_analytics;
};

}  // namespace Tests
