#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventData.h"

namespace Engine {

class EventSystem;

/// Turns input into interface events for the event system of its object. It offers the steps of a pointer's life; a
/// subclass says where pointers are and when they press.
class BaseInputModule : public Component {
public:
    /// Once a frame.
    virtual void Process() = 0;
    /// The event system has stopped using this module, or has been disabled.
    virtual void DeactivateModule() {}

protected:
    EventSystem& GetEventSystem() const;

    /// Returns whether the selected object used the event.
    bool SendUpdateEventToSelectedObject();

    /// Sends exit and enter to the objects that the pointer leaves and reaches, ancestors included.
    void HandlePointerExitAndEnter(PointerEventData& pointer, const Handle<SceneObject>& target);
    /// Presses what the current raycast hit: updates the selection, sends pointer-down and finds the drag's handler.
    void Press(PointerEventData& pointer);
    void BeginDrag(PointerEventData& pointer);
    /// A drag takes the press and the click away from any other object.
    void Drag(PointerEventData& pointer);
    /// Sends pointer-up, click, drop and end-drag, in that order, as far as each is due.
    void Release(PointerEventData& pointer);
    /// Ends a press without a click or a drop.
    void CancelPress(PointerEventData& pointer);

private:
    mutable Handle<EventSystem> m_eventSystem;
};

}  // namespace Engine
