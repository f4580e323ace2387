#include "engine/core/Type.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/Keyboard.h"
#include "framework/core/utils/NetworkUtils.h"
#include "game/app/GameManager.h"

namespace Brim {
namespace {

/// Sets the game going, once the whole boot scene has woken.
class BootGame final : public Engine::Component {
    void Start() override {
        KW::DeviceSettings::Instance()->StartInit();
        KW::Keyboard::FollowInputFields();
        KW::NetworkUtils::GetPublicIP();
        GameManager::Instance()->Boot();
    }
};
ENGINE_REGISTER(BootGame);

}  // namespace
}  // namespace Brim
