/*
 * Follows a socket that the page's script runs: the script calls the handlers, which move the
 * state and raise the events. Connect only marks the state as Connecting and starts a routine that
 * waits, frame by frame, for a handler to change it.
 */
#include "framework/server/socket/WebSocketClientWebGL.h"

#include "engine/core/Type.h"
#include "engine/net/WebSocket.h"

namespace KW::Server {

ENGINE_REGISTER(WebSocketClientWebGL);

void WebSocketClientWebGL::Describe(Engine::Type<WebSocketClientWebGL>& type) {
    // The strings are the names the page uses, so they must stay as they are even when a member is
    // renamed.
    type.Field("m_serverUri", &WebSocketClientWebGL::m_serverUri)
        .Field("m_ready", &WebSocketClientWebGL::m_ready)
        .Handler("WsOnOpen", &WebSocketClientWebGL::WsOnOpen)
        .Handler("WsOnConnected", &WebSocketClientWebGL::WsOnConnected)
        .Handler("WsOnMessage", &WebSocketClientWebGL::WsOnMessage)
        .Handler("WsOnError", &WebSocketClientWebGL::WsOnError)
        .Handler("WsOnClose", &WebSocketClientWebGL::WsOnClose)
        .Handler("WsOnDisconnected", &WebSocketClientWebGL::WsOnDisconnected);
}

void WebSocketClientWebGL::Connect() {
    if (!IsConnecting()) StartRoutine(DoConnect());
}

Engine::Routine WebSocketClientWebGL::DoConnect() {
    m_socketState = eSocketState::Connecting;
    while (IsConnecting()) co_await Engine::NextFrame();
    // An error, a close or a disconnect also ends the wait, and then OnOpen is not raised.
    if (IsConnectionOpen()) OnOpen.Raise(this);
}

void WebSocketClientWebGL::Close() {
    m_socketState = eSocketState::CloseSent;
    m_ready = false;
}

void WebSocketClientWebGL::WsOnError(const std::string& text) {
    OnError.Raise(this, text);
    // An error on an open connection is reported but leaves the state alone; only an attempt is
    // aborted by it.
    if (IsConnecting()) m_socketState = eSocketState::Aborted;
}

void WebSocketClientWebGL::WsOnClose() {
    m_ready = false;
    m_socketState = eSocketState::Closed;
    OnClose.Raise(this, Engine::WebSocket::kNormalClosure);
}

void WebSocketClientWebGL::WsOnDisconnected() {
    // After Close or WsOnClose the state is already CloseSent or Closed, and a late disconnect
    // must not turn it back.
    if (IsConnecting() || IsConnectionOpen()) m_socketState = eSocketState::CloseReceived;
}

}  // namespace KW::Server
