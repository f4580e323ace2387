#pragma once

#include <set>

#include "engine/ui/events/StandaloneInputModule.h"

namespace KW::Frontend {

/// Marks an object that a second finger may use while the first is down.
class UIEnableMultitouchEvents final : public Engine::Component {};

/// The front end's input module. It ignores every finger but the first, except on objects marked for them.
class FEInputModule final : public Engine::StandaloneInputModule {
public:
    static void Describe(Engine::Type<FEInputModule>& type);

    bool m_enableMultitouchControl = true;

private:
    bool ProcessTouchEvents() override;
    void ProcessMultitouchControlledTouchEvents(const Engine::Touch& touch);

    std::set<int> m_ignoredMultiTouches;  ///< Finger ids, until they lift.
};

}  // namespace KW::Frontend
