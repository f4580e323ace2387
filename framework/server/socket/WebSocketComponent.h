#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW::Server {

class WebSocketAdapter;

struct WebSocketEvent {
    std::string id;
    Engine::Value data = {};
};

/// Carries named events over a WebSocket, each a JSON array of its name and its data. The connection's own fortunes
/// come as the events "open", "close" and "error".
class WebSocketComponent : public Engine::Component {
public:
    using Handler = Engine::Callback<WebSocketEvent>;

    /// Comes before every Connect.
    void Init(const std::string& url);
    void Connect();
    void Close();
    bool IsConnected() const;

    /// A handler that is added twice is called twice. One that throws does not keep the others from running.
    void On(const std::string& ev, Handler callback);
    /// Removes the first handler with the same owner and method.
    void Off(const std::string& ev, const Handler& callback);

    void Emit(const std::string& ev, const Engine::Dictionary& data);
    /// Sends a text that is already framed.
    void EmitMessage(const std::string& id, const std::string& raw);
    /// Hands an event to the handlers here, without sending it.
    void EmitEvent(const WebSocketEvent& ev);
    void EmitEvent(const std::string& type) { EmitEvent(WebSocketEvent{type}); }

private:
    void OnMessage(const Engine::Handle<WebSocketAdapter>& sender, const std::string& text);

    Engine::Handle<WebSocketAdapter> m_client;
    std::map<std::string, std::vector<Handler>> m_handlers;
};

}  // namespace KW::Server
