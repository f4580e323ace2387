#pragma once

#include "framework/server/socket/WebSocketAdapter.h"

namespace KW::Server {

/// What a browser page's script calls, on the main thread, about the socket that it runs.
class IBrowserSocketListener {
public:
    virtual void WsOnOpen() = 0;
    virtual void WsOnConnected() = 0;
    virtual void WsOnMessage(const std::string& text) = 0;
    virtual void WsOnError(const std::string& text) = 0;
    virtual void WsOnClose() = 0;
    virtual void WsOnDisconnected() = 0;

protected:
    ~IBrowserSocketListener() = default;
};

/// The adapter for a build that runs in a browser, where the page owns the socket. It only listens.
class WebSocketClientWebGL : public WebSocketAdapter, public IBrowserSocketListener {
public:
    static void Describe(Engine::Type<WebSocketClientWebGL>& type);

    void Init(const std::string& serverURL) override { m_serverUri = serverURL; }
    void Connect() override;
    void Close() override;
    void Send(const std::string& /*message*/) override {}
    eSocketState SocketState() const override { return m_socketState; }

    void WsOnOpen() override { m_ready = true; }
    void WsOnConnected() override { m_socketState = eSocketState::Open; }
    void WsOnMessage(const std::string& text) override { OnMessage.Raise(this, text); }
    void WsOnError(const std::string& text) override;
    void WsOnClose() override;
    void WsOnDisconnected() override;

private:
    Engine::Routine DoConnect();

    std::string m_serverUri;  ///< The page reads this field and the next by name.
    bool m_ready = false;
    eSocketState m_socketState = eSocketState::None;
};

}  // namespace KW::Server
