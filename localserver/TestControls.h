#pragma once

#include <deque>
#include <functional>
#include <list>
#include <random>
#include <string>

#include "localserver/Values.h"
#include "localserver/web/WebServer.h"

namespace Brim::LocalServer {

class Request;
struct Backend;

/// What `--test-controls` adds: a JSON object posted to "test/NAME" steers the server, and another comes back.
/// docs/local-server.md lists the controls.
class TestControls {
public:
    using Answer = std::function<HttpResponse(const HttpRequest&)>;

    explicit TestControls(Backend& backend) : m_backend(backend) {}

    static bool IsControl(const HttpRequest& http);
    HttpResponse Control(const HttpRequest& http);

    /// Records a request, and fails it, holds it back or lets it through.
    void Intercept(const HttpRequest& http, const Answer& answer, IWebSite::Respond respond);
    /// Sends the held answers whose time has come on the server's clock.
    void ReleaseDue();

private:
    /// What is to happen to the next few requests that match.
    struct Mishap {
        std::string match;
        int count = 1;
        std::optional<HttpResponse> failure;
        bool takesEffect = true;
        double delay = 0;
    };
    /// Odds, each from 0 to 1, that a request that matches meets each kind of trouble.
    struct Chaos {
        std::string match;
        double fail = 0;
        double drop = 0;
        double garble = 0;
        double delay = 0;
        double longestDelay = 0;  ///< Seconds.
        std::mt19937_64 random;
    };
    struct HeldAnswer {
        double until = 0;
        HttpResponse response;
        IWebSite::Respond respond;
    };

    void Record(const HttpRequest& http);
    std::optional<Mishap> TakeMishap(const HttpRequest& http);
    /// None when chaos is off, the request does not match, or it is spared.
    std::optional<Mishap> RollChaos(const HttpRequest& http);
    /// Cuts the body short or flips a byte, as a broken link would.
    void Garble(HttpResponse& response);

    void Fail(Request& request);
    void Delay(Request& request);
    void StartChaos(Request& request);
    void Release(Request& request);
    void ListRequests(Request& request);

    Backend& m_backend;
    std::list<Mishap> m_mishaps;
    std::list<HeldAnswer> m_held;
    std::optional<Chaos> m_chaos;
    std::deque<Value> m_recorded;  ///< The latest requests, oldest first.
};

}  // namespace Brim::LocalServer
