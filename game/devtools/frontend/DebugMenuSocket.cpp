// The debug menu's page of the socket connection: what the game's own connection is doing, the same server reached
// through the adapter that works on threads of its own, and the adapter of a build in a browser, whose page's script
// the buttons play. The game uses neither adapter.

#include <fmt/format.h>

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/Locale.h"
#include "framework/server/ServerController.h"
#include "framework/server/socket/ClientSocketController.h"
#include "framework/server/socket/WebSocketClientThreaded.h"
#include "framework/server/socket/WebSocketClientWebGL.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

using KW::Server::ClientSocketController;
using KW::Shared::DebugMenu;

class DebugMenuSocket final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuSocket() : DebugMenuPage("Socket") {}

private:
    void OnDebugGUI() override {
        DrawConnection();
        DebugMenu::Label("\nThe threaded adapter");
        DrawThreaded();
        DebugMenu::Label("\nThe browser's adapter, told by its page");
        DrawBrowser();
    }

    static void DrawConnection() {
        const auto socket = ClientSocketController::Instance();
        if (!socket) return DebugMenu::Label("There is no socket connection.");
        DebugMenu::Label(fmt::format("State : {0}{1}, {2}", Engine::EnumName(socket->State()),
                                     socket->IsAuthenticated ? " and signed in" : "",
                                     socket->IsMaintainConnection ? "wanted" : "not wanted"));
        DebugMenu::Label(
            fmt::format("Attempts : {0}, down for {1:.0f} s", socket->NumConnectionAttempts, socket->TimeDisconnected));
        if (DebugMenu::Button("Connect")) socket->Connect(true);
        DebugMenu::SameLineIfRoom("Disconnect");
        if (DebugMenu::Button("Disconnect")) socket->Disconnect();
    }

    /// It opens the address that the game's connection found, as the player, and counts what the server sends.
    void DrawThreaded() {
        if (!m_threaded) {
            const auto socket = ClientSocketController::Instance();
            const auto server = KW::Server::ServerController::Instance();
            const std::string url = socket ? socket->Url() : "";
            if (url.empty() || !server || !server->HasAuth())
                return DebugMenu::Label("Connect first: the game's connection finds the server's address.");
            if (DebugMenu::Button("Open with the threaded adapter")) Open(url, *server);
            return;
        }
        DebugMenu::Label(
            fmt::format("Adapter : {0}, {1} received", Engine::EnumName(m_threaded->SocketState()), m_received));
        if (!m_last.empty()) DebugMenu::Label("Last : " + m_last);
        if (DebugMenu::Button("Join the open chat"))
            m_threaded->Send(R"(["chat/join_room",{"room_id":"global_chat"}])");
        DebugMenu::SameLineIfRoom("Close the adapter");
        if (DebugMenu::Button("Close the adapter")) {
            m_threaded->Destroy();
            m_threaded = nullptr;
            m_received = 0;
            m_last.clear();
        }
    }

    /// What a page's script does with its socket, in the order that it may do it, and what the adapter makes of it.
    void DrawBrowser() {
        if (!m_browser) {
            m_browser = GetSceneObject()->AddComponent<KW::Server::WebSocketClientWebGL>();
            m_browser->OnOpen.Add(this, [this](auto) { m_browserHeard = "opened"; });
            m_browser->OnMessage.Add(this,
                                     [this](auto, const std::string& text) { m_browserHeard = "message " + text; });
            m_browser->OnError.Add(this, [this](auto, const std::string& text) { m_browserHeard = "error " + text; });
            m_browser->OnClose.Add(this,
                                   [this](auto, uint16_t code) { m_browserHeard = fmt::format("closed, {0}", code); });
        }
        DebugMenu::Label(fmt::format("Bridge : {0}, heard : {1}", Engine::EnumName(m_browser->SocketState()),
                                     m_browserHeard.empty() ? "nothing" : m_browserHeard));
        if (DebugMenu::Button("Connect the bridge")) m_browser->Connect();
        DebugMenu::SameLineIfRoom("Page: connected");
        if (DebugMenu::Button("Page: connected")) {
            m_browser->WsOnOpen();
            m_browser->WsOnConnected();
        }
        if (DebugMenu::Button("Page: a message")) m_browser->WsOnMessage(R"(["authenticated",{}])");
        DebugMenu::SameLineIfRoom("Page: an error");
        if (DebugMenu::Button("Page: an error")) m_browser->WsOnError("The page's socket failed");
        if (DebugMenu::Button("Page: dropped")) m_browser->WsOnDisconnected();
        DebugMenu::SameLineIfRoom("Page: closed");
        if (DebugMenu::Button("Page: closed")) m_browser->WsOnClose();
    }

    void Open(const std::string& url, const KW::Server::ServerController& server) {
        m_threaded = GetSceneObject()->AddComponent<KW::Server::WebSocketClientThreaded>();
        m_threaded->OnMessage.Add(this, [this](auto, const std::string& text) {
            ++m_received;
            m_last = text.size() > 60 ? text.substr(0, 57) + "..." : text;
        });
        m_threaded->Init(fmt::format("{0}&player_id={1}&authtoken={2}&lang={3}", url, server.GetPlayerId(),
                                     server.GetAuthToken(), KW::Locale::GetLanguageRaw()));
        m_threaded->Connect();
    }

    Engine::Handle<KW::Server::WebSocketClientThreaded> m_threaded;
    Engine::Handle<KW::Server::WebSocketClientWebGL> m_browser;
    std::string m_browserHeard;
    int m_received = 0;
    std::string m_last;
};

ENGINE_REGISTER(DebugMenuSocket);

}  // namespace Brim
