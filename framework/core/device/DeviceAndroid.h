#pragma once

#include "framework/core/device/DeviceBase.h"

namespace KW {

/// A phone or tablet, asked through the Java bridge. A query with no fallback of its own lets `Engine::JavaError` out.
class DeviceAndroid : public DeviceBase {
public:
    /// The first Google account on the device.
    static std::optional<std::string> GetAccountName();
    static std::string GetAuthToken(const std::string& accountName, const std::string& scope);
    static std::vector<std::string> GetGmailAddresses();
    static std::string GetPhoneNumber();
    static bool IsPlayServicesAvailable();
    static void GoToHomeScreen();
    /// "None" when the device has none, or a placeholder that many devices share.
    static std::string GetAndroidID();
    static int GetVersionCode();
    static bool IsPermissionGranted(const std::string& permissionId);

    int ConvertDpToPixel(float dp) const;

    std::string GetDeviceID() override;
    std::string GetVendorID() override { return GetDeviceID(); }
    std::string GetDeviceModel() const override;
    std::string GetDeviceManufacturer() const override { return ManufacturerFromModel(); }
    std::string GetOSVersion() const override;
    int GetSDKLevel() const override;
    std::string GetBuildID() const override;
    int GetGlesVersion() const override;
    bool SupportsEmojis() const override { return GetSDKLevel() > 22; }
    /// The first rating of an installation is reported to analytics.
    eDevicePerformance GetDevicePerformance() override;
    std::optional<std::vector<std::string>> GetPhoneContacts(bool includePhoneNumbers) const override;

    std::string GetBuildNumber() const override;
    std::string GetBuildVersion() const override;
    bool ShowRateAppDialog(std::string_view appId) override;
    bool OpenStorePage(std::string_view url) override;

    bool IsTouchScreen() const override { return true; }
    /// True when the device's natural orientation is landscape.
    bool IsTablet() const override;
    bool HasNotch() const override;
    float GetScreenRefreshRate() const override;
    int GetResolutionCap() override;

    int GetMemoryUsageBytes() const override;
    int GetTotalRAM() const override { return InstalledKilobytes(); }
    eConnectionType GetConnectionType() const override;
    void RefreshAdvertisingID(Engine::Callback<> callback = {}) override;

private:
    void ReportQualityOnce() const;

    eDevicePerformance m_devicePerformance = eDevicePerformance::UNKNOWN;
    std::string m_graphicsDeviceName;  ///< In lower case, as last rated.
    std::string m_deviceID;
};

}  // namespace KW
