/*
 * Runs one connection at a time and turns what its listener hears into the adapter's events. The
 * listener changes the atomic state where it is called, then queues the raising of the event for
 * the main thread, so a handler may find a state newer than the event it is told of. Init makes
 * the socket that Connect, Close and Send act on; before it they find none.
 */
#include "framework/server/socket/WebSocketClient.h"

#include "engine/core/Type.h"
#include "framework/core/TaskManager.h"

namespace KW::Server {

ENGINE_REGISTER(WebSocketClient);

void WebSocketClient::Init(const std::string& serverURL) {
    m_socket.reset();
    // A state of Connecting left by the dropped connection would make the next Connect return at
    // once.
    LeaveConnecting(eSocketState::Aborted);
    // Goes up before MakeListener copies it: events still queued under the old number no longer
    // match, and are dropped when they run.
    ++m_connectionNumber;
    m_socket = std::make_unique<Engine::WebSocket>(serverURL, MakeListener());
}

Engine::WebSocket::Listener WebSocketClient::MakeListener() {
    // Only the main thread may make the task manager.
    TaskManager::Instance();
    // The events go to the client that is still alive on the main thread, and only for the connection they are about.
    const auto post = [self = Engine::Handle(this),
                       number = m_connectionNumber](std::function<void(WebSocketClient&)> raise) {
        TaskManager::RunOnMainThread([self, number, raise = std::move(raise)] {
            if (self && self->m_connectionNumber == number) raise(*self);
        });
    };
    return {
        .opened =
            [this, post] {
                LeaveConnecting(eSocketState::Open);
                post([](WebSocketClient& client) {
                    // Between queueing and raising, the connection may have ended or Close been
                    // called; OnOpen is then left out.
                    if (client.IsConnectionOpen()) client.OnOpen.Raise(&client);
                });
            },
        .received =
            [post](std::string text) {
                post([text](WebSocketClient& client) { client.OnMessage.Raise(&client, text); });
            },
        .closed =
            [this, post](uint16_t) {
                m_socketState = eSocketState::Closed;
                post([](WebSocketClient& client) { client.OnClose.Raise(&client, Engine::WebSocket::kNormalClosure); });
            },
        .failed =
            [this, post](std::string error) {
                LeaveConnecting(eSocketState::Aborted);
                post([error](WebSocketClient& client) { client.OnError.Raise(&client, error); });
            },
    };
}

void WebSocketClient::LeaveConnecting(eSocketState next) {
    eSocketState expected = eSocketState::Connecting;
    // A plain store would let a late opening overwrite the CloseSent that Close has just set; the
    // exchange changes nothing but Connecting.
    m_socketState.compare_exchange_strong(expected, next);
}

void WebSocketClient::Connect() {
    if (!m_socket || IsConnecting()) return;
    m_socketState = eSocketState::Connecting;
    m_socket->Connect();
}

void WebSocketClient::Close() {
    m_socketState = eSocketState::CloseSent;
    if (m_socket) m_socket->Close();
}

void WebSocketClient::Send(const std::string& message) {
    if (m_socket) m_socket->Send(message);
}

}  // namespace KW::Server
