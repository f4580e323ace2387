/*
 * Joins one Backend with live sessions and test controls behind the IWebSite interface, so
 * requests, socket events and ticks enter by the overrides here. The state they share sits in the
 * Backend.
 */
#pragma once

#include <memory>

#include "localserver/Backend.h"
#include "localserver/web/WebServer.h"

namespace Brim::LocalServer {

class LiveSessions;
class TestControls;

/// Hands each HTTP request and socket event to the feature that declared it.
class Server : public IWebSite {
public:
    explicit Server(Settings settings);
    ~Server() override;

    const std::string& Url() const { return m_backend.url; }

    void OnRequest(const HttpRequest& request, Respond respond) override;
    std::optional<HttpResponse> OnSocketRequest(const HttpRequest& request) override;
    void OnSocketOpened(ISocket& socket, const HttpRequest& request) override;
    void OnSocketText(ISocket& socket, const std::string& text) override;
    void OnSocketClosed(ISocket& socket) override;
    void OnTick() override;

private:
    HttpResponse Route(const HttpRequest& request);
    void RunSocketEvent(SocketHub::Session& session, const std::string& text);

    // Declared first, so it is built before the two members below and outlives them; TestControls
    // keeps a reference to it.
    Backend m_backend;
    std::unique_ptr<LiveSessions> m_liveSessions;
    std::unique_ptr<TestControls> m_testControls;
};

}  // namespace Brim::LocalServer
