#pragma once

#include <span>

#include "engine/core/FunctionRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

class Canvas;
class Graphic;

/// What the objects above a graphic impose on it.
struct Surroundings {
    CanvasGroup::Effect groups;
    bool hasRaycaster = false;
    std::span<const UiClip> masks;  ///< Outermost first.
};

/// Visits the enabled graphics that a canvas draws, back to front. The visitor must leave the hierarchy as it is.
void WalkCanvas(const Canvas& canvas, FunctionRef<void(Graphic&, const Surroundings&)> visit);

}  // namespace Engine
