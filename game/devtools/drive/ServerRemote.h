#pragma once

#include <chrono>
#include <map>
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

    /// Sends a request of the game's interface as another player, who is made on the name's first use. Returns the
    /// reply's entries. Throws StepFailure when it is refused.
    Engine::List CallAs(const std::string& name, const std::string& handlerId, const Engine::Dictionary& fields);

    /// Moves the server's clock to the game's when the whole second has changed. The server reads its clock only when
    /// something reaches it, so the new time waits for the next message that is sent (SendClock), unless answers are
    /// held, which the server lets go by its clock.
    void FollowClock(double utcNow);
    /// Sets the server's clock, if it is behind. The driver calls this before anything is sent to the server.
    void SendClock();
    /// Blocks until every request has its answer, except those that the server was asked to delay.
    void AwaitAnswers();

private:
    Engine::Dictionary Send(const std::string& name, const Engine::Dictionary& arguments);
    void KeepPaceWithHeldRequests();

    std::string m_apiUrl;
    std::string m_url;
    bool m_hasControls = false;
    bool m_mayDelay = false;
    double m_serverTime = 0;       ///< What the server's clock reads, or will once it is sent.
    bool m_clockIsBehind = false;  ///< Until m_serverTime is sent.
    std::chrono::steady_clock::time_point m_lastHeldFrame;
    std::map<std::string, Engine::Dictionary> m_players;  ///< By the script's name for each.
    int m_nonce = 0;
    double m_sessionTime = 0;  ///< That of the other players' requests.
};

}  // namespace Brim
