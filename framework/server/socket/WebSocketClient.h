#pragma once

#include <atomic>
#include <functional>

#include "engine/net/WebSocket.h"
#include "framework/server/socket/WebSocketAdapter.h"

namespace KW::Server {

/// The adapter that the game uses. Its state follows the connection at once; its events arrive, in order, through the
/// main thread's task queue. Every close is reported as a normal one.
class WebSocketClient : public WebSocketAdapter {
public:
    /// Drops the previous connection, of which nothing more is heard.
    void Init(const std::string& serverURL) override;
    void Connect() override;
    void Close() override;
    void Send(const std::string& message) override;
    eSocketState SocketState() const override { return m_socketState; }

private:
    void OnDestroy() override { m_socket.reset(); }

    Engine::WebSocket::Listener MakeListener();
    void LeaveConnecting(eSocketState next);

    std::atomic<eSocketState> m_socketState = eSocketState::None;
    std::unique_ptr<Engine::WebSocket> m_socket;
    int m_connectionNumber = 0;
};

}  // namespace KW::Server
