#pragma once

#include <span>

#include "engine/core/FunctionRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

class Canvas;
class Graphic;
class GraphicRaycaster;
class RectMask;
class RectTransform;
class SceneObject;
class Transform;

/// The components of one object that matter to a canvas: the first of each kind. Every draw and every raycast visits
/// every object, so they are looked for once, and remembered on the object until its components change.
struct CanvasParts {
    explicit CanvasParts(const SceneObject& object);

    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

/// What the objects above a graphic impose on it.
struct Surroundings {
    CanvasGroup::Effect groups;
    bool hasRaycaster = false;
    std::span<const UiClip> masks;  ///< Outermost first.
};

/// Visits the enabled graphics that a canvas draws, back to front, each with its rectangle. The visitor must leave the
/// hierarchy as it is.
void WalkCanvas(const Canvas& canvas, FunctionRef<void(Graphic&, const RectTransform&, const Surroundings&)> visit);

}  // namespace Engine
