#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"

namespace KW {

/// Answers every question about the device that the game runs on. `Device::Instance()` gives the one in use.
class DeviceBase {
public:
    ENGINE_ENUM(eDevicePerformance, UNKNOWN, LOW, MED, HIGH, BEST, NUM);
    ENGINE_ENUM(eConnectionType, None, Wifi, Data2G, Data3G, Data4G, Data5G, DataUnknown);

    /// In pixels: `x` is the short side and `y` the long one.
    struct ScreenRes {
        int x = 0;
        int y = 0;

        bool operator==(const ScreenRes&) const = default;
    };

    DeviceBase(const DeviceBase&) = delete;
    DeviceBase& operator=(const DeviceBase&) = delete;
    virtual ~DeviceBase() = default;

    virtual std::string GetDeviceID() = 0;
    virtual std::string GetVendorID();
    virtual std::string GetDeviceModel() const;
    virtual std::string GetDeviceManufacturer() const;
    virtual std::string GetOSVersion() const = 0;
    /// Android's API level; 0 elsewhere.
    virtual int GetSDKLevel() const { return 0; }
    /// Of the operating system.
    virtual std::string GetBuildID() const { return {}; }
    /// The major version, or -1.
    virtual int GetGlesVersion() const;
    virtual bool SupportsEmojis() const { return false; }
    /// The device's own rating. `DeviceSettings::CurrentPerformance` is the tier in force.
    virtual eDevicePerformance GetDevicePerformance() = 0;
    virtual std::optional<std::vector<std::string>> GetPhoneContacts(bool includePhoneNumbers) const = 0;

    virtual std::string GetBundleIdentifier() const;
    virtual std::string GetBuildNumber() const;
    virtual std::string GetBuildVersion() const { return {}; }
    /// These two are true when the store opened.
    virtual bool ShowRateAppDialog(std::string_view /*appId*/) { return false; }
    virtual bool OpenStorePage(std::string_view /*url*/) { return false; }

    virtual bool IsTouchScreen() const = 0;
    virtual bool IsTablet() const;
    virtual bool HasNotch() const { return false; }
    virtual bool HasHomeIndicator() const { return false; }
    float GetScreenAspect() const;
    /// In Hz.
    virtual float GetScreenRefreshRate() const;
    /// To the nearest multiple of 15 Hz.
    int GetScreenRefreshRateRounded() const;
    /// How many pixels wide the device can afford to draw in landscape.
    virtual int GetResolutionCap() = 0;
    /// Largest first.
    const std::vector<ScreenRes>& GetSupportedResolutions();

    virtual int GetMemoryUsageBytes() const { return 0; }
    /// In MB.
    virtual int GetSystemMemorySize() const;
    /// In KB.
    virtual int GetTotalRAM() const = 0;
    virtual bool IsLowMemoryDevice() const { return GetSystemMemorySize() <= m_lowMemWatermark; }
    virtual bool IsHighMemoryDevice() const { return GetSystemMemorySize() > m_highMemWatermark; }
    virtual bool ShouldUseHalfResCdn() const { return GetSystemMemorySize() <= m_halfResCdnWatermark; }
    /// True the more often, the less memory the device has.
    bool ShouldUnloadUnusedAssets(int sceneLoadCount) const;
    /// In MB.
    void SetMemoryWatermarks(int low, int high, int halfResCdn);

    virtual eConnectionType GetConnectionType() const;
    std::string GetConnectionTypeNice() const;

    /// Where the platform has no advertising identifier, the vendor id serves.
    virtual void RefreshAdvertisingID(Engine::Callback<> callback = {});
    const std::string& GetAdvertisingID() const { return m_advertisingID; }
    bool IsLimitAdTrackingEnabled() const { return m_isLimitAdTrackingEnabled; }

protected:
    DeviceBase() = default;

    /// The screen as it was before any cap.
    static ScreenRes NativeResolution();
    /// The short side that a device of this tier draws.
    static int KeptShortSide(eDevicePerformance tier);
    /// The first word of the model's name, or "unknown".
    static std::string ManufacturerFromModel();
    /// The machine's memory, as `GetTotalRAM` gives it.
    static int InstalledKilobytes();

    std::string m_advertisingID;
    bool m_isLimitAdTrackingEnabled = false;

private:
    int m_lowMemWatermark = 2100;
    int m_highMemWatermark = 5000;
    int m_halfResCdnWatermark = 3100;
    std::vector<ScreenRes> m_supportedResList;
};

using eDevicePerformance = DeviceBase::eDevicePerformance;

}  // namespace KW
