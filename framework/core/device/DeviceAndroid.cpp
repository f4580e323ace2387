#include "framework/core/device/DeviceAndroid.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/DeviceUtils.h"
#include "framework/core/device/JNIUtils.h"
#include "framework/core/utils/StringUtils.h"

namespace KW {

using Engine::AndroidActivity;
using Engine::JavaClass;
using Engine::JavaValue;
using Engine::SystemInfo;
using JNIUtils::TryJava;

namespace {

constexpr const char* GOOGLE_ACCOUNT_TYPE = "com.google";
constexpr const char* INTENT_CLASS = "android.content.Intent";
constexpr const char* QUALITY_SENT_KEY = "DeviceQualitySent";
constexpr int LEAST_RATED_MEMORY_MB = 2000;
constexpr std::string_view PLACEHOLDER_IDS[] = {
    "", "9774d56d682e549c", "unknown", "000000000000000", "Android", "DEFACE", "00000000-0000-0000-0000-000000000000"};

enum eNetworkType {
    NETWORK_TYPE_GPRS = 1,
    NETWORK_TYPE_EDGE,
    NETWORK_TYPE_UMTS,
    NETWORK_TYPE_CDMA,
    NETWORK_TYPE_EVDO_0,
    NETWORK_TYPE_EVDO_A,
    NETWORK_TYPE_1xRTT,
    NETWORK_TYPE_HSDPA,
    NETWORK_TYPE_HSUPA,
    NETWORK_TYPE_HSPA,
    NETWORK_TYPE_IDEN,
    NETWORK_TYPE_EVDO_B,
    NETWORK_TYPE_LTE,
    NETWORK_TYPE_EHRPD,
    NETWORK_TYPE_HSPAP,
    NETWORK_TYPE_GSM,
    NETWORK_TYPE_TD_SCDMA,
    NETWORK_TYPE_NR = 20,
};

DeviceBase::eConnectionType GenerationOf(int networkType) {
    using enum DeviceBase::eConnectionType;
    switch (networkType) {
        case NETWORK_TYPE_GPRS:
        case NETWORK_TYPE_EDGE:
        case NETWORK_TYPE_CDMA:
        case NETWORK_TYPE_1xRTT:
        case NETWORK_TYPE_IDEN:
        case NETWORK_TYPE_GSM: return Data2G;
        case NETWORK_TYPE_UMTS:
        case NETWORK_TYPE_EVDO_0:
        case NETWORK_TYPE_EVDO_A:
        case NETWORK_TYPE_HSDPA:
        case NETWORK_TYPE_HSUPA:
        case NETWORK_TYPE_HSPA:
        case NETWORK_TYPE_EVDO_B:
        case NETWORK_TYPE_EHRPD:
        case NETWORK_TYPE_HSPAP:
        case NETWORK_TYPE_TD_SCDMA: return Data3G;
        case NETWORK_TYPE_LTE: return Data4G;
        case NETWORK_TYPE_NR: return Data5G;
        default: return DataUnknown;
    }
}

JavaValue SystemService(const char* name) { return AndroidActivity().Call("getSystemService", name); }

JavaValue DefaultDisplay() { return SystemService("window").Call("getDefaultDisplay"); }

JavaValue IntentConstant(std::string_view name) { return JavaClass(INTENT_CLASS).Field(name); }

JavaValue NewIntent(std::string_view action) {
    JavaValue intent = Engine::AndroidBridge().NewObject(INTENT_CLASS, {});
    intent.Call("setAction", IntentConstant(action));
    return intent;
}

std::string ReadAndroidID() {
    std::string id;
    TryJava([&] {
        const JavaValue settings = JavaClass("android.provider.Settings$Secure");
        id = settings.Call("getString", AndroidActivity().Call("getContentResolver"), settings.Field("ANDROID_ID"))
                 .Text();
    });
    return id;
}

}  // namespace

std::optional<std::string> DeviceAndroid::GetAccountName() {
    for (const JavaValue& account : SystemService("account").Call("getAccounts").As<JavaValue::Array>()) {
        if (Engine::ToLower(account.Field("type").Text()) == GOOGLE_ACCOUNT_TYPE) return account.Field("name").Text();
    }
    return std::nullopt;
}

std::string DeviceAndroid::GetAuthToken(const std::string& accountName, const std::string& scope) {
    return JavaClass("com.google.android.gms.auth.GoogleAuthUtil")
        .Call("getToken", AndroidActivity(), accountName, scope)
        .Text();
}

std::vector<std::string> DeviceAndroid::GetGmailAddresses() {
    const JavaValue manager = JavaClass("android.accounts.AccountManager").Call("get", AndroidActivity());
    std::vector<std::string> addresses;
    for (const JavaValue& account : manager.Call("getAccountsByType", GOOGLE_ACCOUNT_TYPE).As<JavaValue::Array>()) {
        addresses.push_back(account.Field("name").Text());
    }
    return addresses;
}

std::string DeviceAndroid::GetPhoneNumber() { return SystemService("phone").Call("getLine1Number").Text(); }

bool DeviceAndroid::IsPlayServicesAvailable() {
    const JavaValue availability = JavaClass("com.google.android.gms.common.GoogleApiAvailability").Call("getInstance");
    return availability.Call("isGooglePlayServicesAvailable", AndroidActivity()).As<int>() == 0;
}

void DeviceAndroid::GoToHomeScreen() {
    TryJava([] {
        const JavaValue intent = NewIntent("ACTION_MAIN");
        intent.Call("addCategory", IntentConstant("CATEGORY_HOME"));
        intent.Call("setFlags", IntentConstant("FLAG_ACTIVITY_NEW_TASK"));
        AndroidActivity().Call("startActivity", intent);
    });
}

std::string DeviceAndroid::GetAndroidID() {
    const std::string id = ReadAndroidID();
    return std::ranges::count(PLACEHOLDER_IDS, id) > 0 ? "None" : id;
}

int DeviceAndroid::GetVersionCode() {
    const JavaValue packages = AndroidActivity().Call("getPackageManager");
    return packages.Call("getPackageInfo", Engine::BuildInfo::Get().identifier, 0).Field("versionCode").As<int>();
}

bool DeviceAndroid::IsPermissionGranted(const std::string& permissionId) {
    const JavaValue state =
        JavaClass("androidx.core.content.ContextCompat").Call("checkSelfPermission", AndroidActivity(), permissionId);
    return state.As<int>() == JavaClass("android.content.pm.PackageManager").Field("PERMISSION_GRANTED").As<int>();
}

int DeviceAndroid::ConvertDpToPixel(float dp) const {
    const JavaValue metrics = JavaClass("android.content.res.Resources").Call("getSystem").Call("getDisplayMetrics");
    return Engine::RoundToInt(static_cast<float>(metrics.Field("densityDpi").As<int>()) / 160.0f * dp);
}

std::string DeviceAndroid::GetDeviceID() {
    if (m_deviceID.empty()) {
        const std::string id = ReadAndroidID();
        m_deviceID = id.empty() ? SystemInfo::Get().deviceUniqueIdentifier : StringUtils::Md5Sum(id);
    }
    return m_deviceID;
}

std::string DeviceAndroid::GetDeviceModel() const {
    std::string model;
    TryJava([&] { model = JavaClass("android.os.Build").Field("MODEL").Text(); });
    return model;
}

std::string DeviceAndroid::GetOSVersion() const {
    constexpr std::string_view LABEL = "Android OS";
    const std::string& description = SystemInfo::Get().operatingSystem;
    if (!Engine::Contains(description, LABEL)) return description;
    return Engine::Split(Engine::Trim(Engine::Replace(description, LABEL, "")), ' ').front();
}

int DeviceAndroid::GetSDKLevel() const { return JavaClass("android.os.Build$VERSION").Field("SDK_INT").As<int>(); }

std::string DeviceAndroid::GetBuildID() const {
    std::string id;
    TryJava([&] { id = "Build/" + JavaClass("android.os.Build").Field("ID").Text(); });
    return id;
}

int DeviceAndroid::GetGlesVersion() const {
    const JavaValue service = SystemService("activity");
    const JavaValue configuration = service.IsNull() ? JavaValue() : service.Call("getDeviceConfigurationInfo");
    if (configuration.IsNull()) return -1;
    // The major version is in the upper sixteen bits.
    return std::clamp(configuration.Field("reqGlEsVersion").As<int>() >> 16, 1, 3);
}

eDevicePerformance DeviceAndroid::GetDevicePerformance() {
    if (m_devicePerformance == eDevicePerformance::UNKNOWN) {
        const SystemInfo& system = SystemInfo::Get();
        const Engine::GraphicsInfo& gpu = system.graphics;
        m_graphicsDeviceName = Engine::ToLower(gpu.deviceName);
        const auto rating = system.systemMemoryMB < LEAST_RATED_MEMORY_MB
                                ? eDevicePerformance::LOW
                                : DeviceUtils::RateMobileGPU(gpu.deviceName, gpu.vendor, gpu.memoryMB);
        if (!rating) return eDevicePerformance::LOW;
        m_devicePerformance = *rating;
    }
    ReportQualityOnce();
    return m_devicePerformance;
}

void DeviceAndroid::ReportQualityOnce() const {
    if (Engine::Preferences::HasKey(QUALITY_SENT_KEY)) return;
    const SystemInfo& system = SystemInfo::Get();
    AnalyticsRelay::Log("device_quality", {{"device_performance", Engine::EnumName(m_devicePerformance)},
                                           {"processor_count", system.processorCount},
                                           {"system_memory_size", system.systemMemoryMB},
                                           {"graphics_memory_size", system.graphics.memoryMB},
                                           {"graphics_device_name", system.graphics.deviceName},
                                           {"graphics_device_vendor", system.graphics.vendor},
                                           {"device_model", system.deviceModel},
                                           {"native_device_model", GetDeviceModel()},
                                           {"is_low_mem", IsLowMemoryDevice()},
                                           {"os_version", GetOSVersion()},
                                           {"screen_width", DeviceSettings::GetOriginalScreenWidth()},
                                           {"screen_height", DeviceSettings::GetOriginalScreenHeight()},
                                           {"screen_dpi", DeviceSettings::GetOriginalScreenDPI()},
                                           {"refresh_rate", GetScreenRefreshRate()}});
    Engine::Preferences::SetInt(QUALITY_SENT_KEY, 1);
}

std::optional<std::vector<std::string>> DeviceAndroid::GetPhoneContacts(bool includePhoneNumbers) const {
    const JavaValue answer = JavaClass("com.kestrow.android.DeviceUtils").Call("GetPhoneContacts", includePhoneNumbers);
    if (answer.IsNull()) return std::nullopt;
    std::vector<std::string> contacts;
    for (const JavaValue& contact : answer.As<JavaValue::Array>()) contacts.push_back(contact.Text());
    return contacts;
}

std::string DeviceAndroid::GetBuildNumber() const {
    return fmt::format("{0} ({1})", Engine::BuildInfo::Get().version, GetVersionCode());
}

std::string DeviceAndroid::GetBuildVersion() const {
    const std::string digits = Engine::TrimEnd(Engine::Replace(Engine::BuildInfo::Get().version, ".", ""), "b");
    return fmt::format("{0}.{1}", Engine::ParseInt(digits).value_or(0), GetVersionCode());
}

bool DeviceAndroid::ShowRateAppDialog(std::string_view appId) {
    return OpenStorePage("market://details?id=" + std::string(appId));
}

bool DeviceAndroid::OpenStorePage(std::string_view url) {
    return Engine::IsSafeToOpen(url) && TryJava([url] {
               const JavaValue intent = NewIntent("ACTION_VIEW");
               intent.Call("setData", JavaClass("android.net.Uri").Call("parse", std::string(url)));
               intent.Call("addFlags", IntentConstant("FLAG_ACTIVITY_NO_HISTORY").As<int>() |
                                           IntentConstant("FLAG_ACTIVITY_NEW_DOCUMENT").As<int>());
               AndroidActivity().Call("startActivity", intent);
           });
}

bool DeviceAndroid::IsTablet() const {
    constexpr int PORTRAIT = 1;
    constexpr int LANDSCAPE = 2;
    const int quarterTurns = DefaultDisplay().Call("getRotation").As<int>();
    const int orientation =
        AndroidActivity().Call("getResources").Call("getConfiguration").Field("orientation").As<int>();
    if (quarterTurns == 0 || quarterTurns == 2) return orientation == LANDSCAPE;
    return (quarterTurns == 1 || quarterTurns == 3) && orientation == PORTRAIT;
}

bool DeviceAndroid::HasNotch() const {
    const int height = Engine::Screen::Height();
    const int middle = Engine::Screen::Width() / 2;
    const int inset = Engine::RoundToInt(static_cast<float>(height) * 0.025f);
    const Engine::Rect clear = Engine::Screen::SafeArea();
    return !clear.Contains(Engine::Vector2(middle, inset)) || !clear.Contains(Engine::Vector2(middle, height - inset));
}

float DeviceAndroid::GetScreenRefreshRate() const {
    const float hertz = DefaultDisplay().Call("getRefreshRate").As<float>();
    return hertz < 10.0f ? 60.0f : hertz;
}

int DeviceAndroid::GetResolutionCap() {
    const ScreenRes native = NativeResolution();
    const int kept = KeptShortSide(GetDevicePerformance());
    return Engine::RoundToInt(static_cast<float>(native.y) * static_cast<float>(kept) / static_cast<float>(native.x));
}

int DeviceAndroid::GetMemoryUsageBytes() const {
    const JavaValue runtime = JavaClass("java.lang.Runtime").Call("getRuntime");
    const std::int64_t used = runtime.Call("totalMemory").As<std::int64_t>() -
                              runtime.Call("freeMemory").As<std::int64_t>() +
                              JavaClass("android.os.Debug").Call("getNativeHeapAllocatedSize").As<std::int64_t>();
    return static_cast<int>(std::min<std::int64_t>(used, std::numeric_limits<int>::max()));
}

DeviceBase::eConnectionType DeviceAndroid::GetConnectionType() const {
    const eConnectionType reported = DeviceBase::GetConnectionType();
    if (reported == eConnectionType::Wifi || !IsPermissionGranted("android.permission.READ_PHONE_STATE"))
        return reported;
    return GenerationOf(SystemService("phone").Call("getDataNetworkType").As<int>());
}

void DeviceAndroid::RefreshAdvertisingID(Engine::Callback<> callback) {
    m_advertisingID.clear();
    m_isLimitAdTrackingEnabled = true;
    TryJava([this] {
        const JavaValue info = JavaClass("com.google.android.gms.ads.identifier.AdvertisingIdClient")
                                   .Call("getAdvertisingIdInfo", AndroidActivity());
        m_advertisingID = info.Call("getId").Text();
        m_isLimitAdTrackingEnabled = info.Call("isLimitAdTrackingEnabled").As<bool>();
    });
    if (m_advertisingID.empty()) m_advertisingID = GetVendorID();
    callback();
}

}  // namespace KW
