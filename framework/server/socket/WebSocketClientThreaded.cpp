/*
 * Hands what the connection's thread hears over to the frame. The listener leaves the state, the
 * close code and an opened flag in atomics and the texts in a queue, and Update turns them into
 * events: the opening first, then the messages, then the end. Connect makes a new socket for each
 * attempt, from the address that Init kept.
 */
#include "framework/server/socket/WebSocketClientThreaded.h"

#include "engine/core/Type.h"

namespace KW::Server {

ENGINE_REGISTER(WebSocketClientThreaded);

void WebSocketClientThreaded::Init(const std::string& serverURL) {
    if (!m_serverUri) m_serverUri = serverURL;
}

void WebSocketClientThreaded::Connect() {
    if (!m_serverUri || IsConnecting() || IsConnectionOpen()) return;
    m_socket = std::make_unique<Engine::WebSocket>(*m_serverUri, MakeListener());
    m_socketState = eSocketState::Connecting;
    m_socket->Connect();
}

Engine::WebSocket::Listener WebSocketClientThreaded::MakeListener() {
    return {
        .opened =
            [this] {
                m_socketState = eSocketState::Open;
                m_justOpened = true;
            },
        .received =
            [this](std::string text) {
                if (!text.empty()) ReceiveQueue.Add(std::move(text));
            },
        .closed =
            [this](uint16_t code) {
                // Stored ahead of the state, so an Update that sees Closed also finds the code
                // that belongs to it.
                m_closeCode = code;
                // A close that follows a failure leaves Aborted standing, and Update then reports
                // an error instead of a close.
                if (m_socketState != eSocketState::Aborted) m_socketState = eSocketState::Closed;
            },
        .failed = [this](const std::string&) { m_socketState = eSocketState::Aborted; },
    };
}

void WebSocketClientThreaded::Close() {
    if (m_socket) m_socket->Close();
}

void WebSocketClientThreaded::Send(const std::string& message) {
    if (m_socket && !message.empty()) m_socket->Send(message);
}

void WebSocketClientThreaded::Update() {
    // Taking the flag raises OnOpen once per opening, even for a connection that opened and ended
    // between two frames.
    if (m_justOpened.exchange(false)) {
        m_connected = true;
        OnOpen.Raise(this);
    }
    if (!m_connected) return;

    // Read before the queue is drained, so that the last messages are delivered ahead of the end.
    const eSocketState state = m_socketState;
    while (const std::optional<std::string> text = ReceiveQueue.TryTake()) OnMessage.Raise(this, *text);

    // Cleared before the end is raised, so the next frame returns early and does not report it
    // again.
    m_connected = state != eSocketState::Aborted && state != eSocketState::Closed;
    if (state == eSocketState::Aborted) OnError.Raise(this, "Aborted");
    if (state == eSocketState::Closed) OnClose.Raise(this, m_closeCode);
}

}  // namespace KW::Server
