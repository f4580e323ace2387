#include <imgui.h>

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "engine/platform/SystemInfo.h"
#include "game/app/live/PhotonManager.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;

constexpr char kPage[] = "Live session";
constexpr std::string_view kPrefix = "Photon: ";
constexpr size_t kLines = 10;

}  // namespace

/// A page of the developers' menu for trying live sessions: the session's last log lines, its state and players,
/// and a way to start or end one.
class PhotonManagerDebugGUI final : public Engine::Component {
public:
    static void Describe(Engine::Type<PhotonManagerDebugGUI>&) {}

private:
    void Start() override {
        Engine::Log::OnMessage().Add(this, &PhotonManagerDebugGUI::OnLogged);
        StartRoutine(RegisterPage());
    }
    void OnDestroy() override {
        if (const auto menu = DebugMenu::Instance()) menu->Unregister(kPage, {this, &PhotonManagerDebugGUI::Draw});
    }
    Engine::Routine RegisterPage() {
        while (!DebugMenu::Instance()) co_await Engine::NextFrame();
        DebugMenu::Instance()->Register(kPage, {this, &PhotonManagerDebugGUI::Draw});
    }

    void OnLogged(const Engine::LogMessage& message) {
        if (!message.text.starts_with(kPrefix)) return;
        m_lines.push_back(message.text.substr(kPrefix.size()));
        if (m_lines.size() > kLines) m_lines.pop_front();
    }

    void Draw() {
        for (const std::string& line : m_lines) ImGui::TextUnformatted(line.c_str());
        ImGui::Text("Local IP Address: 127.0.0.1");
        ImGui::Text("Device: %s", Engine::SystemInfo::Get().deviceName.c_str());
        const auto live = PhotonManager::Instance();
        if (!live) return;
        ImGui::Text("Photon State: %s", Engine::EnumName(live->ConnectionState()).c_str());
        ImGui::Text("Session: %s", live->SessionId().c_str());
        const int players = (live->GetLocalPlayer() ? 1 : 0) + (live->GetOpponentPlayer(false) ? 1 : 0);
        ImGui::Text("Players: %d/%d", players, 2);
        if (live->IsConnected(true)) {
            if (ImGui::Button("Shutdown")) live->Shutdown();
            if (ImGui::Button("Toggle Stats")) m_showStats = !m_showStats;
            if (m_showStats) ImGui::Text("Simulation time: %.2f s", live->GetSimulationTime());
        } else if (ImGui::Button("Connect")) {
            live->StartMatchFromLobby("test", 0, 0, 0, {PhotonManager::MatchmakingStep{}});
        }
    }

    std::deque<std::string> m_lines;
    bool m_showStats = false;
};
ENGINE_REGISTER(PhotonManagerDebugGUI);

}  // namespace Brim
