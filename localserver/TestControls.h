#pragma once

#include <functional>
#include <list>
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
    struct HeldAnswer {
        double until = 0;
        HttpResponse response;
        IWebSite::Respond respond;
    };

    void Record(const HttpRequest& http);
    Mishap TakeMishap(const HttpRequest& http);

    void Fail(Request& request);
    void Delay(Request& request);
    void Release(Request& request);
    void ListRequests(Request& request);

    Backend& m_backend;
    std::list<Mishap> m_mishaps;
    std::list<HeldAnswer> m_held;
    List m_recorded;
};

}  // namespace Brim::LocalServer
