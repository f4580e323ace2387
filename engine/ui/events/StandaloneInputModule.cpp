/*
 * Turns touches, the wheel and keys into interface events, once per call of Process. Each finger
 * has a record in m_pointers, filed under its finger id, which carries position and press state
 * from frame to frame. Records without a touch are cancelled first, then each touch refreshes its
 * record and is handled by phase. The wheel is read only when no touch was handled, and keys go to
 * the event system's selected object.
 */
#include "engine/ui/events/StandaloneInputModule.h"

#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/UiEvents.h"

namespace Engine {

ENGINE_REGISTER(StandaloneInputModule);

void StandaloneInputModule::Process() {
    // Comes before the focus check, because the frame that finds the focus gone must still cancel
    // the open presses.
    CancelLostPointers();
    if (!Application::IsFocused()) return;

    // Sent before the touches, whose handlers may change the selection. A true result withholds
    // both move and submit below.
    const bool keysUsed = SendUpdateEventToSelectedObject();
    if (!ProcessTouchEvents()) ProcessWheel();
    // Most frames press no key, and then neither moves nor submits.
    if (!keysUsed && Input::WasAnyKeyPressed() && GetEventSystem().sendNavigationEvents &&
        !SendMoveEventToSelectedObject()) {
        SendSubmitEventToSelectedObject();
    }
}

// Takes the first record anew each time, since RemovePointerData erases from the map and would
// invalidate a running iterator.
void StandaloneInputModule::DeactivateModule() {
    while (!m_pointers.empty()) RemovePointerData(m_pointers.begin()->first);
    GetEventSystem().SetSelectedObject(nullptr);
}

bool StandaloneInputModule::ProcessTouchEvents() {
    for (const Touch& touch : Input::Touches()) ProcessTouch(touch, GetTouchPointerData(touch));
    return !Input::Touches().empty();
}

PointerEventData& StandaloneInputModule::GetTouchPointerData(const Touch& touch) {
    const auto [entry, created] = m_pointers.try_emplace(touch.fingerId);
    PointerEventData& pointer = entry->second;
    pointer.used = false;
    pointer.pointerId = touch.fingerId;
    // Must be worked out before the position is overwritten. A finger going from (10, 20) to (13,
    // 20) gets (3, 0), and a new record gets zero.
    pointer.delta = created ? Vector2() : touch.position - pointer.position;
    pointer.position = touch.position;
    pointer.currentRaycast = EventSystem::Raycast(touch.position);
    return pointer;
}

void StandaloneInputModule::ProcessTouch(const Touch& touch, PointerEventData& pointer) {
    if (touch.IsOver()) {
        // A touch that is over in any other phase gets no release; the removal below cancels its
        // press.
        if (touch.phase == eTouchPhase::Ended) Release(pointer);
        RemovePointerData(touch.fingerId);
        return;
    }
    HandlePointerExitAndEnter(pointer, pointer.currentRaycast.object);
    if (touch.phase == eTouchPhase::Began) Press(pointer);
    ProcessDrag(pointer);
}

void StandaloneInputModule::RemovePointerData(int pointerId) {
    // Taken out of the map before any event is sent, so a handler that leads back here finds no
    // record. The extracted node keeps the data alive until the method returns.
    const auto removed = m_pointers.extract(pointerId);
    if (!removed) return;
    CancelPress(removed.mapped());
    HandlePointerExitAndEnter(removed.mapped(), nullptr);
}

void StandaloneInputModule::CancelLostPointers() {
    // Collected first, since removing records inside the loop would break the iteration.
    std::vector<int> lost;
    for (const auto& [id, pointer] : m_pointers) {
        const auto touch = std::ranges::find(Input::Touches(), id, &Touch::fingerId);
        if (touch == Input::Touches().end() || !Application::IsFocused()) lost.push_back(id);
    }
    for (int id : lost) RemovePointerData(id);
}

void StandaloneInputModule::ProcessDrag(PointerEventData& pointer) {
    if (!pointer.pointerDrag || pointer.delta == Vector2()) return;
    if (!pointer.dragging) {
        const float travel = Length(pointer.position - pointer.pressPosition);
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly
        // 10 and starts the drag.
        if (pointer.useDragThreshold && travel < GetEventSystem().pixelDragThreshold) return;
        BeginDrag(pointer);
    }
    Drag(pointer);
}

void StandaloneInputModule::ProcessWheel() {
    if (Input::Wheel() == Vector2()) return;
    PointerEventData event;
    event.position = Input::PointerPosition();
    event.scrollDelta = Input::Wheel();
    event.currentRaycast = EventSystem::Raycast(event.position);
    UiEvents::SendUp(event.currentRaycast.object, &IScrollHandler::OnScroll, event);
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    AxisEventData event;
    // Opposite keys cancel out: Left with Right gives 0, while Right with Up gives (1, 1).
    event.moveVector = {Input::WasKeyPressed(eKey::Right) - Input::WasKeyPressed(eKey::Left),
                        Input::WasKeyPressed(eKey::Up) - Input::WasKeyPressed(eKey::Down)};
    if (event.moveVector != Vector2()) UiEvents::Send(GetEventSystem().SelectedObject(), &IMoveHandler::OnMove, event);
    return event.used;
}

void StandaloneInputModule::SendSubmitEventToSelectedObject() {
    // A copy, since SelectedObject returns a reference to a member that a handler may change.
    const Handle<SceneObject> selected = GetEventSystem().SelectedObject();
    BaseEventData event;
    if (Input::WasKeyPressed(eKey::Return)) {
        UiEvents::Send(selected, &ISubmitHandler::OnSubmit, event);
    } else if (Input::WasKeyPressed(eKey::Escape)) {
        UiEvents::Send(selected, &ICancelHandler::OnCancel, event);
        // Escape is consumed only if a handler used it.
        if (event.used) Input::ConsumeKey(eKey::Escape);
    }
}

}  // namespace Engine
