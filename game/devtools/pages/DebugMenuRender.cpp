// The debug menu's page of drawing and the device: frame rate and heap, sync, level of detail, screen sizes and
// imitated cut-outs, content-server textures, the soft masks' format, the device's class, the tier and memory that a
// desktop plays, and the outline pass.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Global.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SoftMask.h"
#include "framework/core/device/AppInfo.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DevicePC.h"
#include "framework/core/device/DevicePermissionsController.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/MemoryManager.h"
#include "framework/frontend/screens/UISafeArea.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

using namespace Engine;

/// A choice of materials, set up in the scene, for the renderers that join it by its id.
struct MaterialSwitch {
    static void Describe(Type<MaterialSwitch>& type) {
        // The renderers are left out, as they add themselves at run time.
        type.Field("m_id", &MaterialSwitch::m_id).Field("m_materials", &MaterialSwitch::m_materials);
    }

    std::string m_id;
    std::vector<Ref<Material>> m_materials;
    std::vector<Handle<Renderer>> m_renderers;  ///< Those that joined while the game runs.
};

// The page keeps one instance that other components reach through Instance(). Update measures the
// frame rate whether or not the page is drawn, while OnDebugGUI reads each setting afresh and
// writes back what the user changed.
class DebugMenuRender final : public DebugMenuPage {
public:
    static void Describe(Type<DebugMenuRender>& type) {
        type.Field("m_materialSwitches", &DebugMenuRender::m_materialSwitches);
    }

    DebugMenuRender() : DebugMenuPage("Render") {}

    // Empty until a page has awoken and again after it is destroyed, so callers test it first.
    static Handle<DebugMenuRender> Instance() { return *g_instance; }
    /// A renderer joins the first switch of that id; there is none unless the scene made it.
    void RegisterMaterialSwitch(const std::string& id, const Handle<Renderer>& renderer);
    void UnregisterMaterialSwitch(const std::string& id, const Handle<Renderer>& renderer);

private:
    static inline Global<Handle<DebugMenuRender>> g_instance;

    void Awake() override { *g_instance = this; }
    void OnDestroy() override {
        // If a newer page has taken the place, its handle is left alone.
        if (*g_instance == Handle<DebugMenuRender>(this)) *g_instance = nullptr;
        DebugMenuPage::OnDestroy();
    }
    MaterialSwitch* FindSwitch(const std::string& id);
    void DrawMaterialSwitches();

    static constexpr int FramesBetweenFpsReadings = 20;
    // The share of each new frame time that enters the average; a larger one follows changes
    // faster but makes the reading jump more.
    static constexpr float Smoothing = 0.1f;

    void Update() override;
    void OnDebugGUI() override;
    static void DrawScreen();
    static void DrawFakeNotches();
    void DrawDevice();
    static void DrawDesktopStandIn();
    void DrawPermissions();
    static void DrawOutline();
    static const char* SoftMaskFormatName();

    // FindSwitch hands out pointers into this vector, so it must not grow or shrink while one is
    // in use.
    std::vector<MaterialSwitch> m_materialSwitches;
    // The outcome of a permission request, or that it is still waited for; empty until the first
    // one.
    std::string m_permissionAnswer;
    // Starts as if at 30 frames per second, so the first readings are plausible before real frames
    // outweigh it.
    float m_smoothedFrameTime = 1.0f / 30;  ///< Seconds.
    int m_lastFps = 0;
};

ENGINE_REGISTER(DebugMenuRender);

/// Puts its object's renderer under a material switch of the render page, once that page exists.
class DebugMenuMaterialSwitch final : public Component {
public:
    static void Describe(Type<DebugMenuMaterialSwitch>& type) { type.Field("m_id", &DebugMenuMaterialSwitch::m_id); }

private:
    void Start() override { StartRoutine(Join()); }
    void OnDestroy() override {
        // The page may be gone first when everything is torn down, and then there is no list left
        // to leave.
        if (const auto page = DebugMenuRender::Instance()) page->UnregisterMaterialSwitch(m_id, m_renderer);
    }
    Routine Join() {
        // The order in which the page and this object start is not fixed, so joining waits rather
        // than being lost.
        co_await WaitUntil([] { return static_cast<bool>(DebugMenuRender::Instance()); });
        // Kept in a member so that OnDestroy can take the very same handle off the list.
        m_renderer = GetComponent<Renderer>();
        DebugMenuRender::Instance()->RegisterMaterialSwitch(m_id, m_renderer);
    }

    std::string m_id;
    Handle<Renderer> m_renderer;
};

ENGINE_REGISTER(DebugMenuMaterialSwitch);

MaterialSwitch* DebugMenuRender::FindSwitch(const std::string& id) {
    // With two switches of one id the first wins, for joining and leaving alike.
    const auto found = std::ranges::find(m_materialSwitches, id, &MaterialSwitch::m_id);
    return found != m_materialSwitches.end() ? &*found : nullptr;
}

void DebugMenuRender::RegisterMaterialSwitch(const std::string& id, const Handle<Renderer>& renderer) {
    // An unknown id is ignored without a message. Nothing checks for duplicates, so a renderer
    // that registers twice is listed twice and has to leave twice.
    if (MaterialSwitch* found = FindSwitch(id)) found->m_renderers.push_back(renderer);
}

void DebugMenuRender::UnregisterMaterialSwitch(const std::string& id, const Handle<Renderer>& renderer) {
    MaterialSwitch* found = FindSwitch(id);
    if (!found) return;
    // A renderer that never joined is simply not found, which makes leaving harmless in that case.
    const auto joined = std::ranges::find(found->m_renderers, renderer);
    if (joined != found->m_renderers.end()) found->m_renderers.erase(joined);
}

/// The chosen material is the one on the first renderer of the switch.
void DebugMenuRender::DrawMaterialSwitches() {
    for (MaterialSwitch& choice : m_materialSwitches) {
        // The first renderer tells which material is current, so a switch without a live one there
        // is not drawn at all.
        if (choice.m_renderers.empty() || !choice.m_renderers.front()) continue;
        ImGui::PushID(choice.m_id.c_str());
        ImGui::AlignTextToFramePadding();
        DebugMenu::Label(choice.m_id);
        // Read once before the buttons, so after a press the green mark moves in the next drawing.
        const Ref<Material> current = choice.m_renderers.front()->SharedMaterial();
        for (const Ref<Material>& material : choice.m_materials) {
            if (!material) continue;
            // Keeps what follows the last slash: "props/metal/Gold" becomes "Gold". Without a
            // slash, npos + 1 wraps to 0 and the whole name stays.
            const std::string name = material->name.substr(material->name.find_last_of('/') + 1);
            DebugMenu::SameLineIfRoom(name);
            ImGui::PushStyleColor(ImGuiCol_Text, material == current ? ImVec4(0, 1, 0, 1) : ImVec4(1, 1, 1, 1));
            // The second argument carries the switch's id too, so two switches offering the same
            // material can be told apart.
            const bool pressed = DebugMenu::Button(name, choice.m_id + ": " + name);
            // Popped before the continue below, or an unpressed button would leave its colour on
            // the style stack.
            ImGui::PopStyleColor();
            if (!pressed) continue;
            // All renderers of the switch change together, including any that had a different
            // material from the first; those already destroyed are passed over.
            for (const Handle<Renderer>& renderer : choice.m_renderers)
                if (renderer) renderer->SetSharedMaterial(material);
        }
        ImGui::PopID();
    }
}

void DebugMenuRender::Update() {
    // Moves a tenth of the way to the newest frame time: from 0.030 s, one frame of 0.050 s gives
    // 0.032 s. Unscaled time keeps the reading true when the game's time is slowed or paused.
    m_smoothedFrameTime += (Time::UnscaledDeltaTime() - m_smoothedFrameTime) * Smoothing;
    // The number changes once in 20 frames so that it can be read, and the test for a positive
    // time guards the division.
    if (Time::FrameCount() % FramesBetweenFpsReadings == 0 && m_smoothedFrameTime > 0)
        m_lastFps = RoundToInt(RoundToInt(10 / m_smoothedFrameTime) / 10.0);
}

void DebugMenuRender::OnDebugGUI() {
    DebugMenu::Label(fmt::format("GFX API : {0}", SystemInfo::Get().graphics.version));
    DebugMenu::Label(fmt::format("FPS : {0}", m_lastFps));
    // The memory report is one text of several lines, and each gets a label of its own.
    for (const std::string& line : SplitNonEmpty(MemoryManager::GetMemoryString(), "\n")) DebugMenu::Label(line);

    const int vsync = Application::VSyncCount();
    // The slider needs a float, while the setting is a whole number. The setter runs only when the
    // rounded value differs: from 1, dragging to 1.4 changes nothing and 1.6 sets 2.
    float vsyncSlider = static_cast<float>(vsync);
    DebugMenu::Label(fmt::format("VSync : {0}", vsync));
    // ImGui hides what follows "##" and uses it as the identity alone, so the sliders here need
    // distinct names.
    ImGui::SliderFloat("##vsync", &vsyncSlider, 0, 4, "");
    if (RoundToInt(vsyncSlider) != vsync) Application::SetVSyncCount(RoundToInt(vsyncSlider));

    float target = static_cast<float>(Application::TargetFrameRate());
    DebugMenu::Label(fmt::format("Target FPS : {0}", Application::TargetFrameRate()));
    ImGui::SliderFloat("##target", &target, -1, 60, "");
    // Compared after rounding as well, so a slider at rest does not set the rate again in every
    // frame.
    if (RoundToInt(target) != Application::TargetFrameRate()) Application::SetTargetFrameRate(RoundToInt(target));

    // A reference into the render settings, so the slider changes the bias directly and no setter
    // follows.
    float& lodBias = RenderSettings::Get().lodBias;
    DebugMenu::Label(fmt::format("LOD bias : {0:.2f}", lodBias));
    ImGui::SliderFloat("##lodbias", &lodBias, 0, 3, "");
    DebugMenu::RecordItem("LOD bias", true);

    DrawScreen();
    DrawMaterialSwitches();
    ImGui::Dummy({0, 20});
    DebugMenu::Label("CDN Textures");
    // Without a texture manager just the heading is drawn.
    if (const auto textures = Frontend::TextureManager::Instance()) {
        bool enabled = textures->CdnTexturesEnabled();
        if (DebugMenu::Toggle("CDN Enabled", enabled)) textures->SetCdnTexturesEnabled(enabled);
        DebugMenu::Label(std::string("CDN : ") + (DeviceSettings::HalfResCDN() ? "Half Res" : "Full Res"));
    }
    DebugMenu::Label(std::string("Soft Mask RT : ") + SoftMaskFormatName());
    DrawDevice();
    DrawOutline();
}

void DebugMenuRender::DrawScreen() {
    DebugMenu::Label(fmt::format("Current Width : {0}, Height : {1}, DPI : {2}", Screen::Width(), Screen::Height(),
                                 DeviceSettings::GetScreenDPI()));
    DebugMenu::Label(fmt::format("Original Width : {0}, Height : {1}, DPI : {2}",
                                 DeviceSettings::GetOriginalScreenWidth(), DeviceSettings::GetOriginalScreenHeight(),
                                 DeviceSettings::GetOriginalScreenDPI()));
    DrawFakeNotches();
}

/// Cut-outs that a device without them imitates, so that screens can be checked against each edge.
void DebugMenuRender::DrawFakeNotches() {
    // The toggles write straight into the safe area's own flags through this reference.
    Frontend::UISafeArea::FakeNotches& fake = Frontend::UISafeArea::Fake();
    DebugMenu::Toggle("Fake Top Notch", fake.top);
    ImGui::SameLine();
    DebugMenu::Toggle("Fake Bottom Notch", fake.bottom);
    DebugMenu::Toggle("Fake Left Notch", fake.left);
    ImGui::SameLine();
    DebugMenu::Toggle("Fake Right Notch", fake.right);
    // Asked for after the toggles, so the figures follow a change made in this same pass.
    const Rect safeArea = Frontend::UISafeArea::GetSafeArea();
    DebugMenu::Label(fmt::format("Safe Area : {0}, {1}, {2} x {3}", RoundToInt(safeArea.x), RoundToInt(safeArea.y),
                                 RoundToInt(safeArea.width), RoundToInt(safeArea.height)));
}

void DebugMenuRender::DrawDevice() {
    ImGui::Dummy({0, 20});
    const DeviceBase& device = Device::Instance();
    // High is tested first, and a device that is neither high nor low counts as medium.
    const char* memory = device.IsHighMemoryDevice() ? "High" : device.IsLowMemoryDevice() ? "Low" : "Medium";
    DebugMenu::Label(std::string("Memory : ") + memory);
    DebugMenu::Label(fmt::format("Performance: {0}", EnumName(DeviceSettings::CurrentPerformance())));
    DrawDesktopStandIn();
    DebugMenu::Label(
        fmt::format("App : {0}, App Store id : {1}", AppInfo::BundleId(), AppInfo::AppleId().value_or("none")));
    DrawPermissions();
}

/// A desktop rates itself by a stored tier and may play a device short of memory, as a phone would be; a change
/// applies at once, with the server's overrides, and stays for later starts.
void DebugMenuRender::DrawDesktopStandIn() {
    const auto settings = DeviceSettings::Instance();
    if (SystemInfo::Get().platform == ePlatform::Android || !settings) return;
    // Shows the device's own rating, which may differ from the performance above once the server's
    // overrides are in.
    DebugMenu::Label(fmt::format("Desktop rated : {0}", EnumName(Device::Instance().GetDevicePerformance())));
    using enum eDevicePerformance;
    for (const eDevicePerformance tier : {LOW, MED, HIGH, BEST}) {
        const std::string name = EnumName(tier);
        // The first tier starts the row and the others join it while there is room.
        if (tier != LOW) DebugMenu::SameLineIfRoom(name);
        if (DebugMenu::Button(name, "Rate " + name)) {
            // The tier is stored as its number, so renumbering the enum would change the meaning
            // of choices already saved. It is stored before the rating is applied, because a
            // desktop rates itself by the stored value.
            Preferences::SetInt(DevicePC::QUALITY_KEY, static_cast<int>(tier));
            settings->ApplyDeviceRating();
        }
    }
    // Exactly 1 means on; any other stored number reads as off.
    bool shortOfMemory = Preferences::GetInt(DevicePC::LOW_MEMORY_KEY) == 1;
    if (DebugMenu::Toggle("Short of memory", shortOfMemory)) {
        Preferences::SetInt(DevicePC::LOW_MEMORY_KEY, shortOfMemory ? 1 : 0);
        settings->ApplyDeviceRating();
    }
}

/// Where the device has no run-time permissions, each is allowed and a request is granted at once.
void DebugMenuRender::DrawPermissions() {
    using ePermission = DevicePermissionsController::ePermission;
    const auto permissions = DevicePermissionsController::Instance();
    if (!permissions) return DebugMenu::Label("Permissions : no controller");
    static constexpr std::pair<ePermission, const char*> kPermissions[] = {{ePermission::LOCATION, "Location"},
                                                                           {ePermission::CONTACTS, "Contacts"},
                                                                           {ePermission::STORAGE, "Storage"},
                                                                           {ePermission::PHONE, "Phone"}};
    for (const auto& [perm, label] : kPermissions) {
        // An owned string, which the answer's callback copies and keeps after this loop has ended.
        const std::string name = label;
        DebugMenu::Label(fmt::format("{0} : {1}", name, permissions->HasPermission(perm) ? "allowed" : "not allowed"));
        ImGui::SameLine();
        if (DebugMenu::Button("Ask", "Ask for " + name)) {
            // Set before the request, because a device without run-time permissions may answer at
            // once, and "waiting" would then overwrite that answer.
            m_permissionAnswer = name + " : waiting";
            permissions->RequestPermission(perm, true, {this, [this, name](bool granted) {
                                                            // The name is captured by value, since the answer
                                                            // may come in a later frame. One text serves all
                                                            // four permissions, so whichever request or answer
                                                            // comes last is the one shown.
                                                            m_permissionAnswer =
                                                                name + (granted ? " : granted" : " : refused");
                                                        }});
        }
    }
    // Drawn after the loop, so a request made in this pass already shows here.
    if (!m_permissionAnswer.empty()) DebugMenu::Label("Last request : " + m_permissionAnswer);
}

/// The format that the game data chose for the user interface's soft masks, on this device.
const char* DebugMenuRender::SoftMaskFormatName() {
    // Formats without a case of their own are shown as "other", so a new one needs a line here to
    // be named.
    switch (SoftMask::RenderTextureFormat()) {
        case eTextureFormat::RGB565: return "16-bit (RGB 5-6-5)";
        case eTextureFormat::ARGB1555: return "16-bit (ARGB 1-5-5-5)";
        case eTextureFormat::RGBA32: return "32-bit (RGBA 8-8-8-8)";
        default: return "other";
    }
}

void DebugMenuRender::DrawOutline() {
    ImGui::Dummy({0, 20});
    DebugMenu::Label("OUTLINE RENDERING");
    const auto settings = DeviceSettings::Instance();
    // The heading stays even when there are no settings to change.
    if (!settings) return;
    bool depth = settings->OutlineDepthEnabled();
    if (DebugMenu::Toggle("Use Depth Testing", depth)) settings->SetOutlineDepthEnabled(depth);
    DebugMenu::Label("Render Pass:");
    int column = 0;
    // The buttons come from the enum itself, so a pass added there appears here without further
    // work.
    for (const auto pass : EnumValues<DeviceSettings::eRenderPass>()) {
        // Four buttons to a row: columns 0 and 4 start a new line, while 1 to 3 and 5 to 7
        // continue the one before.
        if (column++ % 4 != 0) ImGui::SameLine();
        if (DebugMenu::Button(EnumName(pass), "Render Pass: " + EnumName(pass))) settings->SetOutlineRenderPass(pass);
    }
}

}  // namespace KW::Shared
