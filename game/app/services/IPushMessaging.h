#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "framework/core/Service.h"

namespace Brim {

/// The service that carries remote pushes to the device.
class IPushMessaging : public KW::Service<IPushMessaging> {
public:
    ENGINE_ENUM(eDependencyStatus, Available, UnavailablePermission);

    /// Messages flow once this has answered, in a later frame, that the service is available.
    virtual void CheckAndFixDependencies(const Engine::Callback<eDependencyStatus>& onChecked) = 0;
    virtual Engine::Event<Engine::Dictionary>& MessageReceived() = 0;
    /// The address that pushes to this device are sent to: raised once it is known, and again when it changes.
    virtual Engine::Event<std::string>& TokenReceived() = 0;

protected:
    ~IPushMessaging() = default;
};

}  // namespace Brim
