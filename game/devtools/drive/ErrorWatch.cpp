/*
 * Collects logged errors and failed assertions, each with the step current at that moment, and
 * matches them against the expected texts only when Unexpected or Missing is called. That delay is
 * what lets an expectation come before or after its error.
 */
#include "game/devtools/drive/ErrorWatch.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/core/Assert.h"

namespace Brim {

void ErrorWatch::Listen() {
    Engine::Log::OnMessage().Add(this, &ErrorWatch::OnMessage);
    // The step is read when an assertion fails, not when listening starts.
    KW::Assert::OnFailed().Add(this, [this](const KW::Assert::Failure& failure) {
        m_logged.push_back({"failed assertion: " + failure.message + " [" + failure.context + "]", m_step});
    });
}

std::vector<std::string> ErrorWatch::Unexpected() const {
    std::vector<std::string> problems;
    for (const Entry& error : m_logged) {
        const auto allows = [&](const Entry& expected) { return Engine::Contains(error.text, expected.text); };
        // Matching uses nothing up: one expectation covers any number of errors containing its
        // text, and one error can meet several expectations.
        if (std::ranges::none_of(m_expected, allows))
            problems.push_back(error.step + ": unexpected error: " + error.text);
    }
    return problems;
}

std::vector<std::string> ErrorWatch::Missing() const {
    std::vector<std::string> problems;
    for (const Entry& expected : m_expected) {
        if (!expected.demanded) continue;
        const auto meets = [&](const Entry& error) { return Engine::Contains(error.text, expected.text); };
        if (std::ranges::none_of(m_logged, meets)) problems.push_back(expected.step + ": no such error was logged");
    }
    return problems;
}

void ErrorWatch::OnMessage(const Engine::LogMessage& message) {
    if (message.level == Engine::eLogLevel::Error) m_logged.push_back({message.text, m_step});
}

}  // namespace Brim
