#include "framework/core/device/Device.h"

#include <memory>

#include "engine/core/Global.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/device/DeviceAndroid.h"
#include "framework/core/device/DevicePC.h"

namespace KW::Device {
namespace {

struct DeviceInUse {
    std::unique_ptr<DeviceBase> device;
};

Engine::Global<DeviceInUse> g_inUse;

std::unique_ptr<DeviceBase> MakeFor(Engine::ePlatform platform) {
    switch (platform) {
        case Engine::ePlatform::Android: return std::make_unique<DeviceAndroid>();
        case Engine::ePlatform::Browser: return std::make_unique<DeviceWebGL>();
        case Engine::ePlatform::Editor: return std::make_unique<DeviceEditor>();
        default: return std::make_unique<DevicePC>();
    }
}

}  // namespace

DeviceBase& Instance() {
    auto& device = g_inUse->device;
    if (!device) {
        device = MakeFor(Engine::SystemInfo::Get().platform);
        device->RefreshAdvertisingID();
    }
    return *device;
}

}  // namespace KW::Device
