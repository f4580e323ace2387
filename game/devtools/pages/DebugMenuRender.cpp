// The debug menu's page of drawing and the device: frame rate, sync, level of detail, screen sizes, content-server
// textures, the device's class and the outline pass.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderSettings.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

using namespace Engine;

class DebugMenuRender final : public DebugMenuPage {
public:
    DebugMenuRender() : DebugMenuPage("Render") {}

private:
    static constexpr int FramesBetweenFpsReadings = 20;
    static constexpr float Smoothing = 0.1f;

    void Update() override;
    void OnDebugGUI() override;
    static void DrawScreen();
    static void DrawDevice();
    static void DrawOutline();

    float m_smoothedFrameTime = 1.0f / 30;  ///< Seconds.
    int m_lastFps = 0;
};

ENGINE_REGISTER(DebugMenuRender);

void DebugMenuRender::Update() {
    m_smoothedFrameTime += (Time::UnscaledDeltaTime() - m_smoothedFrameTime) * Smoothing;
    if (Time::FrameCount() % FramesBetweenFpsReadings == 0 && m_smoothedFrameTime > 0)
        m_lastFps = RoundToInt(RoundToInt(10 / m_smoothedFrameTime) / 10.0);
}

void DebugMenuRender::OnDebugGUI() {
    DebugMenu::Label(fmt::format("GFX API : {0}", SystemInfo::Get().graphics.version));
    DebugMenu::Label(fmt::format("FPS : {0}", m_lastFps));

    const int vsync = Application::VerticalSync() ? 1 : 0;
    float vsyncSlider = static_cast<float>(vsync);
    DebugMenu::Label(fmt::format("VSync : {0}", vsync));
    ImGui::SliderFloat("##vsync", &vsyncSlider, 0, 4, "");
    if (RoundToInt(vsyncSlider) != vsync) Application::SetVerticalSync(RoundToInt(vsyncSlider) > 0);

    float target = static_cast<float>(Application::TargetFrameRate());
    DebugMenu::Label(fmt::format("Target FPS : {0}", Application::TargetFrameRate()));
    ImGui::SliderFloat("##target", &target, -1, 60, "");
    if (RoundToInt(target) != Application::TargetFrameRate()) Application::SetTargetFrameRate(RoundToInt(target));

    float& lodBias = RenderSettings::Get().lodBias;
    DebugMenu::Label(fmt::format("LOD bias : {0:.2f}", lodBias));
    ImGui::SliderFloat("##lodbias", &lodBias, 0, 3, "");
    DebugMenu::RecordItem("LOD bias", true);

    DrawScreen();
    ImGui::Dummy({0, 20});
    DebugMenu::Label("CDN Textures");
    if (const auto textures = Frontend::TextureManager::Instance()) {
        bool enabled = textures->CdnTexturesEnabled();
        if (DebugMenu::Toggle("CDN Enabled", enabled)) textures->SetCdnTexturesEnabled(enabled);
        DebugMenu::Label(std::string("CDN : ") + (DeviceSettings::HalfResCDN() ? "Half Res" : "Full Res"));
    }
    DrawDevice();
    DrawOutline();
}

void DebugMenuRender::DrawScreen() {
    DebugMenu::Label(fmt::format("Current Width : {0}, Height : {1}, DPI : {2}", Screen::Width(), Screen::Height(),
                                 DeviceSettings::GetScreenDPI()));
    DebugMenu::Label(fmt::format("Original Width : {0}, Height : {1}, DPI : {2}",
                                 DeviceSettings::GetOriginalScreenWidth(), DeviceSettings::GetOriginalScreenHeight(),
                                 DeviceSettings::GetOriginalScreenDPI()));
}

void DebugMenuRender::DrawDevice() {
    ImGui::Dummy({0, 20});
    const DeviceBase& device = Device::Instance();
    const char* memory = device.IsHighMemoryDevice() ? "High" : device.IsLowMemoryDevice() ? "Low" : "Medium";
    DebugMenu::Label(std::string("Memory : ") + memory);
    DebugMenu::Label(fmt::format("Performance: {0}", EnumName(DeviceSettings::CurrentPerformance())));
}

void DebugMenuRender::DrawOutline() {
    ImGui::Dummy({0, 20});
    DebugMenu::Label("OUTLINE RENDERING");
    const auto settings = DeviceSettings::Instance();
    if (!settings) return;
    bool depth = settings->OutlineDepthEnabled();
    if (DebugMenu::Toggle("Use Depth Testing", depth)) settings->SetOutlineDepthEnabled(depth);
    DebugMenu::Label("Render Pass:");
    int column = 0;
    for (const auto pass : EnumValues<DeviceSettings::eRenderPass>()) {
        if (column++ % 4 != 0) ImGui::SameLine();
        if (DebugMenu::Button(EnumName(pass), "Render Pass: " + EnumName(pass))) settings->SetOutlineRenderPass(pass);
    }
}

}  // namespace KW::Shared
