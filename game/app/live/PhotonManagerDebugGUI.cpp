#include <imgui.h>

#include <algorithm>
#include <deque>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/utils/NetworkUtils.h"
#include "game/app/live/PhotonManager.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim {
namespace {

using KW::Shared::DebugMenu;

constexpr char kPage[] = "Live session";
constexpr std::string_view kPrefix = "Photon: ";
constexpr size_t kLines = 10;

/// The machine's own address on its network. The client's usual answer looks for a home network alone, and gives the
/// loopback address on any other.
std::string LocalAddress() {
    for (const std::string& address : Engine::LocalAddresses())
        if (!address.starts_with("127.")) return address;
    return KW::NetworkUtils::GetLocalIP();
}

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
        for (const std::string& line : m_lines) DebugMenu::Label(line);
        DebugMenu::Label("Local IP Address: " + LocalAddress());
        // Asks the echo service, on each draw, until it has answered.
        const std::string publicIP = KW::NetworkUtils::GetPublicIP();
        DebugMenu::Label("Public IP Address: " + (publicIP.empty() ? std::string("Unknown") : publicIP));
        DebugMenu::Label("Device: " + Engine::SystemInfo::Get().deviceName);
        const auto live = PhotonManager::Instance();
        if (!live) return;
        DebugMenu::Label("Photon State: " + Engine::EnumName(live->ConnectionState()));
        DebugMenu::Label("Session: " + live->SessionId());
        const int players = (live->GetLocalPlayer() ? 1 : 0) + (live->GetOpponentPlayer(false) ? 1 : 0);
        DebugMenu::Label(Engine::Format("Players: {0}/{1}", players, 2));
        if (live->IsConnected(true)) {
            if (DebugMenu::Button("Shutdown")) live->Shutdown();
            if (DebugMenu::Button("Toggle Stats")) live->ToggleStats();
            if (live->IsStatsShown()) DrawStats(*live);
        } else {
            if (DebugMenu::Button("Connect"))
                live->StartMatchFromLobby("test", 0, 0, 0, {PhotonManager::MatchmakingStep{}});
            if (DebugMenu::Button("Open Session")) live->CreateOpenSession(true);
        }
        DrawSimulation(*live);
    }

    /// The runner's panel: where the session is and what has gone over its link.
    static void DrawStats(const PhotonManager& live) {
        ImGui::Separator();
        if (const auto session = live.GetSessionInfo())
            DebugMenu::Label(Engine::Format("Region: {0}, {1}, {2}", session->region, session->open ? "open" : "closed",
                                            session->visible ? "visible" : "hidden"));
        DebugMenu::Label(Engine::Format("Simulation time: {0:0.00} s", live.GetSimulationTime()));
        if (const auto stats = live.GetStatistics()) {
            DebugMenu::Label(Engine::Format("Sent: {0} messages, {1} bytes", stats->messagesSent, stats->bytesSent));
            DebugMenu::Label(
                Engine::Format("Received: {0} messages, {1} bytes", stats->messagesReceived, stats->bytesReceived));
        }
    }

    /// Worse conditions than the loopback's, for the runners made from now on and the one there is.
    static void DrawSimulation(PhotonManager& live) {
        ImGui::Separator();
        SessionRunner::NetworkSimulation simulation = live.SimulationSettings();
        const SessionRunner::NetworkSimulation before = simulation;
        DebugMenu::Toggle("Simulate network", simulation.enabled);
        if (simulation.enabled) {
            simulation.delay =
                DebugMenu::FloatField(static_cast<float>(simulation.delay * 1000), "Delay (ms)") / 1000.0;
            simulation.jitter =
                DebugMenu::FloatField(static_cast<float>(simulation.jitter * 1000), "Jitter (ms)") / 1000.0;
            simulation.loss = std::clamp(
                DebugMenu::FloatField(static_cast<float>(simulation.loss * 100), "Loss (%)") / 100.0, 0.0, 1.0);
        }
        if (simulation.enabled != before.enabled || simulation.delay != before.delay ||
            simulation.jitter != before.jitter || simulation.loss != before.loss)
            live.SetSimulationSettings(simulation);
    }

    std::deque<std::string> m_lines;
};
ENGINE_REGISTER(PhotonManagerDebugGUI);

}  // namespace Brim
