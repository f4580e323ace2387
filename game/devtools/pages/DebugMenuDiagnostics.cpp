// The debug menu's page of the game's own diagnostics: the on-screen developer console, sample log lines, the
// facade's switched-off assertions, the native debugger's break, debug lines in the 3D view, the snapshot of the
// materials in memory and the scenes' load times, slowest first. While the console is visible this page draws it along
// the bottom of the screen, under the menu when that is open.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/DeveloperConsole.h"
#include "engine/core/Type.h"
#include "engine/platform/Debugger.h"
#include "engine/render/Camera.h"
#include "engine/render/effects/DebugLines.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"
#include "framework/core/ValueSortableList.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "game/app/GameManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

using namespace Engine;

namespace {

/// How much of the screen's height the console takes, from the bottom.
constexpr float kConsoleShare = 0.4f;

ImVec4 TintOf(const LogMessage& line) {
    if (line.level == eLogLevel::Error) return {1, 0.45f, 0.4f, 1};
    if (line.level == eLogLevel::Warning) return {1, 0.85f, 0.3f, 1};
    return {0.92f, 0.94f, 0.96f, 1};
}

}  // namespace

class DebugMenuDiagnostics final : public DebugMenuPage {
public:
    DebugMenuDiagnostics() : DebugMenuPage("Diagnostics") {}

private:
    void Start() override {
        DeveloperConsole::Lines();  // The console hears the log from now on.
        Log::OnMessage().Add(this, [this](const LogMessage&) { ++m_logged; });
        DebugMenuPage::Start();
    }

    void OnDestroy() override {
        ShowConsole(false);
        DebugMenuPage::OnDestroy();
    }

    // Anything may show or hide the console through the facade, so the overlay follows it frame by frame.
    void Update() override { ShowConsole(Debug::DeveloperConsoleVisible()); }

    void ShowConsole(bool show) {
        const auto menu = DebugMenu::Instance();
        if (show == m_consoleShown || !menu) return;
        m_consoleShown = show;
        // The open menu stands above the console rather than over it.
        menu->ReserveBottom(show ? kConsoleShare : 0);
        if (show) {
            menu->RegisterOverlay({this, &DebugMenuDiagnostics::DrawConsole});
        } else {
            menu->UnregisterOverlay({this, &DebugMenuDiagnostics::DrawConsole});
        }
    }

    void OnDebugGUI() override {
        DrawConsoleControls();
        DrawLineControls();
        DrawLogSamples();
        DrawMaterials();
        DrawSceneLoadTimes();
        DrawDebugger();
    }

    static void DrawConsoleControls() {
        DebugMenu::BoldLabel("Developer console");
        bool visible = Debug::DeveloperConsoleVisible();
        if (DebugMenu::Toggle("Show the developer console", visible)) Debug::SetDeveloperConsoleVisible(visible);
        DebugMenu::SameLineIfRoom("Clear the developer console");
        if (DebugMenu::Button("Clear the developer console")) Debug::ClearDeveloperConsole();
        DebugMenu::Label(
            fmt::format("Console lines: {} of {}", DeveloperConsole::Lines().size(), DeveloperConsole::MaxLines));
    }

    void DrawLogSamples() {
        DebugMenu::BoldLabel("\nLog and assertions");
        if (DebugMenu::Button("Log sample lines")) {
            ++m_samples;
            Debug::LogFormat("Sample line {0}: information", m_samples);
            Debug::LogWarningFormat("Sample line {0}: a warning", m_samples);
            Debug::LogCat("Sample line ", m_samples, ": joined", " from parts");
        }
        DebugMenu::SameLineIfRoom("Fail a facade assertion");
        if (DebugMenu::Button("Fail a facade assertion")) {
            const int before = m_logged;
            Debug::Assert(false, "Facade assertion {0} failed", m_samples);
            m_assertResult = m_logged == before ? "it did nothing, as switched off" : "it logged a line";
        }
        if (!m_assertResult.empty()) DebugMenu::Label("Facade assertion: " + m_assertResult);
    }

    static void DrawDebugger() {
        DebugMenu::BoldLabel("\nNative debugger");
        if (DebugMenu::Button("Break")) Debug::Break();
        ImGui::SameLine();
        DebugMenu::Label(Debugger::IsAttached() ? "Attached: a break stops in it"
                                                : "None attached: a break is a warning");
    }

    static void DrawLineControls() {
        DebugMenu::BoldLabel("\nDebug lines");
        const auto camera = Camera::Main();
        DebugMenu::Label(fmt::format("Lines being drawn: {}", DebugLines::Count()));
        if (!camera) return DebugMenu::Label("No 3D view here to draw them in");
        if (DebugMenu::Button("Draw sample lines for 5 s")) DrawSampleLines(*camera);
    }

    /// Axes three metres ahead of the main camera, through everything, and a fan of rays that the scene may hide.
    static void DrawSampleLines(const Camera& camera) {
        const Transform& view = *camera.GetTransform();
        const Vector3 centre = view.Position() + view.Forward() * 3.0f - view.Up() * 0.5f;
        Debug::DrawRay(centre, Axis::Right * 0.6f, Color(1, 0.25f, 0.2f, 1), 5, false);
        Debug::DrawRay(centre, Axis::Up * 0.6f, Color(0.3f, 1, 0.3f, 1), 5, false);
        Debug::DrawRay(centre, Axis::Forward * 0.6f, Color(0.3f, 0.5f, 1, 1), 5, false);
        for (int k = -3; k <= 3; ++k) {
            const Vector3 dir = Normalized(view.Forward() + view.Right() * (0.25f * static_cast<float>(k)));
            Debug::DrawLine(centre - view.Up() * 0.4f, centre - view.Up() * 0.4f + dir * 40.0f,
                            Color(1, 0.85f, 0.2f, 1), 5);
        }
    }

    void DrawMaterials() {
        DebugMenu::BoldLabel("\nMaterials");
        if (DebugMenu::Button("Check for new materials")) {
            const std::size_t before = SceneObjectUtils::LoadedMaterials().size();
            SceneObjectUtils::CheckForNewMaterials(true);
            m_materialsChange =
                static_cast<long>(SceneObjectUtils::LoadedMaterials().size()) - static_cast<long>(before);
            m_checkedMaterials = true;
        }
        ImGui::SameLine();
        if (!m_checkedMaterials) return DebugMenu::Label("Not checked yet");
        DebugMenu::Label(
            fmt::format("{} in memory ({:+})", SceneObjectUtils::LoadedMaterials().size(), m_materialsChange));
    }

    /// Each scene's first load, the slowest at the top, so that the one to look at first stands out.
    static void DrawSceneLoadTimes() {
        DebugMenu::BoldLabel("\nScene load times");
        const auto manager = Brim::GameManager::Instance();
        if (!manager || manager->SceneLoadTimes().empty()) return DebugMenu::Label("No scene loaded yet");
        ValueSortableList<std::string, float> times(static_cast<int>(manager->SceneLoadTimes().size()));
        for (const auto& [scene, seconds] : manager->SceneLoadTimes()) times.AddEntry(scene, seconds);
        times.SortByValue();
        for (auto entry = times.rbegin(); entry != times.rend(); ++entry)
            DebugMenu::Label(fmt::format("{} : {:.2f} s", entry->first, entry->second));
    }

    /// The log's latest lines, along the bottom of the screen, letting every touch through to the game.
    void DrawConsole() {
        const Rect area = DebugMenu::Instance()->ReservedRect();
        ImGui::SetNextWindowPos({area.x, area.y});
        ImGui::SetNextWindowSize({area.width, area.height});
        ImGui::SetNextWindowBgAlpha(0.9f);
        ImGui::Begin("Developer console", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
        const auto& lines = DeveloperConsole::Lines();
        if (lines.empty()) DebugMenu::Label("Developer console: empty");
        for (const LogMessage& line : lines) {
            ImGui::PushStyleColor(ImGuiCol_Text, TintOf(line));
            ImGui::PushTextWrapPos(0);
            DebugMenu::Label(line.context.empty() ? line.text : line.text + "  [" + line.context + "]");
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
        if (lines.size() != m_consoleLinesSeen) ImGui::SetScrollHereY(1);
        m_consoleLinesSeen = lines.size();
        ImGui::End();
    }

    bool m_consoleShown = false;
    int m_samples = 0;
    std::string m_assertResult;
    bool m_checkedMaterials = false;
    long m_materialsChange = 0;
    std::size_t m_consoleLinesSeen = 0;
    int m_logged = 0;  ///< Lines of the log since the page started.
};
ENGINE_REGISTER(DebugMenuDiagnostics);

}  // namespace KW::Shared
