// Only assets name it, so it has no header.

#include "engine/core/Type.h"
#include "engine/scene/Component.h"

namespace Brim {

/// Marks an object whose clip the match's presentation graph poses and plays itself, frame by frame in real time,
/// rather than leaving it to the object's own player. It has no behaviour of its own.
class SampleAnimation final : public Engine::Component {};
ENGINE_REGISTER(SampleAnimation);

}  // namespace Brim
