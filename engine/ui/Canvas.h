#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/draw/CanvasWalk.h"

namespace Engine {

class Camera;
class DrawQueue;
class Graphic;
class RectTransform;
class UiBatcher;
struct View;

/// A graphic under a screen point.
struct GraphicHit {
    Handle<Graphic> graphic;
    Handle<Camera> camera;  ///< Empty on an overlay.
    float distance = 0;     ///< From the camera.
};

/// Draws the graphics below its object, in hierarchy order. The outermost canvas decides how and where; one inside it
/// can be switched off by itself, or take a sorting order of its own.
class Canvas final : public Component {
public:
    /// An overlay is drawn after all cameras, and its world space is the screen's pixels. A camera's canvas fills that
    /// camera's picture, or its target texture; without a camera it is an overlay. A world canvas stands in the scene.
    ENGINE_ENUM(eRenderMode, Overlay, Camera, World);

    static constexpr float kReferenceHeight = 720;
    /// Width to height: a canvas on a narrower screen is this wide, and taller than its reference height.
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;

    static void Describe(Type<Canvas>& type);

    /// Whatever a pointer at this place would hit on any canvas, front to back.
    static std::vector<GraphicHit> Raycast(Vector2 screenPoint);
    /// The graphics that are being shown on any canvas, back to front; masked and off-screen ones too.
    static std::vector<Handle<Graphic>> ShownGraphics();
    /// Sizes the outermost canvases to their screens. Every frame does this before its layout.
    static void FitAllToScreen();

    Canvas();
    ~Canvas() override;

    /// The outermost canvas at or above this one.
    Handle<Canvas> RootCanvas() const;
    /// The root's mode.
    eRenderMode RenderMode() const;
    /// Whether the root is taller than wide, as on a phone held upright.
    bool IsUpright() const;
    /// The camera for converting screen points: empty on an overlay, and the main one for a world canvas without any.
    Handle<Camera> EventCamera() const;
    /// Pixels to one unit; 1 for a world canvas.
    float ScaleFactor() const { return RootCanvas()->m_scaleFactor; }

    eRenderMode renderMode = eRenderMode::Overlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100;  ///< From the camera, in that mode.
    /// The screen's height in units; its width follows the screen's shape, down to the narrowest aspect.
    float referenceHeight = kReferenceHeight;
    bool depthTest = true;         ///< Whether nearer objects of the scene hide it.
    int sortingOrder = 0;          ///< Higher is in front.
    bool overrideSorting = false;  ///< An inner canvas is sorted by itself, and escapes the masks above it.

private:
    friend class CanvasList;
    friend class GraphicRaycaster;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    /// The mode of the canvases below a root.
    static eRenderMode ModeOf(const Canvas& root);

    void FitToScreen();
    /// The outermost canvas at or above this one, remembered while this one runs, until a canvas comes or goes or a
    /// parent on its way up changes.
    const Canvas* Root() const;
    /// The outermost canvas, found on the same way up as whether every canvas on it is enabled; empty when one is not.
    const Canvas* ShownRoot() const;
    bool IsSortedByItself() const;
    bool IsShown() const;
    bool IsDrawnIn(const View& view) const;
    /// Gathers what the view shows of this canvas, to be drawn by its batcher; true when that covers the whole view.
    bool Build(const View& view);
    /// Appends the hits back to front.
    void HitTest(Camera* camera, eRenderMode mode, Vector2 screenPoint, std::vector<GraphicHit>& hits);

    float m_scaleFactor = 1;
    std::uint64_t m_addedAs = 0;  ///< Its place among all canvases.
    mutable const Canvas* m_root = nullptr;
    /// How many canvases had come and gone when `m_root` was found; 0 for never.
    mutable std::uint64_t m_rootAsOf = 0;
    std::unique_ptr<UiBatcher> m_batcher;
    RaycastTargets m_raycastTargets;
};

/// While enabled, lets pointers hit the graphics of its canvas, and of inner canvases that have none of their own.
class GraphicRaycaster : public Component {
public:
    /// Front to back.
    std::vector<GraphicHit> Raycast(Vector2 screenPoint) const;
};

}  // namespace Engine
