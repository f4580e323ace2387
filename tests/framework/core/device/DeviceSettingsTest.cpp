/*
 * Checks how DeviceSettings picks a performance tier, applies it to the engine and keeps it in the
 * preferences. Each start goes through a restart of the engine, which stands for a new launch, so
 * what carries over has to come from stored preferences. Phone starts use a fake Android device
 * with a 2400 by 1080 screen, desktop starts a window of a given size. Server choices arrive
 * through SetPerformanceSettings as a tier with optional overrides.
 */
#include "framework/core/device/DeviceSettings.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "framework/core/device/SwitchForPerformance.h"
#include "tests/support/framework/FakeAndroid.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace Engine;
using namespace KW;
using enum eDevicePerformance;

namespace {

class DeviceSettingsTest : public Tests::FrameworkTest {
protected:
    Handle<DeviceSettings> StartOnDesktop(int width, int height) {
        Restart(width, height);
        return StartSettings();
    }

    Handle<DeviceSettings> StartOnPhone() {
        Restart(2400, 1080);
        // The fake goes in after the restart and before the settings start, so that StartInit
        // finds a phone.
        Tests::FakeAndroid::Install();
        return StartSettings();
    }

private:
    void Restart(int width, int height) {
        // Saving first lets the next launch find what this one stored. The screen size is set
        // after the restart, before the settings read it.
        Preferences::Save();
        RestartEngine();
        Screen::SetSize(width, height);
    }

    static Handle<DeviceSettings> StartSettings() {
        const auto settings = Spawn<DeviceSettings>();
        settings->StartInit();
        return settings;
    }
};

}  // namespace

TEST_F(DeviceSettingsTest, FirstStartFollowsTheDevicesOwnRating) {
    EXPECT_FALSE(DeviceSettings::Initialized());
    // The static getters can be read before any start and then give defaults; the started phone
    // gives 16 here.
    EXPECT_EQ(DeviceSettings::MaxTexLoadJobs(), 8);
    StartOnPhone()->ApplyTargetFramerate(true);

    EXPECT_TRUE(DeviceSettings::Initialized());
    EXPECT_EQ(DeviceSettings::CurrentPerformance(), MED);
    EXPECT_EQ(DeviceSettings::MaxTexLoadJobs(), 16);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_FALSE(Application::VerticalSync());
    EXPECT_EQ(Time::FixedDeltaTime(), 0.03333332f);
    EXPECT_EQ(Preferences::GetInt("device_performance"), 2);
    EXPECT_EQ(Preferences::GetInt("screen_cap_width"), 2400);
}

TEST_F(DeviceSettingsTest, KeepsTheServersChoicesUntilItWithdrawsThem) {
    // Override names match whatever their case, and a whole number may arrive as a double.
    StartOnPhone()->SetPerformanceSettings(BEST, Dictionary{{"target_fps_game", 60.0}, {"ANISOTROPIC", 2}});
    DeviceSettings::ApplyResolutionCap(1600);

    const auto settings = StartOnPhone();
    settings->ApplyTargetFramerate(false);
    EXPECT_EQ(DeviceSettings::CurrentPerformance(), BEST);
    // The restart set the screen to 2400 by 1080 again, so the stored cap was applied anew: 1080 *
    // 1600 / 2400 = 720. The same glass now shows two thirds of the pixels per inch.
    EXPECT_EQ(Screen::Size(), Vector2(1600, 720));
    EXPECT_EQ(DeviceSettings::GetOriginalScreenWidth(), 2400);
    EXPECT_FLOAT_EQ(DeviceSettings::GetScreenDPI(), DeviceSettings::GetOriginalScreenDPI() * 2 / 3);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_TRUE(Application::VerticalSync());
    EXPECT_EQ(RenderSettings::Get().anisotropicFiltering, eAnisotropicFiltering::ForceEnable);

    // Passing no overrides removes the stored ones, so the filtering forced on above falls back to
    // the LOW tier's own setting.
    settings->SetPerformanceSettings(LOW, std::nullopt);
    EXPECT_FALSE(Preferences::HasKey("perf_overrides"));
    EXPECT_EQ(RenderSettings::Get().anisotropicFiltering, eAnisotropicFiltering::Disable);
    EXPECT_EQ(RenderSettings::Get().textureMipmapLimit, 1);
    EXPECT_TRUE(DeviceSettings::HalfResCDN());
}

TEST_F(DeviceSettingsTest, SkipsOverridesThatDoNotFit) {
    Preferences::SetInt("device_performance", 5);
    // Each entry is judged by itself: unknown names and numbers, text that does not convert and a
    // step of zero are skipped, while the last entry, which names its setting by number, still
    // takes effect.
    Preferences::SetString(
        "perf_overrides", R"({"nonsense":1,"99":1,"max_headshots":"many","anisotropic":"very","fixed_dt":0,"16":256})");
    StartOnPhone();
    EXPECT_EQ(DeviceSettings::CurrentPerformance(), MED);
    EXPECT_EQ(DeviceSettings::MaxHeadshots(), 100);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.03333332f);
    EXPECT_EQ(DeviceSettings::PlayerKitTextureSize(), 256);
}

TEST_F(DeviceSettingsTest, AnEarlierRunsCapLeavesADesktopWindowAlone) {
    // This launch has a narrower window than the next, so a cap carried over from it would shrink
    // the 1920 window.
    StartOnDesktop(1280, 720);
    StartOnDesktop(1920, 1080);
    EXPECT_EQ(Screen::Size(), Vector2(1920, 1080));
}

TEST_F(DeviceSettingsTest, SwitchesContentByTierTakingUnknownAsMedium) {
    const auto crowd = SceneObject::Create("Crowd");
    const auto control = Make<SwitchForPerformance>();
    // MED is left out and UNKNOWN is listed, so the crowd can be hidden before the settings start
    // only if an unknown tier counts as medium.
    control->m_enabledFor = {UNKNOWN, HIGH, BEST};
    control->m_sceneObjects = {nullptr, crowd};
    // The fields are filled in before attaching, since the control acts on them once it becomes
    // part of an object. The null entry must be passed over.
    SceneObject::Create("Switch")->Attach(control);
    EXPECT_FALSE(crowd->ActiveSelf());

    Spawn<DeviceSettings>()->StartInit();
    // Switching the control off and on makes it look at the tier again, now that the settings have
    // started.
    control->SetEnabled(false);
    control->SetEnabled(true);
    EXPECT_TRUE(crowd->ActiveSelf());
}
