/*
 * Takes a pointer's record through hover, press, drag and release, sending events to the objects
 * that the record names. Press picks the press, click and drag targets from the current raycast,
 * Drag may withdraw the first, and Release or CancelPress clears all three. The raycast must be up
 * to date before Press and Release, which both read it.
 */
#include "engine/ui/events/BaseInputModule.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/UiEvents.h"

namespace Engine {
namespace {

using Objects = std::vector<Handle<SceneObject>>;

// Nearest first, up to the root. No object gives an empty chain, so a pointer that leaves
// everything sends exits and no enters.
Objects SelfAndAncestors(const Handle<SceneObject>& object) {
    Objects chain;
    if (!object) return chain;
    for (Handle<Transform> node = object->GetTransform(); node; node = node->Parent()) {
        chain.push_back(node->GetSceneObject());
    }
    return chain;
}

void SendToThoseNotIn(const Objects& objects, const Objects& excluded, auto handler, PointerEventData& pointer) {
    for (const Handle<SceneObject>& object : objects) {
        if (std::ranges::find(excluded, object) == excluded.end()) UiEvents::Send(object, handler, pointer);
    }
}

}  // namespace

EventSystem& BaseInputModule::GetEventSystem() const {
    // Asked several times in every frame; the first event system of the object stays the first until it goes.
    if (!m_eventSystem) m_eventSystem = GetComponent<EventSystem>();
    return *m_eventSystem;
}

bool BaseInputModule::SendUpdateEventToSelectedObject() {
    BaseEventData event;
    UiEvents::Send(GetEventSystem().SelectedObject(), &IUpdateSelectedHandler::OnUpdateSelected, event);
    return event.used;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& pointer, const Handle<SceneObject>& target) {
    if (target == pointer.pointerEnter) return;
    const Objects reached = SelfAndAncestors(target);
    // The record is updated before anything is sent, so handlers see the new hover state. Moving
    // between two children of one panel sends exit to the first and enter to the second, and
    // nothing to the panel, which is in both chains.
    const Objects left = std::exchange(pointer.hovered, reached);
    pointer.pointerEnter = target;
    SendToThoseNotIn(left, reached, &IPointerExitHandler::OnPointerExit, pointer);
    SendToThoseNotIn(reached, left, &IPointerEnterHandler::OnPointerEnter, pointer);
}

void BaseInputModule::Press(PointerEventData& pointer) {
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    pointer.useDragThreshold = true;
    pointer.delta = {};
    pointer.pressPosition = pointer.position;
    pointer.pressRaycast = pointer.currentRaycast;

    const Handle<SceneObject> hit = pointer.currentRaycast.object;
    EventSystem& system = GetEventSystem();
    // Done before pointer-down is sent, so a selection made by a pointer-down handler is not
    // cleared again. Pressing inside the selected object keeps it selected.
    if (UiEvents::FindHandler<ISelectHandler>(hit) != system.SelectedObject()) system.SetSelectedObject(nullptr);

    pointer.pointerPress = UiEvents::SendUp(hit, &IPointerDownHandler::OnPointerDown, pointer);
    pointer.pointerClick = UiEvents::FindHandler<IPointerClickHandler>(hit);
    // An object that handles clicks but not pointer-down still counts as pressed, and so gets
    // pointer-up.
    if (!pointer.pointerPress) pointer.pointerPress = pointer.pointerClick;

    pointer.pointerDrag = UiEvents::FindHandler<IDragHandler>(hit);
    UiEvents::Send(pointer.pointerDrag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, pointer);
}

void BaseInputModule::BeginDrag(PointerEventData& pointer) {
    UiEvents::Send(pointer.pointerDrag, &IBeginDragHandler::OnBeginDrag, pointer);
    pointer.dragging = true;
}

void BaseInputModule::Drag(PointerEventData& pointer) {
    // When a list is dragged by a button inside it, the button loses its click and gets pointer-up
    // now instead of at the release. An object that handles both click and drag keeps both.
    if (pointer.pointerClick != pointer.pointerDrag) pointer.eligibleForClick = false;
    if (pointer.pointerPress != pointer.pointerDrag) {
        UiEvents::Send(pointer.pointerPress, &IPointerUpHandler::OnPointerUp, pointer);
        pointer.pointerPress = nullptr;
    }
    UiEvents::Send(pointer.pointerDrag, &IDragHandler::OnDrag, pointer);
}

void BaseInputModule::Release(PointerEventData& pointer) {
    const Handle<SceneObject> hit = pointer.currentRaycast.object;
    UiEvents::Send(pointer.pointerPress, &IPointerUpHandler::OnPointerUp, pointer);
    // Compares click handlers, not the objects hit, so the pointer may lift over another part of
    // the same button.
    if (pointer.eligibleForClick && pointer.pointerClick == UiEvents::FindHandler<IPointerClickHandler>(hit)) {
        UiEvents::Send(pointer.pointerClick, &IPointerClickHandler::OnPointerClick, pointer);
    }
    if (pointer.dragging) UiEvents::SendUp(hit, &IDropHandler::OnDrop, pointer);
    // Pointer-up has been sent already; clearing this keeps CancelPress from sending it to the
    // object again.
    pointer.pointerPress = nullptr;
    CancelPress(pointer);
}

void BaseInputModule::CancelPress(PointerEventData& pointer) {
    pointer.eligibleForClick = false;
    UiEvents::Send(pointer.pointerPress, &IPointerUpHandler::OnPointerUp, pointer);
    if (pointer.dragging) UiEvents::Send(pointer.pointerDrag, &IEndDragHandler::OnEndDrag, pointer);
    pointer.dragging = false;
    // Cleared last, as the sends above still need the targets.
    pointer.pointerPress = pointer.pointerClick = pointer.pointerDrag = nullptr;
}

}  // namespace Engine
