#include "framework/core/device/DeviceBase.h"

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/device/DeviceSettings.h"

namespace KW {

using Engine::SystemInfo;

namespace {

constexpr float WIDEST_TABLET_ASPECT = 1.45f;
constexpr int REFRESH_RATE_STEP = 15;
constexpr int FULL_HD_SIDE = 1080;
constexpr int HD_SIDE = 720;

}  // namespace

std::string DeviceBase::GetVendorID() { return SystemInfo::Get().deviceUniqueIdentifier; }

std::string DeviceBase::GetDeviceModel() const { return SystemInfo::Get().deviceModel; }

std::string DeviceBase::GetDeviceManufacturer() const { return "unknown"; }

int DeviceBase::GetGlesVersion() const {
    // Read by hand: the first regular expression of a run sets up tables that cost a frame's worth of time.
    constexpr std::string_view kPrefix = "OpenGL ES ";
    const std::string_view version = SystemInfo::Get().graphics.version;
    if (!version.starts_with(kPrefix) || version.size() == kPrefix.size()) return -1;
    const char major = version[kPrefix.size()];
    return major >= '0' && major <= '9' ? major - '0' : -1;
}

std::string DeviceBase::GetBundleIdentifier() const { return Engine::BuildInfo::Get().identifier; }

std::string DeviceBase::GetBuildNumber() const { return Engine::BuildInfo::Get().version; }

bool DeviceBase::IsTablet() const { return GetScreenAspect() < WIDEST_TABLET_ASPECT; }

float DeviceBase::GetScreenAspect() const { return Engine::Screen::Size().x / Engine::Screen::Size().y; }

float DeviceBase::GetScreenRefreshRate() const { return static_cast<float>(Engine::Screen::RefreshRate()); }

int DeviceBase::GetScreenRefreshRateRounded() const {
    return Engine::RoundToInt(GetScreenRefreshRate() / REFRESH_RATE_STEP) * REFRESH_RATE_STEP;
}

const std::vector<DeviceBase::ScreenRes>& DeviceBase::GetSupportedResolutions() {
    if (!m_supportedResList.empty()) return m_supportedResList;

    const ScreenRes native = NativeResolution();
    const float ratio = static_cast<float>(native.y) / static_cast<float>(native.x);
    const int best = KeptShortSide(eDevicePerformance::BEST);
    const auto add = [&](int side) {
        m_supportedResList.push_back({side, Engine::RoundToInt(ratio * static_cast<float>(side))});
    };

    if (best < native.x) m_supportedResList.push_back(native);
    add(best);
    if (best > FULL_HD_SIDE) add(FULL_HD_SIDE);
    if (best > HD_SIDE) add(HD_SIDE);
    return m_supportedResList;
}

int DeviceBase::GetSystemMemorySize() const { return SystemInfo::Get().systemMemoryMB; }

bool DeviceBase::ShouldUnloadUnusedAssets(int sceneLoadCount) const {
    if (IsHighMemoryDevice()) return sceneLoadCount % 10 == 0;
    return IsLowMemoryDevice() || sceneLoadCount % 5 == 0;
}

void DeviceBase::SetMemoryWatermarks(int low, int high, int halfResCdn) {
    m_lowMemWatermark = low;
    m_highMemWatermark = high;
    m_halfResCdnWatermark = halfResCdn;
}

DeviceBase::eConnectionType DeviceBase::GetConnectionType() const {
    switch (SystemInfo::Get().reachability) {
        case Engine::eReachability::NotReachable: return eConnectionType::None;
        case Engine::eReachability::ReachableViaCarrierDataNetwork: return eConnectionType::Data4G;
        case Engine::eReachability::ReachableViaLocalAreaNetwork: return eConnectionType::Wifi;
    }
    return eConnectionType::DataUnknown;
}

std::string DeviceBase::GetConnectionTypeNice() const {
    switch (GetConnectionType()) {
        case eConnectionType::Wifi: return "Wifi";
        case eConnectionType::Data2G: return "2G";
        case eConnectionType::Data3G: return "3G";
        case eConnectionType::Data4G: return "4G";
        case eConnectionType::Data5G: return "5G";
        case eConnectionType::DataUnknown: return "Data";
        case eConnectionType::None: break;
    }
    return "None";
}

void DeviceBase::RefreshAdvertisingID(Engine::Callback<> callback) {
    m_advertisingID = GetVendorID();
    callback();
}

DeviceBase::ScreenRes DeviceBase::NativeResolution() {
    const int width = DeviceSettings::GetOriginalScreenWidth();
    const int height = DeviceSettings::GetOriginalScreenHeight();
    return {std::min(width, height), std::max(width, height)};
}

int DeviceBase::KeptShortSide(eDevicePerformance tier) {
    const int native = NativeResolution().x;
    if (tier == eDevicePerformance::LOW) return std::min(native, HD_SIDE);
    const int fullHd = std::min(native, FULL_HD_SIDE);
    return tier == eDevicePerformance::BEST ? std::max(fullHd, native * 3 / 4) : fullHd;
}

std::string DeviceBase::ManufacturerFromModel() {
    const std::string firstWord = Engine::Split(SystemInfo::Get().deviceModel, ' ').front();
    return firstWord.empty() ? "unknown" : firstWord;
}

int DeviceBase::InstalledKilobytes() {
    return std::min(SystemInfo::Get().systemMemoryMB, std::numeric_limits<int>::max() / 1024) * 1024;
}

}  // namespace KW
