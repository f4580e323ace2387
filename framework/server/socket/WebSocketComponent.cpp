/*
 * Maps event names to lists of handlers and feeds them from two sources: the client's own open,
 * error and close, and the frames that OnMessage parses. Both go through EmitEvent, which stays on
 * this side, while Emit and EmitMessage send to the peer. Init creates the client that the rest
 * works through.
 */
#include "framework/server/socket/WebSocketComponent.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/server/socket/WebSocketClient.h"

namespace KW::Server {

ENGINE_REGISTER(WebSocketComponent);

void WebSocketComponent::Init(const std::string& url) {
    // The client is made and subscribed to once; a later Init only gives it the new address, so no
    // event arrives twice.
    if (!m_client) {
        m_client = GetSceneObject()->AddComponent<WebSocketClient>();
        m_client->OnOpen.Add(this, [this] { EmitEvent("open"); });
        m_client->OnMessage.Add(this, &WebSocketComponent::OnMessage);
        m_client->OnError.Add(this, [this] { EmitEvent("error"); });
        m_client->OnClose.Add(this, [this] { EmitEvent("close"); });
    }
    m_client->Init(url);
}

void WebSocketComponent::Connect() { m_client->Connect(); }

void WebSocketComponent::Close() {
    if (m_client) m_client->Close();
}

bool WebSocketComponent::IsConnected() const { return m_client && m_client->IsConnectionOpen(); }

void WebSocketComponent::On(const std::string& ev, Handler callback) { m_handlers[ev].push_back(std::move(callback)); }

void WebSocketComponent::Off(const std::string& ev, const Handler& callback) {
    // An unknown name gets an empty list here, which the last line of this method takes out again.
    std::vector<Handler>& handlers = m_handlers[ev];
    const auto found = std::ranges::find_if(handlers, [&](const Handler& handler) {
        return handler.Owner() == callback.Owner() && handler.Method() == callback.Method();
    });
    if (found != handlers.end()) handlers.erase(found);
    if (handlers.empty()) m_handlers.erase(ev);
}

void WebSocketComponent::Emit(const std::string& ev, const Engine::Dictionary& data) {
    // The event "move" with the data {"x": 1} goes out as ["move",{"x":1}].
    EmitMessage(ev, Engine::Json::Write(Engine::List{ev, data}));
}

void WebSocketComponent::EmitMessage(const std::string& /*id*/, const std::string& raw) {
    if (m_client) m_client->Send(raw);
}

void WebSocketComponent::EmitEvent(const WebSocketEvent& ev) {
    const auto found = m_handlers.find(ev.id);
    if (found == m_handlers.end()) return;
    // The loop runs over a copy, because a handler may call On or Off for the same event and so
    // change or erase the list. One removed meanwhile is still called this time.
    for (const Handler& handler : std::vector(found->second)) {
        try {
            handler(ev);
        } catch (const std::exception& error) {
            Debug::LogWarningFormat("Dropped socket event {0}: {1}", ev.id, error.what());
        }
    }
}

void WebSocketComponent::OnMessage(const Engine::Handle<WebSocketAdapter>& /*sender*/, const std::string& text) {
    // Text that does not parse becomes an empty value, which the check below drops like any other
    // wrong shape.
    const Engine::Value frame = Engine::Json::Parse(text).value_or(Engine::Value());
    if (!frame.IsList() || frame.AsList().Count() < 2 || !frame.AsList().At(0).IsText()) {
        Debug::LogWarning("Dropped a malformed socket frame");
        return;
    }
    // Further elements are ignored: ["score",5,7] raises "score" with 5.
    EmitEvent(WebSocketEvent{frame.AsList().At(0).AsText(), frame.AsList().At(1)});
}

}  // namespace KW::Server
