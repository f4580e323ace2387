#pragma once

#include "engine/ui/events/EventData.h"

// A component receives the events whose interfaces it implements, while it is active and enabled.
namespace Engine {

/// Passes the pointer events that reach it on to another object, so that a tap on it is a tap on that object.
class IPointerRelay {
public:
    /// None while it passes nothing on.
    virtual Handle<SceneObject> RelayTarget() const = 0;

protected:
    ~IPointerRelay() = default;
};

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& event) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& event) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& event) = 0;

protected:
    ~IPointerDownHandler() = default;
};

/// Goes to the object that took the press, wherever the pointer is by then.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& event) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// Sent at the press to the object that a drag would go to.
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& event) = 0;

protected:
    ~IBeginDragHandler() = default;
};

/// The nearest object with this one also gets the other drag events.
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& event) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& event) = 0;

protected:
    ~IEndDragHandler() = default;
};

/// Reaches the object under the pointer before end-drag reaches the dragged one.
class IDropHandler {
public:
    virtual void OnDrop(PointerEventData& event) = 0;

protected:
    ~IDropHandler() = default;
};

class IScrollHandler {
public:
    virtual void OnScroll(PointerEventData& event) = 0;

protected:
    ~IScrollHandler() = default;
};

class ISelectHandler {
public:
    virtual void OnSelect(BaseEventData& event) = 0;

protected:
    ~ISelectHandler() = default;
};

class IDeselectHandler {
public:
    virtual void OnDeselect(BaseEventData& event) = 0;

protected:
    ~IDeselectHandler() = default;
};

/// Sent to the selected object every frame.
class IUpdateSelectedHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& event) = 0;

protected:
    ~IUpdateSelectedHandler() = default;
};

class IMoveHandler {
public:
    virtual void OnMove(AxisEventData& event) = 0;

protected:
    ~IMoveHandler() = default;
};

class ISubmitHandler {
public:
    virtual void OnSubmit(BaseEventData& event) = 0;

protected:
    ~ISubmitHandler() = default;
};

/// Marking the event as used keeps the key from also acting as Back.
class ICancelHandler {
public:
    virtual void OnCancel(BaseEventData& event) = 0;

protected:
    ~ICancelHandler() = default;
};

}  // namespace Engine
