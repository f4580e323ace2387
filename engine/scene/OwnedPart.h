#pragma once

#include "engine/core/Object.h"

namespace Engine {

/// A described object that a component's Ref field owns, such as a timeline's track. Instantiate copies it with the
/// component, whereas an asset in such a field is shared.
class OwnedPart : public Object {};

}  // namespace Engine
