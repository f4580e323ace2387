#pragma once

#include <chrono>
#include <string>

#include "engine/core/Value.h"

namespace Brim {

/// Works the local server's test controls, and keeps the server in step with a virtual clock.
class ServerRemote {
public:
    /// Stops the server's clock at `utcNow`, if the server has test controls.
    ServerRemote(std::string url, double utcNow);

    bool HasControls() const { return m_hasControls; }
    /// Returns the control's answer. Throws StepFailure when it is refused.
    Engine::Dictionary Control(const std::string& name, const Engine::Dictionary& arguments);

    void FollowClock(double utcNow);
    /// Blocks until every request has its answer, except those that the server was asked to delay.
    void AwaitAnswers();

private:
    void KeepPaceWithHeldRequests();

    std::string m_url;
    bool m_hasControls = false;
    bool m_mayDelay = false;
    double m_serverTime = 0;
    std::chrono::steady_clock::time_point m_lastHeldFrame;
};

}  // namespace Brim
