#pragma once

#include <atomic>
#include <optional>

#include "engine/net/BlockingQueue.h"
#include "engine/net/WebSocket.h"
#include "framework/server/socket/WebSocketAdapter.h"

namespace KW::Server {

/// An adapter that needs no task manager: the connection's thread sends and receives, and each frame collects what has
/// come. It passes on the peer's close code, and is silent about a failed attempt.
class WebSocketClientThreaded : public WebSocketAdapter {
public:
    /// Only the first call counts.
    void Init(const std::string& serverURL) override;
    void Connect() override;
    void Close() override;
    void Send(const std::string& message) override;
    eSocketState SocketState() const override { return m_socketState; }

    Engine::BlockingQueue<std::string> ReceiveQueue;

private:
    void Update() override;
    void OnDestroy() override { m_socket.reset(); }

    Engine::WebSocket::Listener MakeListener();

    std::optional<std::string> m_serverUri;
    std::atomic<eSocketState> m_socketState = eSocketState::None;
    std::atomic<uint16_t> m_closeCode = Engine::WebSocket::kNormalClosure;
    std::atomic<bool> m_justOpened = false;
    bool m_connected = false;  ///< From raising OnOpen until reporting the end.
    std::unique_ptr<Engine::WebSocket> m_socket;
};

}  // namespace KW::Server
