/*
 * Asks Android for permissions through a Java class and passes the answer to a callback. A request
 * first tests whether the permission is already held, and if so answers at once. Otherwise the
 * callback waits in the component until the Java side reports the result to the registered
 * handler. There is one slot for a waiting callback, so requests have to follow one another.
 */
#include "framework/core/device/DevicePermissionsController.h"

#include <array>
#include <utility>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/core/device/AppInfo.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceAndroid.h"
#include "framework/core/utils/StringUtils.h"

namespace KW {

ENGINE_REGISTER(DevicePermissionsController);

namespace {

constexpr int FIRST_SDK_THAT_ASKS = 23;

struct Permission {
    const char* id;
    const char* descriptionKey;
};

/// In the order of `ePermission`.
constexpr std::array<Permission, 4> PERMISSIONS = {{
    {"android.permission.ACCESS_FINE_LOCATION", "TEXT_PermissionLocation"},
    {"android.permission.GET_ACCOUNTS", "TEXT_PermissionContacts"},
    {"android.permission.WRITE_EXTERNAL_STORAGE", "TEXT_PermissionStorage"},
    {"android.permission.READ_PHONE_STATE", "TEXT_PermissionPhone"},
}};

Engine::Global<Engine::Handle<DevicePermissionsController>> g_instance;

// `at` throws for `NUM_PERMISSIONS`, which has no row in the table.
const Permission& Lookup(DevicePermissionsController::ePermission perm) {
    return PERMISSIONS.at(static_cast<std::size_t>(perm));
}

std::string Explain(const Permission& permission) {
    const auto text = [](const char* key) { return StringUtils::Localise(key, key); };
    return text("TEXT_AllowPermission") + '\n' + text(permission.descriptionKey);
}

}  // namespace

void DevicePermissionsController::Describe(Engine::Type<DevicePermissionsController>& type) {
    type.Handler("OnPermissionResult", &DevicePermissionsController::OnPermissionResult);
}

Engine::Handle<DevicePermissionsController> DevicePermissionsController::Instance() { return *g_instance; }

bool DevicePermissionsController::HasPermission(ePermission perm) const {
    // Level 0, which devices without Android's API report, is also below 23, so they never reach
    // the Android call.
    return Device::Instance().GetSDKLevel() < FIRST_SDK_THAT_ASKS ||
           DeviceAndroid::IsPermissionGranted(Lookup(perm).id);
}

void DevicePermissionsController::RequestPermission(ePermission perm, bool showExplanation,
                                                    PermissionCallback callback) {
    if (HasPermission(perm)) {
        // Runs before this method returns, and leaves the callback of an earlier request waiting.
        callback(true);
        return;
    }
    // Kept before the Java call, so that it is in place however soon the answer comes.
    m_callback = std::move(callback);
    const Permission& permission = Lookup(perm);
    const Engine::JavaValue explanation = showExplanation ? Explain(permission) : Engine::JavaValue();
    Engine::JavaClass(AppInfo::BundleId() + ".ActivityProxy")
        .Call("requestPermission", permission.id, explanation, GetName());
}

// Any text other than exactly "granted" counts as a refusal.
void DevicePermissionsController::OnPermissionResult(const std::string& grantState) {
    // Forgotten first, because the callback may ask for the next permission.
    std::exchange(m_callback, {})(grantState == "granted");
}

void DevicePermissionsController::Awake() { *g_instance = this; }

}  // namespace KW
