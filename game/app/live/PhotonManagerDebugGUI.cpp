#include <imgui.h>

#include <deque>

#include "engine/core/Format.h"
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
        ImGui::TextUnformatted(Engine::Format("Players: {0}/{1}", players, 2).c_str());
        if (live->IsConnected(true)) {
            if (ImGui::Button("Shutdown")) live->Shutdown();
            if (ImGui::Button("Toggle Stats")) live->ToggleStats();
            if (live->IsStatsShown()) DrawStats(*live);
        } else {
            if (ImGui::Button("Connect"))
                live->StartMatchFromLobby("test", 0, 0, 0, {PhotonManager::MatchmakingStep{}});
            if (ImGui::Button("Open Session")) live->CreateOpenSession(true);
        }
    }

    /// The runner's panel: where the session is and what has gone over its link.
    static void DrawStats(const PhotonManager& live) {
        ImGui::Separator();
        if (const auto session = live.GetSessionInfo())
            ImGui::TextUnformatted(Engine::Format("Region: {0}, {1}, {2}", session->region,
                                                  session->open ? "open" : "closed",
                                                  session->visible ? "visible" : "hidden")
                                       .c_str());
        ImGui::TextUnformatted(Engine::Format("Simulation time: {0:0.00} s", live.GetSimulationTime()).c_str());
        if (const auto stats = live.GetStatistics()) {
            ImGui::TextUnformatted(
                Engine::Format("Sent: {0} messages, {1} bytes", stats->messagesSent, stats->bytesSent).c_str());
            ImGui::TextUnformatted(
                Engine::Format("Received: {0} messages, {1} bytes", stats->messagesReceived, stats->bytesReceived)
                    .c_str());
        }
    }

    std::deque<std::string> m_lines;
};
ENGINE_REGISTER(PhotonManagerDebugGUI);

}  // namespace Brim
