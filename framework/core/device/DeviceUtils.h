#pragma once

#include <optional>
#include <string_view>

#include "framework/core/device/DeviceBase.h"

/// Judges graphics processors by their names, in any letter case.
namespace KW::DeviceUtils {

/// A phone's processor. None for a family that has no rule.
std::optional<eDevicePerformance> RateMobileGPU(std::string_view deviceName, std::string_view vendor,
                                                int graphicsMemoryMB);

/// A desktop processor's benchmark score, higher being faster; 0 when it is unknown.
int GetGPUScore(std::string_view deviceName);

}  // namespace KW::DeviceUtils
