// The debug menu's page of the socket connection: what the game's own connection is doing, and the same server reached
// through the adapter that works on threads of its own, which the game does not use.

#include <fmt/format.h>

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/Locale.h"
#include "framework/server/ServerController.h"
#include "framework/server/socket/ClientSocketController.h"
#include "framework/server/socket/WebSocketClientThreaded.h"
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
    int m_received = 0;
    std::string m_last;
};

ENGINE_REGISTER(DebugMenuSocket);

}  // namespace Brim
