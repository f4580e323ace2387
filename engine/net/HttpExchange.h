#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpHeaders.h"

namespace Engine {

struct HttpCall {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::optional<std::string> body;
    std::chrono::milliseconds timeLimit{0};  ///< For the whole exchange, in wall time. Zero is no limit.
    bool followRedirects = true;             ///< Else a redirect is the reply, with its "location".
};

struct HttpReply {
    enum class eResult { ANSWERED, TIMED_OUT, FAILED };

    eResult result = eResult::FAILED;  ///< ANSWERED whatever the status, as long as the whole reply arrived.
    std::string error;                 ///< Empty when answered.
    int status = 0;                    ///< Zero when no status line arrived.
    HttpHeaders headers;               ///< Empty unless answered.
    std::string body;                  ///< As it came, not decoded. Empty unless answered.
};

/// One HTTP or HTTPS request, on its way from construction until it is done or destroyed. Nothing blocks and no
/// thread is used: exchanges move when they are polled, and all of them belong to one thread.
class HttpExchange {
public:
    explicit HttpExchange(HttpCall call);
    ~HttpExchange();

    /// Moves every exchange along, and tells whether this one is done.
    bool Poll();
    const HttpReply& Reply() const;

    /// How many exchanges of the process still wait for the network.
    static int InFlight();
    /// Blocks until none is in flight, or `patience` runs out (false). A virtual clock is held with this.
    static bool WaitForAll(std::chrono::milliseconds patience = std::chrono::minutes(1));
    /// Blocks until some exchange of the process has news, or `patience` runs out; then Poll moves them on.
    static void WaitForActivity(std::chrono::milliseconds patience);
    /// Sends a call and blocks until it is done. For tools and tests; the game polls.
    static HttpReply Fetch(HttpCall call);

private:
    class Transport;
    class Transfer;

    std::unique_ptr<Transfer> m_transfer;
};

}  // namespace Engine
