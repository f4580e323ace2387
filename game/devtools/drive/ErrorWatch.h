#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
struct LogMessage;
}

namespace Brim {

/// Holds the game's logged errors and failed assertions against those that a script expects, in whichever order they
/// come.
class ErrorWatch : public Engine::Object {
public:
    /// Needed again after the engine has been reset.
    void Listen();
    /// What the errors from now on are blamed on.
    void SetStep(std::string step) { m_step = std::move(step); }

    /// Allows every error that contains this text, and demands at least one.
    void Expect(std::string text) { m_expected.push_back({std::move(text), m_step, true}); }
    /// Allows every error that contains this text, which may never come.
    void Allow(std::string text) { m_expected.push_back({std::move(text), m_step, false}); }

    /// One sentence for each error that nothing expects.
    std::vector<std::string> Unexpected() const;
    /// One sentence for each expectation that no error has met.
    std::vector<std::string> Missing() const;

private:
    struct Entry {
        std::string text;
        std::string step;
        bool demanded = true;
    };

    void OnMessage(const Engine::LogMessage& message);

    std::string m_step = "start-up";
    std::vector<Entry> m_logged;
    std::vector<Entry> m_expected;
};

}  // namespace Brim
