#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/LayerMask.h"
#include "engine/scene/Component.h"

namespace Engine {

class RenderTexture;

/// Looks along its object's z axis, and draws what it sees into the screen or a texture every frame that it is enabled.
///
/// Screen points are pixels of that target, and viewport points run from 0 to 1 across the camera's own picture, both
/// from the bottom left. Their z is the distance in front of the camera, negative behind it.
class Camera : public Component {
public:
    ENGINE_ENUM(eClear, Color, Depth, Nothing);

    static void Describe(Type<Camera>& type);

    /// The first enabled camera whose object is tagged "MainCamera".
    static Handle<Camera> Main();
    /// In the order in which they were enabled.
    static const std::vector<Handle<Camera>>& Enabled();

    Camera();
    ~Camera() override;

    /// Draws now, even while disabled.
    void Render();

    Rect PixelRect() const;
    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    View GetView();
    /// How tall the picture is in world units, at this distance in front.
    float VisibleHeightAt(float distance) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    /// From the near plane.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    eClear clear = eClear::Color;
    Color backgroundColor = Color::Black();
    LayerMask cullingMask = AllLayers;
    bool orthographic = false;
    float orthographicSize = 5;  ///< Half the picture's height.
    float fieldOfView = 60;      ///< Vertical.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect viewport{0, 0, 1, 1};         ///< The share of the target that the picture fills.
    float depth = 0;                   ///< Higher is drawn later.
    Ref<RenderTexture> targetTexture;  ///< Empty for the screen.
    /// Smooths edges and darkens the corners, of its canvases too. Only for a camera that fills the screen.
    bool postProcessing = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    Vector2 VisibleSizeAt(float distance) const;
};

}  // namespace Engine
