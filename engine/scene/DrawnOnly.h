#pragma once

namespace Engine {

class Component;

namespace Frame {

/// For a late update that changes only what is drawn: while frames are not drawn, the component's late updates pause
/// from this call until drawing is next turned on.
void PauseLateUpdatesUntilDrawn(Component& component);

}  // namespace Frame
}  // namespace Engine
