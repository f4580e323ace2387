#pragma once

#include "engine/scene/Component.h"
#include "game/app/services/IPushMessaging.h"

namespace Brim {

/// Starts push messaging. The game itself does not act on a push, nor on the device's token.
class PushMessagingManager final : public Engine::Component {
public:
    /// The service answered that it can run, and is kept.
    bool IsReady() const { return static_cast<bool>(m_app); }

private:
    void Awake() override;
    void OnDependenciesChecked(IPushMessaging::eDependencyStatus status);

    Engine::Handle<IPushMessaging> m_app;
};

}  // namespace Brim
