#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"

namespace KW {

/// Tests and asks for Android's run-time permissions. Where there are none, everything is allowed.
class DevicePermissionsController : public Engine::Component {
public:
    enum class ePermission { LOCATION, CONTACTS, STORAGE, PHONE, NUM_PERMISSIONS };
    /// Hears whether the permission was granted.
    using PermissionCallback = Engine::Callback<bool>;

    static void Describe(Engine::Type<DevicePermissionsController>& type);
    static Engine::Handle<DevicePermissionsController> Instance();

    bool HasPermission(ePermission perm) const;
    /// A second request takes the place of one still waiting, whose callback then never runs.
    void RequestPermission(ePermission perm, bool showExplanation, PermissionCallback callback);
    /// The Java side answers by calling this by name.
    void OnPermissionResult(const std::string& grantState);

private:
    void Awake() override;

    PermissionCallback m_callback;
};

}  // namespace KW
