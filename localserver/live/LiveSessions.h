#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "localserver/Values.h"

namespace Brim::LocalServer {

struct Backend;

/// The session service of live matches, on UDP at the web server's port number, loopback only. Clients sign in with
/// their player id and token, which the game server checks; then they join a lobby and read its session list, or join
/// a session by name or by required property values, or create one. A session holds two players. Each publishes its
/// own networked record, which the service passes to the other, and their remote calls go to each other through it.
/// The service keeps the session clock, and tells each side when the other joins or leaves.
///
/// Messages are JSON objects with an "op"; `docs/local-server.md` lists them.
class LiveSessions {
public:
    /// What the link does to what the service sends, for tests.
    struct Conditions {
        double drop = 0;    ///< The odds of losing an unreliable message.
        double delay = 0;   ///< Seconds added to every message.
        double jitter = 0;  ///< Seconds, up or down, added to the delay; reliable messages stay in order.
        uint32_t seed = 1;
    };

    /// Throws when the port is taken.
    LiveSessions(Backend& backend, int port);
    ~LiveSessions();

    int Port() const;
    /// Handles everything that has arrived, and sends what is due. Call it many times a second.
    void Service();

    void SetConditions(const Conditions& conditions);
    /// How many session seconds pass in a second of wall time: 1 for players, more for a test that plays a live match
    /// faster than real time; more than 0. The clients read it from the service, and the conditions' seconds are the
    /// session's.
    void SetPace(double pace);
    /// The name of the session that both players are in now, or empty.
    std::string SessionWith(const std::string& player, const std::string& other) const;
    /// The open sessions, with their players, and the messages refused so far.
    Dictionary Describe() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace Brim::LocalServer
