#pragma once

#include <map>
#include <optional>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "framework/core/device/DeviceBase.h"

namespace KW {

/// Turns the device's performance tier, and the server's overrides of it, into the engine's quality settings and the
/// budgets that the rest of the game asks for. The tier, the overrides and the resolution cap are kept between runs.
class DeviceSettings : public Engine::Component {
public:
    ENGINE_ENUM(eSetting, POST_PROCESSING, ANISOTROPIC, RT_REFLECTION_PROBES, LOD_BIAS, MAX_SHADER_LOD, SKIN_WEIGHTS,
                ANTI_ALIASING, TEX_SIZE_LIMIT, FIXED_DT, SHADOW_CASCADES, TARGET_FPS_GAME, TARGET_FPS_FE, MAX_DT,
                OUTLINE_DEPTH, OUTLINE_RENDER_PASS, FORCE_UNLOAD_ASSETS_BETWEEN_SCENES, KIT_TEX_SIZE, MAX_HEADSHOTS,
                PLAYER_CARD_TEX_SIZE, MAX_TEX_LOAD_JOBS, HALF_RES_CDN);
    ENGINE_ENUM(eSkinWeights, None, OneBone, TwoBones, FourBones = 4, Unlimited = 255);
    ENGINE_ENUM(eRenderPass, BeforeOpaques = 250, AfterOpaques = 300, AfterSky = 400, AfterTransparents = 500,
                AfterPostProcessing = 600);

    static Engine::Handle<DeviceSettings> Instance();
    /// True from the moment that the start-up routine has applied the settings.
    static bool Initialized();

    // Without a component, or before it has applied its table, these give safe defaults.
    static eDevicePerformance CurrentPerformance();
    /// The tier to choose content by: `MED` while the real one is unknown.
    static eDevicePerformance ContentPerformance();
    static bool ForceUnloadAssetsBetweenScenes();
    static int PlayerKitTextureSize();
    static int PlayerCardTextureSize();
    static int MaxHeadshots();
    static int MaxTexLoadJobs();
    static bool HalfResCDN();

    /// Applies the stored cap, or else the device's own.
    static void ApplyResolutionCap();
    /// Stores the cap and draws that many pixels wide. 0 changes nothing, and a desktop window keeps its size.
    static void ApplyResolutionCap(int newLandscapeWidth);

    /// The landscape screen as it was before any cap.
    static int GetOriginalScreenWidth();
    static int GetOriginalScreenHeight();
    static float GetOriginalScreenDPI();
    /// Of the pixels being drawn now.
    static float GetScreenDPI();
    static float GetScreenWidthInInches();
    static float GetScreenHeightInInches();
    static float GetScreenSizeInInches();

    void StartInit();
    /// The start-up routine waits for this before it applies the table.
    virtual bool IsReady() { return true; }
    /// Overrides are keyed by setting name, in any letter case. One that does not fit its setting is skipped.
    void SetPerformanceSettings(eDevicePerformance perf, const std::optional<Engine::Dictionary>& overrides);
    /// Applies the tier that the device now rates itself, with the server's stored overrides: for a developer who
    /// changes what a desktop stands in for.
    void ApplyDeviceRating();
    void ApplyTargetFramerate(bool frontend);

    /// False, with the type's default, while the table is empty.
    template <class T>
    bool GetSetting(eSetting setting, T& value) const {
        const auto entry = m_settingsDict.find(setting);
        value = entry == m_settingsDict.end() ? T() : entry->second.To<T>();
        return entry != m_settingsDict.end();
    }

    bool OutlineDepthEnabled() const;
    void SetOutlineDepthEnabled(bool enabled);
    eRenderPass OutlineRenderPass() const;
    void SetOutlineRenderPass(eRenderPass pass);

protected:
    void Awake() override;

private:
    Engine::Routine DoInit();
    void ApplySettings(eDevicePerformance perf, const Engine::Dictionary& overrides);
    void FillTable();
    void Override(std::string_view name, const Engine::Value& value);
    void ApplyToEngine() const;
    void ApplyOutline() const;

    eDevicePerformance m_currentPerformance = eDevicePerformance::UNKNOWN;
    std::map<eSetting, Engine::Value> m_settingsDict;
};

}  // namespace KW
