#pragma once

#include "engine/scene/Component.h"

namespace KW::Server {

/// Asks the build's time server for the time, only to learn whether the internet is there. No clock is set by it.
class NTP : public Engine::Component {
public:
    /// Starts a query unless one is running.
    void GetUtcTime();
    bool IsBusy() const { return m_query.IsRunning(); }
    bool LastCallSucceeded() const { return m_lastCallSucceeded; }

private:
    Engine::Routine Query();

    Engine::RoutineHandle m_query;
    bool m_lastCallSucceeded = false;
};

}  // namespace KW::Server
