#pragma once

#include "framework/core/device/DeviceBase.h"

namespace KW::Device {

/// The device the game runs on, made on first use for the platform.
DeviceBase& Instance();

}  // namespace KW::Device
