/*
 * Converts points and rays between world, viewport and screen, and builds the matrices and the
 * View that a camera is drawn with. VisibleSizeAt, the size of the picture at a distance,
 * underlies the projection and the viewport conversions alike, so what is drawn and what is picked
 * agree. Screen conversions add only the step through PixelRect. Enabled cameras sit in one shared
 * list that OnEnable and OnDisable maintain and Main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

Global<std::vector<Handle<Camera>>> g_enabled;

}  // namespace

ENGINE_REGISTER(Camera);

void Camera::Describe(Type<Camera>& type) {
    // The layer mask is exposed as a list of layer names, not as its bits.
    type.Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property(
            "layers", [](Camera& camera) { return LayersOf(camera.cullingMask); },
            [](Camera& camera, const std::vector<std::string>& names) { camera.cullingMask = MaskOf(names); })
        .Names("object layer")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("postProcessing", &Camera::postProcessing);
}

Handle<Camera> Camera::Main() {
    for (const Handle<Camera>& camera : Enabled())
        if (camera->GetSceneObject()->tag == "MainCamera") return camera;
    return nullptr;
}

// This is the live list, so no camera may be enabled or disabled while a caller loops over it.
const std::vector<Handle<Camera>>& Camera::Enabled() { return *g_enabled; }

// Defined here because the header only declares RenderTexture, which `targetTexture` refers to.
Camera::Camera() = default;
Camera::~Camera() = default;

void Camera::Render() { Graphics::Draw(*this); }

Rect Camera::PixelRect() const {
    const Vector2 size = targetTexture ? Vector2(targetTexture->Width(), targetTexture->Height()) : Screen::Size();
    // Rounds the corners, not the size, so that neighbours share an edge. On a target 101 wide,
    // the halves become 0 to 51 and 51 to 101, with no gap or overlap.
    return Rect::FromCorners(glm::round(viewport.Min() * size), glm::round(viewport.Max() * size));
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // An empty side counts as one pixel, which avoids dividing by zero.
    return std::max(pixels.width, 1.0f) / std::max(pixels.height, 1.0f);
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& transform = *GetTransform();
    // The inverse of the object's pose: it moves by the negative position first, then turns back.
    // The conjugate of a unit quaternion is its inverse. Scale is left out, so it does not affect
    // the picture.
    return glm::translate(glm::mat4_cast(glm::conjugate(transform.Rotation())), -transform.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    // A frustum is given by its extent at the near plane. Orthographic extents are the same at any
    // distance.
    const Vector2 half = VisibleSizeAt(nearClipPlane) / 2.0f;
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane)
                        : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

View Camera::GetView() {
    const Transform& transform = *GetTransform();
    const Rect pixels = PixelRect();
    return {.camera = this,
            .viewProjection = ProjectionMatrix() * ViewMatrix(),
            .position = transform.Position(),
            .right = transform.Right(),
            .up = transform.Up(),
            .forward = transform.Forward(),
            .viewport = {ToInt(pixels.x), ToInt(pixels.y), ToInt(pixels.width), ToInt(pixels.height)},
            .cullingMask = cullingMask,
            .lighting = Light::LightingFor(cullingMask)};
}

float Camera::VisibleHeightAt(float distance) const {
    // With the defaults, a perspective camera sees 2 * 10 * tan(30°), about 11.5 units, at
    // distance 10, and an orthographic one sees 10 at any distance.
    return 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView * DegToRad / 2));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = ViewMatrix() * Vector4(world, 1);
    const Vector2 size = VisibleSizeAt(local.z);
    // A point level with a perspective camera has no place in the picture, and dividing would give
    // infinities.
    if (size.y == 0) return {0, 0, local.z};
    // Behind a perspective camera the size is negative, which mirrors the point.
    // ViewportToWorldPoint multiplies by the same negative size, so the way back still works.
    return {Vector2(local) / size + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Vector3 local((Vector2(point) - 0.5f) * VisibleSizeAt(point.z), point.z);
    return GetTransform()->Position() + GetTransform()->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.Min() + Vector2(point) * pixels.Size(), point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = PixelRect();
    return {(Vector2(screen) - pixels.Min()) / glm::max(pixels.Size(), 1.0f), screen.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    // Orthographic rays run parallel and differ only in origin. Perspective rays spread, so the
    // direction goes to the point one unit ahead.
    const Vector3 local = orthographic ? Axis::Forward : Vector3((point - 0.5f) * VisibleSizeAt(1), 1);
    return {ViewportToWorldPoint({point, nearClipPlane}), GetTransform()->Rotation() * Normalized(local)};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const { return ViewportPointToRay(ScreenToViewportPoint({screen, 0})); }

void Camera::OnEnable() { g_enabled->emplace_back(this); }

void Camera::OnDisable() { std::erase(*g_enabled, this); }

Vector2 Camera::VisibleSizeAt(float distance) const { return Vector2(Aspect(), 1) * VisibleHeightAt(distance); }

}  // namespace Engine
