/*
 * Checks what the device layer reports about the machine and how it rates it, on the desktop, in a
 * browser and on a phone. Tests describe the hardware by writing to SystemInfo, and FakeAndroid
 * stands in for the Java side, with canned answers by method name and a record of the arguments
 * passed. The same Device calls then have to give the answers that fit the platform. Other tests
 * cover permissions, the on-screen keyboard and the memory manager, which react to events in a
 * scene.
 */
#include "framework/core/device/Device.h"

#include <gmock/gmock.h>

#include "engine/platform/BuildInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/device/DeviceAndroid.h"
#include "framework/core/device/DevicePC.h"
#include "framework/core/device/DevicePermissionsController.h"
#include "framework/core/device/DeviceUtils.h"
#include "framework/core/device/Keyboard.h"
#include "framework/core/device/MemoryManager.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FakeAndroid.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace KW;
using Engine::SystemInfo;
using Tests::FakeAndroid;
using enum eDevicePerformance;

using DeviceTest = Tests::FrameworkTest;

TEST_F(DeviceTest, TheDesktopHasALastingIdentityAndRealMemory) {
    const std::string id = Device::Instance().GetDeviceID();
    const std::string vendorId = Device::Instance().GetVendorID();
    EXPECT_FALSE(id.empty());
    EXPECT_GT(Device::Instance().GetTotalRAM(), 100 * 1024);
    EXPECT_EQ(Device::Instance().GetDevicePerformance(), BEST);

    // It may play a weaker device, and one short of memory is not rich in it as well.
    SystemInfo::Get().systemMemoryMB = 16000;
    Engine::Preferences::SetInt(DevicePC::QUALITY_KEY, static_cast<int>(MED));
    Engine::Preferences::SetInt(DevicePC::LOW_MEMORY_KEY, 1);
    EXPECT_EQ(Device::Instance().GetDevicePerformance(), MED);
    EXPECT_TRUE(Device::Instance().IsLowMemoryDevice());
    EXPECT_FALSE(Device::Instance().IsHighMemoryDevice());
    Engine::Preferences::DeleteKey(DevicePC::QUALITY_KEY);
    Engine::Preferences::DeleteKey(DevicePC::LOW_MEMORY_KEY);
    // No Save comes before this restart, unlike elsewhere in these tests, so the identifier has to
    // last without the caller's help.
    RestartEngine();
    EXPECT_EQ(Device::Instance().GetDeviceID(), id);
    EXPECT_EQ(Device::Instance().GetAdvertisingID(), vendorId);
}

TEST_F(DeviceTest, ReadsTheMajorVersionOfOpenGlEs) {
    // The version text must begin with the exact prefix, and the first digit after it counts: 3.2
    // gives 3 and the driver's name is ignored. A leading space, a missing digit or a desktop
    // version gives -1.
    for (auto [version, major] : {std::pair{"OpenGL ES 3.2 Mesa 22.3.6", 3},
                                  {"OpenGL ES 2.0", 2},
                                  {"OpenGL ES ", -1},
                                  {"OpenGL ES x", -1},
                                  {" OpenGL ES 3.0", -1},
                                  {"4.6 (Core Profile) Mesa", -1}}) {
        SystemInfo::Get().graphics.version = version;
        EXPECT_EQ(Device::Instance().GetGlesVersion(), major) << version;
    }
}

TEST_F(DeviceTest, UnloadsAssetsMoreOftenWithLessMemory) {
    FakeAndroid::Install();
    // The pairs sit on both sides of each limit: up to 2100 MB every load unloads, up to 5000
    // every fifth, above that every tenth. A count of 0 unloads whatever the period.
    for (auto [megabytes, period] : {std::pair{2100, 1}, {2101, 5}, {5000, 5}, {5001, 10}}) {
        SystemInfo::Get().systemMemoryMB = megabytes;
        for (int loads = 0; loads <= 10; ++loads)
            EXPECT_EQ(Device::Instance().ShouldUnloadUnusedAssets(loads), loads % period == 0) << megabytes;
    }
}

TEST_F(DeviceTest, AndroidAnswersThroughTheBridge) {
    FakeAndroid& phone = FakeAndroid::Install();
    // The keys are names of Java methods. On Android, network type 13 is LTE and a permission
    // check of 0 means granted, -1 denied.
    phone.answers.insert(
        {{"getString", "DEFACE"}, {"versionCode", 57}, {"getDataNetworkType", 13}, {"checkSelfPermission", 0}});
    SystemInfo::Get().operatingSystem = "Android OS 13 / API-33 (TQ3A)";
    Engine::BuildInfo::Get().version = "2.10.0b";
    DeviceBase& device = Device::Instance();

    // The text DEFACE is not accepted as an identifier. The device ID is then 32 hexadecimal
    // digits that differ from the engine's own identifier, and it also serves as the advertising
    // ID.
    EXPECT_EQ(DeviceAndroid::GetAndroidID(), "None");
    EXPECT_THAT(device.GetDeviceID(), testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(device.GetDeviceID(), SystemInfo::Get().deviceUniqueIdentifier);
    EXPECT_EQ(device.GetAdvertisingID(), device.GetDeviceID());
    EXPECT_TRUE(device.IsLimitAdTrackingEnabled());
    EXPECT_EQ(device.GetDeviceModel(), "");
    EXPECT_EQ(device.GetOSVersion(), "13");
    EXPECT_EQ(device.GetBuildNumber(), "2.10.0b (57)");
    // The digits of 2.10.0b are run together without the points and the letter, giving 2100, and
    // the version code 57 follows the point.
    EXPECT_EQ(device.GetBuildVersion(), "2100.57");

    EXPECT_EQ(device.GetConnectionTypeNice(), "Wifi");
    SystemInfo::Get().reachability = Engine::eReachability::NotReachable;
    // Without a reachable network the answer comes from the mobile network type, here 4G. Once the
    // permission is denied, that type is not used either and the answer is None.
    EXPECT_EQ(device.GetConnectionTypeNice(), "4G");
    phone.answers["checkSelfPermission"] = -1;
    EXPECT_EQ(device.GetConnectionTypeNice(), "None");

    // A rate of 0, which no screen has, counts as 60. Note that 144 becomes 150 and not 140, the
    // nearest ten.
    for (auto [hertz, rounded] : {std::pair{0.0f, 60}, {59.94f, 60}, {144.0f, 150}}) {
        phone.answers["getRefreshRate"] = hertz;
        EXPECT_EQ(device.GetScreenRefreshRateRounded(), rounded);
    }
}

TEST_F(DeviceTest, RatesGraphicsProcessors) {
    // The model number alone does not decide: 618 rates below 540. For Mali parts the core count
    // after MP matters as well, as 14 cores of a G78 rate HIGH and 20 rate BEST.
    const std::pair<const char*, eDevicePerformance> phones[] = {
        {"Adreno (TM) 530", LOW},     {"Adreno (TM) 540", MED}, {"Adreno (TM) 618", LOW}, {"Adreno (TM) 640", HIGH},
        {"Adreno (TM) 730", BEST},    {"Mali-G78 MP14", HIGH},  {"Mali-G78 MP20", BEST},  {"Mali-G72 MP18", HIGH},
        {"Mali-G72 MP12", MED},       {"Mali-G52 MC6", LOW},    {"Mali-G57 MC4", MED},    {"Mali-G68", LOW},
        {"Mali-G610 MC6", MED},       {"Mali-G710 MC10", BEST}, {"Mali-T880 MP12", LOW},  {"Samsung Xclipse 920", HIGH},
        {"Samsung Xclipse 940", BEST}};
    for (auto [name, tier] : phones) EXPECT_EQ(DeviceUtils::RateMobileGPU(name, "", 1024), tier) << name;

    // Several names contain a shorter one that has a score of its own, such as the RTX 4000 with
    // and without Max-Q, so the more specific reading has to win. A score of 0 means that the name
    // was not recognised, and the RTX 2050 gets that instead of a neighbour's score.
    const std::pair<const char*, int> desktops[] = {{"NVIDIA GeForce RTX 3080 Ti", 27206},
                                                    {"NVIDIA GeForce RTX 3080 Laptop GPU", 15430},
                                                    {"NVIDIA GeForce RTX 3090", 25564},
                                                    {"NVIDIA GeForce RTX 2050", 0},
                                                    {"NVIDIA GeForce GTX 1660 SUPER", 12660},
                                                    {"NVIDIA GeForce 9800 GT", 478},
                                                    {"NVIDIA GeForce GTX TITAN X", 12854},
                                                    {"NVIDIA TITAN V", 19378},
                                                    {"NVIDIA Quadro RTX 5000", 16841},
                                                    {"NVIDIA Quadro RTX 4000 Max-Q", 12211},
                                                    {"NVIDIA Quadro RTX 4000", 15219},
                                                    {"NVIDIA Quadro T2000", 6986},
                                                    {"NVIDIA Quadro P5000", 11507},
                                                    {"NVIDIA Quadro FX 580", 145},
                                                    {"NVIDIA NVS 5400M", 638},
                                                    {"NVIDIA NVS 310", 249},
                                                    {"NVIDIA NVS 315", 296},
                                                    {"Intel(R) Iris(R) Xe", 2888},
                                                    {"Intel(R) HD Graphics 6000", 837},
                                                    {"Intel Q45/Q43 Express", 118},
                                                    {"AMD Radeon Pro 5500M", 6751},
                                                    {"AMD Radeon HD 8970", 3369},
                                                    {"ASUS EAH7770", 2189},
                                                    {"llvmpipe", 0},
                                                    {"", 0}};
    for (auto [name, score] : desktops) EXPECT_EQ(DeviceUtils::GetGPUScore(name), score) << name;

    // A mobile part, a single model or a modifier scores apart from the plain model of its number.
    const std::pair<const char*, const char*> apart[] = {{"NVIDIA GeForce GTX 980M", "NVIDIA GeForce GTX 980"},
                                                         {"NVIDIA GeForce 940MX", "NVIDIA GeForce 940M"},
                                                         {"NVIDIA GeForce MX150", "NVIDIA GeForce GT 150"},
                                                         {"NVIDIA GeForce GTX 1060 3GB", "NVIDIA GeForce GTX 1060"},
                                                         {"NVIDIA GeForce 9600 GSO", "NVIDIA GeForce 9600 GT"},
                                                         {"AMD Radeon RX 5500M", "AMD Radeon Pro 5500M"},
                                                         {"AMD Radeon RX 5700 XT", "AMD Radeon RX 5700"},
                                                         {"AMD Radeon RX Vega M GH", "AMD Radeon RX Vega M GL"},
                                                         {"AMD Radeon RX 580 2048SP", "AMD Radeon RX 580"},
                                                         {"AMD Radeon(TM) HD 8570D", "AMD Radeon HD 8570"}};
    for (auto [one, other] : apart) {
        // An unrecognised name scores 0 and would differ from a known one by accident, so the
        // first name must also have a real score.
        EXPECT_GT(DeviceUtils::GetGPUScore(one), 0) << one;
        EXPECT_NE(DeviceUtils::GetGPUScore(one), DeviceUtils::GetGPUScore(other)) << one;
    }
}

TEST_F(DeviceTest, ABrowserRatesByTheScoreOfItsProcessorAndCallsAnUnknownOneTheBest) {
    SystemInfo::Get().platform = Engine::ePlatform::Browser;
    // The scores of these names fall from 27206 for the first to 2888 for the third and 249 for
    // the last, and the tiers fall with them.
    for (auto [gpu, tier] : {std::pair{"NVIDIA GeForce RTX 3080 Ti", BEST},
                             {"NVIDIA GeForce GTX 1050", HIGH},
                             {"Intel(R) Iris(R) Xe", MED},
                             {"NVIDIA NVS 310", LOW}}) {
        SystemInfo::Get().graphics.deviceName = gpu;
        EXPECT_EQ(Device::Instance().GetDevicePerformance(), tier) << gpu;
    }
    // An unknown processor scores 0, which by score alone would be the lowest tier. It gets the
    // highest one, and an error names it so that it can be noticed.
    SystemInfo::Get().graphics.deviceName = "Acme Blitter";
    EXPECT_EQ(Device::Instance().GetDevicePerformance(), BEST);
    EXPECT_EQ(TakeErrors("Unknown GPU: Acme Blitter"), 1);
}

TEST_F(DeviceTest, ReportsOnlyTheFirstKeptRatingOfAnInstallation) {
    // Each call acts as a new launch of the same installation: preferences are saved first so that
    // they survive, and the hardware is described after the restart and the fake phone, just
    // before the rating is asked for.
    const auto rate = [&](const char* gpu, int megabytes) {
        Engine::Preferences::Save();
        RestartEngine();
        FakeAndroid::Install();
        SystemInfo::Get().graphics.deviceName = gpu;
        SystemInfo::Get().systemMemoryMB = megabytes;
        return Device::Instance().GetDevicePerformance();
    };
    EXPECT_EQ(rate("PowerVR Rogue GE8320", 4000), LOW);
    EXPECT_EQ(rate("Adreno 740", 4000), BEST);
    // The processor is the one that rated BEST a line earlier; 1900 MB of memory is enough to pull
    // the result down to LOW.
    EXPECT_EQ(rate("Adreno 740", 1900), LOW);
    // The reports of all three launches are counted together. Neither LOW launch adds one, so the
    // single report carries the BEST of the second.
    const auto reports = TakeAnalytics("device_quality");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].At("device_performance").AsText(), "BEST");
}

TEST_F(DeviceTest, CapsTheResolutionByTier) {
    FakeAndroid::Install();
    Engine::Screen::SetSize(2560, 1600);
    // The caps are 0.6, 0.9 and 1 times 1920, all under the screen's width of 2560. A new
    // DeviceAndroid is made each time, so no state held in the object passes from one processor to
    // the next.
    for (auto [gpu, cap] : {std::pair{"Adreno 505", 1152}, {"Adreno 640", 1728}, {"Adreno 740", 1920}}) {
        SystemInfo::Get().graphics.deviceName = gpu;
        EXPECT_EQ(DeviceAndroid().GetResolutionCap(), cap) << gpu;
    }
    Engine::Screen::SetSize(3200, 1440);
    // The short side comes first although the screen is set wide. The smaller sizes keep its
    // shape: 3200 * 1080 / 1440 = 2400 and 3200 * 720 / 1440 = 1600.
    EXPECT_EQ(Device::Instance().GetSupportedResolutions(),
              (std::vector<DeviceBase::ScreenRes>{{1440, 3200}, {1080, 2400}, {720, 1600}}));
}

TEST_F(DeviceTest, AsksForAPermissionAndHearsTheAnswerOnce) {
    using enum DevicePermissionsController::ePermission;
    FakeAndroid& phone = FakeAndroid::Install();
    // The permission starts out denied; a granted one would need no request to the Java side.
    phone.answers["checkSelfPermission"] = -1;
    const auto permissions = Spawn<DevicePermissionsController>("Permissions");
    std::vector<bool> answers;
    const Engine::Callback<bool> record(permissions, [&](bool granted) { answers.push_back(granted); });

    permissions->RequestPermission(PHONE, true, record);
    const auto& request = phone.lastArguments.at("requestPermission");
    EXPECT_EQ(request.at(0).Text(), "android.permission.READ_PHONE_STATE");
    EXPECT_EQ(request.at(1).Text(), "TEXT_AllowPermission\nTEXT_PermissionPhone");
    // The third argument names the scene object that takes the reply, so the test answers as the
    // Java side would. It replies twice, and just the first, denied, may reach the callback.
    for (const char* state : {"denied", "granted"})
        Engine::SceneObject::Find(request.at(2).Text())->SendMessage("OnPermissionResult", Engine::Value(state));

    // Android asks for permissions at run time from API 23 on. At 21 the request is granted
    // straight away, even though the fake's check still says denied, and adds the true.
    phone.answers["SDK_INT"] = 21;
    permissions->RequestPermission(LOCATION, false, record);
    EXPECT_THAT(answers, testing::ElementsAre(false, true));
}

TEST_F(DeviceTest, TheKeyboardFollowsTheFieldThatTakesText) {
    using Engine::InputField;
    // Following has to start before a field is activated, since the keyboard opens in answer to
    // that.
    Keyboard::FollowInputFields();
    const auto form = Tests::InstantiateXml(R"(<Canvas><Column>
        <InputField name="Pin" contentType="IntegerNumber" text="12"/><InputField name="Secret" contentType="Password"/>
      </Column></Canvas>)");
    Step();
    const auto field = [&](const char* name) { return Engine::SceneObject::Find(name)->GetComponent<InputField>(); };

    field("Pin")->ActivateInputField();
    // The handle is kept because LastOpened moves on to the next keyboard, and the first one must
    // still be checked for having closed.
    const auto pin = Keyboard::LastOpened();
    ASSERT_TRUE(pin);
    EXPECT_TRUE(pin->IsActive());
    EXPECT_EQ(pin->Options().keyboardType, Engine::eKeyboardType::NumberPad);
    EXPECT_EQ(pin->Options().text, "12");

    // Moving on closes the first field's keyboard before the next opens, and not the other way about.
    field("Secret")->ActivateInputField();
    const auto secret = Keyboard::LastOpened();
    EXPECT_FALSE(pin->IsActive());
    EXPECT_TRUE(secret->IsActive());
    EXPECT_TRUE(secret->Options().secure && !secret->Options().autocorrection);
    // The first field lets go late, when the second already owns the keyboard. Closing whichever
    // keyboard is open would shut the wrong one.
    field("Pin")->DeactivateInputField();
    EXPECT_TRUE(secret->IsActive());
    field("Secret")->DeactivateInputField();
    EXPECT_FALSE(secret->IsActive());
    form->DestroyImmediate();
}

TEST_F(DeviceTest, AMemoryManagerPreWarmsTheHeapAsItsSceneSetsItAndReportsIt) {
    EXPECT_FALSE(MemoryManager::IsInited());
    // Measured before the manager wakes, because waking is what allocates the blocks. The ceiling
    // keeps their height after they are freed, so it ends above the total now in use.
    const std::int64_t before = Engine::MeasureHeap().usedBytes;
    Spawn<MemoryManager>();
    EXPECT_TRUE(MemoryManager::IsInited());
    // A heap that the allocator does not measure (under a sanitizer) reads as empty.
    if (before > 0) {
        EXPECT_GE(MemoryManager::Ceiling() - before, std::int64_t{30} << 20) << "30 MB in blocks, at their height";
        EXPECT_LT(MemoryManager::TotalMemory(), MemoryManager::Ceiling()) << "and gone after";
    }
    EXPECT_THAT(MemoryManager::GetMemoryString(),
                testing::ContainsRegex("System: [0-9,]+\\.[0-9]{2} / [0-9,]+\\.[0-9]{2}\n$"));
    // With false the caller receives the blocks and owns them; with true they are gone by the time
    // the call returns, leaving an empty list.
    const MemoryManager::Blocks blocks = MemoryManager::Allocate(1000, false);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].size(), 384u);
    EXPECT_TRUE(MemoryManager::Allocate(1000, true).empty());

    const Engine::Handle<Engine::SceneObject> quiet = Engine::SceneObject::Create("Quiet");
    // The object is inactive while the manager is added, so its fields can be set before it wakes.
    // On an active object it would wake with the defaults and pre-warm at once.
    quiet->SetActive(false);
    const Engine::Handle<MemoryManager> manager = quiet->AddComponent<MemoryManager>();
    manager->m_preWarm = false;
    manager->m_blockSize = 1000;
    const std::int64_t beforeQuiet = Engine::MeasureHeap().usedBytes;
    quiet->SetActive(true);
    // Less than 1 MB above the new starting point, so the ceiling has been measured afresh and
    // does not keep the first manager's height.
    if (beforeQuiet > 0) EXPECT_LT(MemoryManager::Ceiling() - beforeQuiet, std::int64_t{1} << 20);
    EXPECT_THAT(MemoryManager::GetMemoryString(), testing::Not(testing::HasSubstr("System: ")));
    // Allocate is static, yet it follows the block size of the manager that woke last: the first
    // block of 2500 is 1000 long.
    EXPECT_EQ(MemoryManager::Allocate(2500, false).at(0).size(), 1000u);
}
