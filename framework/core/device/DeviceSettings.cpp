/*
 * Picks a performance tier, builds a table of settings from it and from the device's memory, lays
 * overrides on top and hands the result to the engine. At start-up a routine records the screen,
 * finds the tier, sets plain defaults and waits until it may fill the table. Later changes of tier
 * refill the table in the same way. The static getters read the table of the shared component and
 * fall back on fixed values while it is empty. The resolution cap is kept apart from the table.
 */
#include "framework/core/device/DeviceSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderSettings.h"
#include "framework/core/Debug.h"
#include "framework/core/device/Device.h"

namespace KW {

namespace Preferences = Engine::Preferences;
namespace Screen = Engine::Screen;
using Engine::ePlatform;
using Engine::Value;
using enum eDevicePerformance;
using enum DeviceSettings::eSetting;

ENGINE_REGISTER(DeviceSettings);

namespace {

constexpr std::string_view TIER_KEY = "device_performance";
constexpr std::string_view OVERRIDES_KEY = "perf_overrides";
constexpr std::string_view CAP_KEY = "screen_cap_width";
/// A hair under 1/30, so that a frame at 30 fps always holds a step.
constexpr float FIXED_STEP = 0.03333332f;

struct SharedState {
    Engine::Handle<DeviceSettings> instance;
    bool initialized = false;
    std::optional<glm::ivec2> originalSize;
    std::optional<float> originalDpi;
};

Engine::Global<SharedState> g_shared;

ePlatform Platform() { return Engine::SystemInfo::Get().platform; }

// Covers a null handle as well as a table that lacks the setting, so callers may ask before
// start-up is over.
template <class T>
T SettingOr(const Engine::Handle<const DeviceSettings>& settings, DeviceSettings::eSetting setting, T fallback) {
    T value;
    return settings && settings->GetSetting(setting, value) ? value : fallback;
}

void RecordOriginalScreen() {
    // The game is always landscape, but a phone may still report portrait while it turns.
    const int longSide = std::max(Screen::Width(), Screen::Height());
    const int shortSide = std::min(Screen::Width(), Screen::Height());
    // Only the first call records, so it has to come before the first resize. A phone of 1080 by
    // 2340 is kept as 2340 by 1080.
    if (!g_shared->originalSize) g_shared->originalSize = {longSide, shortSide};
    if (!g_shared->originalDpi) g_shared->originalDpi = Screen::Dpi();
}

// Keeps the present aspect and orientation: 1280 turns a screen of 1920 by 1080 into 1280 by 720,
// and one of 1080 by 1920 into 720 by 1280.
void SetLongSide(int pixels) {
    const auto shortSide = [pixels](float aspect) {
        // The small addition lifts a quotient that float division left a hair under a whole
        // number.
        return Engine::ToInt(static_cast<float>(pixels) / aspect + 0.0001f);
    };
    const Engine::Vector2 size = Screen::Size();
    if (size.x < size.y) {
        if (pixels != Screen::Height()) Screen::SetSize(shortSide(size.y / size.x), pixels);
    } else if (pixels != Screen::Width()) {
        Screen::SetSize(pixels, shortSide(size.x / size.y));
    }
}

eDevicePerformance StoredOrRatedTier() {
    const auto stored = static_cast<eDevicePerformance>(Preferences::GetInt(TIER_KEY));
    // Applying settings stores the tier, so on later starts the device is asked here only if the
    // stored one is UNKNOWN or out of range.
    return stored >= LOW && stored <= BEST ? stored : Device::Instance().GetDevicePerformance();
}

Engine::Dictionary StoredOverrides() {
    const std::optional<Value> stored = Engine::Json::Parse(Preferences::GetString(OVERRIDES_KEY));
    return stored && stored->IsDictionary() ? stored->AsDictionary() : Engine::Dictionary();
}

// Serves the frames that pass while the start-up routine waits and the table is still empty.
void ApplyDefaults() {
    // A desktop window is paced by the target frame rate alone.
    Engine::Application::SetVerticalSync(Platform() == ePlatform::Android || Platform() == ePlatform::Browser);
    Engine::Application::SetTargetFrameRate(-1);
    Engine::Time::SetFixedDeltaTime(FIXED_STEP);
    DeviceSettings::ApplyResolutionCap();
}

/// Throws `ConversionError` when the value does not fit.
Value ConvertLike(const Value& model, const Value& value) {
    // The table's own value decides the type, which keeps the entry readable as the type its
    // getters ask for.
    if (model.IsEnum()) return {model.EnumType(), value.ToEnum(model.EnumType())};
    if (model.IsBool()) return value.ToBool();
    if (model.IsInteger()) return value.ToInt();
    return value.ToFloat();
}

}  // namespace

Engine::Handle<DeviceSettings> DeviceSettings::Instance() { return g_shared->instance; }

bool DeviceSettings::Initialized() { return g_shared->initialized; }

eDevicePerformance DeviceSettings::CurrentPerformance() {
    return Instance() ? Instance()->m_currentPerformance : UNKNOWN;
}

eDevicePerformance DeviceSettings::ContentPerformance() {
    return CurrentPerformance() == UNKNOWN ? MED : CurrentPerformance();
}

bool DeviceSettings::ForceUnloadAssetsBetweenScenes() {
    return SettingOr(Instance(), FORCE_UNLOAD_ASSETS_BETWEEN_SCENES, false);
}

int DeviceSettings::PlayerKitTextureSize() { return SettingOr(Instance(), KIT_TEX_SIZE, 512); }

int DeviceSettings::PlayerCardTextureSize() { return SettingOr(Instance(), PLAYER_CARD_TEX_SIZE, 512); }

int DeviceSettings::MaxHeadshots() { return SettingOr(Instance(), MAX_HEADSHOTS, 100); }

int DeviceSettings::MaxTexLoadJobs() { return SettingOr(Instance(), MAX_TEX_LOAD_JOBS, 8); }

bool DeviceSettings::HalfResCDN() { return SettingOr(Instance(), HALF_RES_CDN, false); }

void DeviceSettings::ApplyResolutionCap() {
    const int stored = Preferences::GetInt(CAP_KEY, -1);
    // A stored 0 counts as a choice and leaves the screen alone; a negative or absent value asks
    // the device.
    ApplyResolutionCap(stored >= 0 ? stored : Device::Instance().GetResolutionCap());
}

void DeviceSettings::ApplyResolutionCap(int newLandscapeWidth) {
    if (newLandscapeWidth > 0) {
        RecordOriginalScreen();
        // A window's size is its user's choice, which a cap stored by an earlier run must not undo.
        if (Device::Instance().IsTouchScreen()) SetLongSide(newLandscapeWidth);
    }
    // Stored even when nothing was resized. A negative width therefore makes the next start take
    // the device's own cap.
    Preferences::SetInt(CAP_KEY, newLandscapeWidth);
}

int DeviceSettings::GetOriginalScreenWidth() {
    return g_shared->originalSize ? g_shared->originalSize->x : Screen::Width();
}

int DeviceSettings::GetOriginalScreenHeight() {
    return g_shared->originalSize ? g_shared->originalSize->y : Screen::Height();
}

float DeviceSettings::GetOriginalScreenDPI() {
    const float dpi = g_shared->originalDpi.value_or(Screen::Dpi());
    // A screen that reports no density is taken to be ten inches wide: 1920 pixels give 192.
    return dpi > 0.0f ? dpi : static_cast<float>(GetOriginalScreenWidth()) * 0.1f;
}

float DeviceSettings::GetScreenDPI() {
    // Fewer pixels across the same screen mean a lower density: 400 on a screen 2400 wide becomes
    // 200 when 1200 are drawn.
    return GetOriginalScreenDPI() * Screen::Size().x / static_cast<float>(GetOriginalScreenWidth());
}

float DeviceSettings::GetScreenWidthInInches() {
    return static_cast<float>(GetOriginalScreenWidth()) / GetOriginalScreenDPI();
}

float DeviceSettings::GetScreenHeightInInches() {
    return static_cast<float>(GetOriginalScreenHeight()) / GetOriginalScreenDPI();
}

float DeviceSettings::GetScreenSizeInInches() {
    return std::hypot(GetScreenWidthInInches(), GetScreenHeightInInches());
}

void DeviceSettings::StartInit() { StartRoutine(DoInit()); }

void DeviceSettings::SetPerformanceSettings(eDevicePerformance perf,
                                            const std::optional<Engine::Dictionary>& overrides) {
    if (overrides) {
        Preferences::SetString(OVERRIDES_KEY, Engine::Json::Write(*overrides));
    } else {
        // Removed, so that the next start does not bring the old overrides back.
        Preferences::DeleteKey(OVERRIDES_KEY);
    }
    ApplySettings(perf, overrides.value_or(Engine::Dictionary()));
}

void DeviceSettings::ApplyDeviceRating() {
    ApplySettings(Device::Instance().GetDevicePerformance(), StoredOverrides());
}

// Applying the settings does not call this, so a changed target takes effect at the next call.
void DeviceSettings::ApplyTargetFramerate(bool frontend) {
    const int target = SettingOr(this, frontend ? TARGET_FPS_FE : TARGET_FPS_GAME, 30);
    // Rounded, so that a 59.94 Hz screen counts as 60 and a target of 60 is not lowered.
    const int refresh = Device::Instance().GetScreenRefreshRateRounded();
    // With a target of 60, a 60 Hz screen turns synchronisation on, while a 90 Hz one turns it off
    // and is held to 60 by the frame rate.
    if (Platform() == ePlatform::Android) Engine::Application::SetVerticalSync(target >= refresh);
    Engine::Application::SetTargetFrameRate(std::min(target, refresh));
}

bool DeviceSettings::OutlineDepthEnabled() const { return SettingOr(this, OUTLINE_DEPTH, false); }

void DeviceSettings::SetOutlineDepthEnabled(bool enabled) {
    // Not stored: filling the table again puts the default back unless an override says otherwise.
    m_settingsDict[OUTLINE_DEPTH] = enabled;
    ApplyOutline();
}

DeviceSettings::eRenderPass DeviceSettings::OutlineRenderPass() const {
    return SettingOr(this, OUTLINE_RENDER_PASS, eRenderPass::AfterSky);
}

void DeviceSettings::SetOutlineRenderPass(eRenderPass pass) {
    m_settingsDict[OUTLINE_RENDER_PASS] = pass;
    ApplyOutline();
}

void DeviceSettings::Awake() { g_shared->instance = this; }

Engine::Routine DeviceSettings::DoInit() {
    RecordOriginalScreen();
    // Set before the wait, so that `CurrentPerformance` has an answer while the table is still
    // empty.
    m_currentPerformance = StoredOrRatedTier();
    ApplyDefaults();
    while (!IsReady()) co_await Engine::NextFrame();
    // Both arguments are read after the wait, so a tier and overrides set meanwhile through
    // `SetPerformanceSettings` are kept.
    ApplySettings(m_currentPerformance, StoredOverrides());
    g_shared->initialized = true;
}

void DeviceSettings::ApplySettings(eDevicePerformance perf, const Engine::Dictionary& overrides) {
    m_currentPerformance = perf;
    Preferences::SetInt(TIER_KEY, static_cast<int>(perf));
    // The table is rebuilt whole, which drops earlier overrides and outline changes. Overrides
    // come next because they can only replace existing entries, and the engine last because it
    // reads the finished table.
    FillTable();
    for (const auto& [name, value] : overrides) Override(name, value);
    ApplyToEngine();
}

void DeviceSettings::FillTable() {
    const DeviceBase& device = Device::Instance();
    const eDevicePerformance tier = m_currentPerformance;
    const bool fast = tier == HIGH || tier == BEST;
    const bool lowMemory = device.IsLowMemoryDevice();
    const bool highMemory = device.IsHighMemoryDevice();
    // High memory is tested first. With the starting watermarks of 2100 and 5000, a device of 4000
    // MB gets the medium values: 100 headshots and 16 texture jobs.
    const auto byMemory = [&](int low, int medium, int high) { return highMemory ? high : lowMemory ? low : medium; };

    // The type of a value matters as well as its number, since `ConvertLike` follows it. The
    // shader level runs from 300 at LOW to 600 at BEST.
    m_settingsDict = {
        {POST_PROCESSING, fast},
        {ANISOTROPIC, tier == BEST ? Engine::eAnisotropicFiltering::Enable : Engine::eAnisotropicFiltering::Disable},
        {RT_REFLECTION_PROBES, false},
        {LOD_BIAS, fast ? 0.3f : 0.01f},
        {MAX_SHADER_LOD, 200 + 100 * static_cast<int>(std::clamp(tier, UNKNOWN, NUM))},
        {SKIN_WEIGHTS, eSkinWeights::FourBones},
        {ANTI_ALIASING, 0},
        {TEX_SIZE_LIMIT, tier == LOW || lowMemory ? 1 : 0},
        {FIXED_DT, FIXED_STEP},
        {SHADOW_CASCADES, fast ? 3 : 2},
        {TARGET_FPS_GAME, 30},
        {TARGET_FPS_FE, fast ? 60 : 30},
        {MAX_DT, 0.3333333f},
        {OUTLINE_DEPTH, false},
        {OUTLINE_RENDER_PASS, eRenderPass::AfterSky},
        {FORCE_UNLOAD_ASSETS_BETWEEN_SCENES, Platform() == ePlatform::IOS},
        {KIT_TEX_SIZE, highMemory ? 1024 : 512},
        {MAX_HEADSHOTS, byMemory(50, 100, 200)},
        {PLAYER_CARD_TEX_SIZE, lowMemory ? 512 : 1024},
        {MAX_TEX_LOAD_JOBS, byMemory(4, 16, 32)},
        {HALF_RES_CDN, tier == LOW || device.ShouldUseHalfResCdn()},
    };
}

void DeviceSettings::Override(std::string_view name, const Value& value) {
    const std::optional<eSetting> setting = Engine::ParseEnum<eSetting>(name, /*ignoreCase=*/true);
    // Unknown names pass silently, whereas a value that does not convert is logged; either way the
    // table stays as it was.
    if (!setting || !m_settingsDict.contains(*setting)) return;
    try {
        const Value converted = ConvertLike(m_settingsDict[*setting], value);
        // Overrides are stored, so a step of zero would hang every later start too.
        const bool isTimeStep = setting == FIXED_DT || setting == MAX_DT;
        // The negated test also catches a NaN, which is not greater than anything.
        if (isTimeStep && !(converted.ToFloat() > 0.0f)) throw Engine::ConversionError("not a positive time");
        m_settingsDict[*setting] = converted;
    } catch (const Engine::ConversionError& error) {
        Debug::LogWarning("Skipping the performance override " + std::string(name) + ": " + error.what());
    }
}

void DeviceSettings::ApplyToEngine() const {
    // `at` throws on an empty table, so `FillTable` has to run first.
    Engine::Time::SetFixedDeltaTime(m_settingsDict.at(FIXED_DT).ToFloat());
    Engine::Time::SetMaximumDeltaTime(m_settingsDict.at(MAX_DT).ToFloat());

    // The renderer has no reflection probes, shader levels or shadow cascades, and always skins with four bones.
    Engine::RenderSettings& render = Engine::RenderSettings::Get();
    GetSetting(ANISOTROPIC, render.anisotropicFiltering);
    GetSetting(LOD_BIAS, render.lodBias);
    GetSetting(ANTI_ALIASING, render.antiAliasing);
    GetSetting(TEX_SIZE_LIMIT, render.textureMipmapLimit);
    ApplyOutline();
}

// Reads through the fallbacks, so the outline setters work even before the table is filled.
void DeviceSettings::ApplyOutline() const {
    Engine::RenderSettings& render = Engine::RenderSettings::Get();
    render.outlineDepthTest = OutlineDepthEnabled();
    // The comparison uses the passes' numbers: AfterTransparents at 500 and AfterPostProcessing at
    // 600 give true, AfterSky at 400 false.
    render.outlinesAfterTransparents = OutlineRenderPass() >= eRenderPass::AfterTransparents;
}

}  // namespace KW
