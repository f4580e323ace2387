#pragma once

#include <string>
#include <vector>

namespace KW::Server {

/// Tells analytics how long requests take, once for every five of them.
class LatencyStats {
public:
    struct LatencyLog {
        std::string m_action;
        int m_totalTime = 0;   ///< Milliseconds from sending to receipt.
        int m_serverTime = 0;  ///< Milliseconds that the server says it spent.
    };

    /// A sample of less than a millisecond is not counted.
    void Add(LatencyLog sample);

private:
    void Report() const;

    std::vector<LatencyLog> m_latencyLogging;
};

}  // namespace KW::Server
