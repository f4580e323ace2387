#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Global.h"
#include "framework/core/device/DeviceBase.h"

/// Judges graphics processors by their names, in any letter case.
namespace KW::DeviceUtils {

/// A phone's processor. None for a family that has no rule.
std::optional<eDevicePerformance> RateMobileGPU(std::string_view deviceName, std::string_view vendor,
                                                int graphicsMemoryMB);

/// A desktop processor's benchmark score, higher being faster; 0 when it is unknown. The scores of all families are
/// on one scale.
int GetGPUScore(std::string_view deviceName);

/// The name that GetGPUScore scores, in lower case; the family's scores below read it.
inline Engine::Global<std::string> m_graphicsDeviceName;

int GetGPUScoreNvidia();
int GetGPUScoreNvidiaQuadroRTX();
/// By the first of its model names that the name holds.
int GetGPUScoreNvidiaQuadro();
int GetGPUScoreNvidiaGeforceRTX();
int GetGPUScoreNvidiaGeforce();
int GetGPUScoreNvidiaNVS();
int GetGPUScoreIntel();
int GetGPUScoreAMD();
int GetGPUScoreAsus();

}  // namespace KW::DeviceUtils
