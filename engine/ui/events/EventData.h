#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;
class SceneObject;

struct BaseEventData {
    bool used = false;  ///< A handler sets it to keep the same input from having further effects.
};

struct AxisEventData : BaseEventData {
    Vector2 moveVector{0};
};

/// What lies under a screen point.
struct RaycastResult {
    Handle<SceneObject> object;
    Handle<Camera> camera;  ///< Empty on an overlay canvas.
    float distance = 0;     ///< From the camera.
};

/// One pointer's record, kept from its press to its release. Positions are screen pixels.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 delta{0};  ///< Since the last frame.
    Vector2 pressPosition{0};
    Vector2 scrollDelta{0};
    RaycastResult currentRaycast;
    RaycastResult pressRaycast;

    Handle<SceneObject> pointerEnter;          ///< The object that the pointer is over.
    std::vector<Handle<SceneObject>> hovered;  ///< It and its ancestors, which have all been sent pointer-enter.
    Handle<SceneObject> pointerPress;          ///< Took the press, and is owed the release.
    Handle<SceneObject> pointerClick;          ///< Gets the click if the pointer lifts over it.
    Handle<SceneObject> pointerDrag;

    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    /// For converting the positions into a rectangle's space.
    const Handle<Camera>& PressCamera() const { return pressRaycast.camera; }
};

}  // namespace Engine
