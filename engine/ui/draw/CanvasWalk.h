#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

using GraphicVisitor = FunctionRef<void(Graphic&, const RectTransform&, const Surroundings&)>;

/// Visits the enabled graphics that a canvas draws, back to front, each with its rectangle. The visitor must leave the
/// hierarchy as it is.
void WalkCanvas(const Canvas& canvas, GraphicVisitor visit);

/// The graphics of one canvas that pointers can hit, found by a walk of it and kept until the hierarchy below the
/// canvas changes, with the objects between them and the canvas that decide whether they are reached: inner
/// canvases, groups, raycasters and masks. The walk after a change goes down only where something has changed, and
/// keeps what the last one found elsewhere. Whatever can change without a change of the hierarchy (whether each is
/// enabled, the groups' and inner canvases' settings, the places and sizes) is read anew each time.
class RaycastTargets {
public:
    /// Visits the enabled ones that `WalkCanvas` would visit, in its order and with the same surroundings.
    void Walk(const Canvas& canvas, GraphicVisitor visit);

private:
    /// An object that holds a target or lies above one, with the parts that matter.
    struct Entry {
        const Canvas* inner = nullptr;  ///< An inner canvas, which hides what is below it when off or sorted apart.
        const CanvasGroup* group = nullptr;
        const GraphicRaycaster* raycaster = nullptr;
        Graphic* graphic = nullptr;  ///< A target.
        const RectMask* mask = nullptr;
        const RectTransform* rect = nullptr;  ///< For the graphic and the mask.
        std::uint32_t size = 1;               ///< This entry and those of the objects below it.
    };

    /// An object that the last walk reached, and where the entries that it found at and below it lie.
    struct Reached {
        const Transform* transform = nullptr;
        std::uint32_t size = 1;  ///< This and the objects reached below it.
        std::uint32_t entries = 0;
        std::uint32_t entryCount = 0;
    };
    static constexpr std::uint32_t kUnreached = ~std::uint32_t{0};

    /// Walks an object, or takes what the last walk found at `last` if nothing at or below it has changed since.
    void Find(const Canvas& canvas, const Transform& transform, std::uint32_t last);
    /// Where the last walk reached a child of the object that it reached at `parent`; `next` is where to look first.
    std::uint32_t LastReached(const Transform& child, std::uint32_t parent, std::uint32_t& next) const;
    void Visit(std::size_t begin, std::size_t end, Surroundings around, GraphicVisitor visit);

    std::vector<Entry> m_entries;  ///< In the order of a walk.
    std::vector<Reached> m_reached;
    std::vector<Entry> m_lastEntries;  ///< Those of the walk before, while the next is made from them.
    std::vector<Reached> m_lastReached;
    std::uint32_t m_mark = 0;  ///< Taken just after the last walk; 0 before.
    std::vector<UiClip> m_masks;
};

}  // namespace Engine
