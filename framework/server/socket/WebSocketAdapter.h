#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace KW::Server {

ENGINE_ENUM(eSocketState, None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted);

/// What every way of reaching a WebSocket offers. No call waits on the network, and every event is raised on the main
/// thread, with the adapter as its first argument.
class WebSocketAdapter : public Engine::Component {
public:
    virtual void Init(const std::string& serverURL) = 0;
    virtual void Connect() = 0;
    virtual void Close() = 0;
    /// Reports no failure: a message that cannot be sent is dropped.
    virtual void Send(const std::string& message) = 0;

    virtual eSocketState SocketState() const = 0;
    bool IsConnecting() const { return SocketState() == eSocketState::Connecting; }
    bool IsConnectionOpen() const { return SocketState() == eSocketState::Open; }

    /// A place to put a breakpoint or a trace. Addresses carry the player's token, so nothing is logged.
    void DebugLog(std::string_view /*message*/) const {}

    Engine::Event<Engine::Handle<WebSocketAdapter>> OnOpen;
    Engine::Event<Engine::Handle<WebSocketAdapter>, std::string> OnMessage;
    Engine::Event<Engine::Handle<WebSocketAdapter>, uint16_t> OnClose;
    Engine::Event<Engine::Handle<WebSocketAdapter>, std::string> OnError;
};

namespace IPv6Utility {

/// The system's resolver already maps IPv4 addresses on networks that need it.
inline std::string ResolveIPv4Address(std::string ipv4) { return ipv4; }

}  // namespace IPv6Utility
}  // namespace KW::Server
