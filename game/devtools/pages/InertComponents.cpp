// Two components that scenes carry for the developers' tools of other platforms, and that have nothing to do here.

#include "engine/core/Type.h"
#include "engine/scene/Component.h"

namespace KW::Shared {

/// Would tell of its object's wake, enable, disable and destruction; it stays silent, and so costs nothing when its
/// object is turned on or off.
class LogEnableDisable final : public Engine::Component {};

/// Would serve the scene's objects to a browser. It opens no port, so nothing outside the game can reach into it.
class InspectorHttpServer final : public Engine::Component {};

ENGINE_REGISTER(LogEnableDisable);
ENGINE_REGISTER(InspectorHttpServer);

}  // namespace KW::Shared
