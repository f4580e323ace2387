/*
 * Answers for desktops from stored preferences and the engine's system information, and for
 * browsers by scoring the graphics processor, with the desktop answers inherited for the rest.
 */
#include "framework/core/device/DevicePC.h"

#include <algorithm>
#include <limits>

#include "engine/core/Text.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/Debug.h"
#include "framework/core/device/DeviceUtils.h"

namespace KW {

using Engine::SystemInfo;
using enum eDevicePerformance;

std::string DevicePC::GetDeviceID() { return SystemInfo::Get().deviceName; }

eDevicePerformance DevicePC::GetDevicePerformance() {
    const int quality = Engine::Preferences::GetInt(QUALITY_KEY, static_cast<int>(BEST));
    // A stored number outside the tiers is pulled to the nearest one, so 9 rates as BEST and -1 as
    // UNKNOWN.
    return std::clamp(static_cast<eDevicePerformance>(quality), UNKNOWN, BEST);
}

int DevicePC::GetResolutionCap() { return Engine::Screen::Width(); }

int DevicePC::GetMemoryUsageBytes() const {
    // The 64-bit count stops at 2147483647, because a heap of 3 GB would turn negative in an int.
    return static_cast<int>(std::min<std::int64_t>(Engine::MeasureHeap().usedBytes, std::numeric_limits<int>::max()));
}

bool DevicePC::IsLowMemoryDevice() const { return Engine::Preferences::GetInt(LOW_MEMORY_KEY) == 1; }

std::string DeviceWebGL::GetBrowserVersion() {
    const std::vector<std::string> words = Engine::SplitNonEmpty(SystemInfo::Get().deviceModel, " ");
    return words.empty() ? "unknown" : Engine::Join({words.begin() + 1, words.end()}, " ");
}

eDevicePerformance DeviceWebGL::GetDevicePerformance() {
    const std::string& name = SystemInfo::Get().graphics.deviceName;
    const int score = DeviceUtils::GetGPUScore(name);
    if (score == 0) Debug::LogError("Unknown GPU: " + name);
    // Each bound belongs to the tier below it: 6000 is HIGH, 4000 MED and 2000 LOW. A score of 0
    // is logged and gets BEST.
    m_devicePerformance = score == 0 || score > 6000 ? BEST : score > 4000 ? HIGH : score > 2000 ? MED : LOW;
    return m_devicePerformance;
}

}  // namespace KW
