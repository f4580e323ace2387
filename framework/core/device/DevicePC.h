#pragma once

#include "framework/core/device/DeviceBase.h"

namespace KW {

/// A desktop. Two stored preferences let it pose as a weaker device.
class DevicePC : public DeviceBase {
public:
    /// The tier that it rates itself, BEST unless set.
    static constexpr std::string_view QUALITY_KEY = "EditorQuality";
    /// 1 to play a device short of memory.
    static constexpr std::string_view LOW_MEMORY_KEY = "EditorLowMemoryEmulation";

    std::string GetDeviceID() override;
    std::string GetOSVersion() const override { return "1.0"; }
    eDevicePerformance GetDevicePerformance() override;
    std::optional<std::vector<std::string>> GetPhoneContacts(bool) const override { return std::nullopt; }
    bool IsTouchScreen() const override { return false; }
    int GetResolutionCap() override;
    int GetMemoryUsageBytes() const override;
    int GetTotalRAM() const override { return InstalledKilobytes(); }
    bool IsLowMemoryDevice() const override;
    /// Never while it plays a device short of memory, whatever it has.
    bool IsHighMemoryDevice() const override { return !IsLowMemoryDevice() && DeviceBase::IsHighMemoryDevice(); }
};

/// A desktop running the game inside an editor, where emulated low memory changes every memory answer.
class DeviceEditor : public DevicePC {
public:
    std::string GetDeviceID() override { return "Editor:" + DevicePC::GetDeviceID(); }
    std::string GetDeviceManufacturer() const override { return ManufacturerFromModel(); }
    int GetSystemMemorySize() const override { return IsLowMemoryDevice() ? 2000 : DevicePC::GetSystemMemorySize(); }
    int GetTotalRAM() const override { return 1000000; }
    bool IsHighMemoryDevice() const override { return !IsLowMemoryDevice(); }
};

/// A browser, which gives its own name and version as the device's model.
class DeviceWebGL : public DevicePC {
public:
    static std::string GetBrowserName() { return ManufacturerFromModel(); }
    static std::string GetBrowserVersion();
    static std::string GetURLFromPage() { return {}; }
    static bool RunningOnLocalhost() { return true; }

    /// Rated again at every call, from a table of desktop processors' scores.
    eDevicePerformance GetDevicePerformance() override;

private:
    eDevicePerformance m_devicePerformance = eDevicePerformance::UNKNOWN;
};

}  // namespace KW
