#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "localserver/web/Http.h"

namespace Brim::LocalServer {

/// The server's end of an open WebSocket.
class ISocket {
public:
    virtual ~ISocket() = default;
    virtual void Send(std::string text) = 0;
    /// Closes once everything sent so far has gone out.
    virtual void Close() = 0;
};

/// What a `WebServer` serves.
class IWebSite {
public:
    /// To be called once, now or later.
    using Respond = std::function<void(HttpResponse)>;

    virtual ~IWebSite() = default;
    virtual void OnRequest(const HttpRequest& request, Respond respond) = 0;

    /// The answer that turns a WebSocket away, or nothing to let it in.
    virtual std::optional<HttpResponse> OnSocketRequest(const HttpRequest& request) = 0;
    /// The socket is valid until `OnSocketClosed` returns.
    virtual void OnSocketOpened(ISocket& socket, const HttpRequest& request) = 0;
    virtual void OnSocketText(ISocket& socket, const std::string& text) = 0;
    virtual void OnSocketClosed(ISocket& socket) = 0;

    /// Many times a second.
    virtual void OnTick() = 0;
};

/// HTTP and WebSocket on the loopback address only. Everything happens on the thread that calls `Run`.
class WebServer {
public:
    static constexpr size_t kMaxBodyBytes = size_t{4} << 20;

    /// Listens from here on; port 0 picks a free one. Throws when the port is taken.
    explicit WebServer(int port);
    ~WebServer();

    /// "127.0.0.1:" and the port.
    std::string Authority() const;

    /// Serves until the process is interrupted or asked to end.
    void Run(IWebSite& site);

private:
    struct Listener;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace Brim::LocalServer
