/*
 * Aims the camera in two passes over the same target direction. The first turns it at once, just
 * far enough to bring the target inside the hard rectangle; the second starts from that result and
 * turns toward the soft rectangle by a damped share. Both passes convert a screen rectangle to
 * angles and subtract the part of the turn that the rectangle tolerates. The setters keep the dead
 * zone no larger than the soft zone, which the bias arithmetic relies on.
 */
#include "framework/presentation/camera/behaviours/DampenedLookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/CameraMath.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {
namespace {

using Engine::Clamp;
using Engine::Clamp01;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Axis::Up;

/// How far, in degrees, the edge of the view is kept from straight up or down.
constexpr float kPoleMargin = 1;

/// The same rectangle in degrees from the middle of the view.
Rect ScreenToFOV(const Rect& screen, float fov, float aspect) {
    // The vertical half extent is tan(fov / 2) at unit distance, and aspect widens it for x, so
    // fov is the vertical angle.
    const Vector2 halfExtent = Vector2(aspect, 1) * std::tan(fov / 2 * Engine::DegToRad);
    // Screen position is linear in the tangent, not in the angle. With a fov of 90 and an aspect
    // of 1, x = 0.75 becomes 0.5 and then about 26.6 degrees, not 22.5.
    const auto toAngles = [&](Vector2 point) { return glm::degrees(glm::atan((2.0f * point - 1.0f) * halfExtent)); };
    return Rect::FromCorners(toAngles(screen.Min()), toAngles(screen.Max()));
}

/// Moves the bounds so that the camera never tips over a pole to meet them.
Rect ClampVerticalBounds(const Rect& bounds, Vector3 direction, float fov) {
    const float fromUp = Engine::Angle(direction, Up);
    const float reach = fov / 2 + kPoleMargin;
    Vector2 min = bounds.Min(), max = bounds.Max();
    if (fromUp < reach) {
        // With a fov of 60 and a target 20 degrees from up, reach is 31, so neither y bound may
        // exceed 19. Both take the same limit, which keeps min.y at or below max.y.
        min.y = std::min(min.y, fromUp - kPoleMargin);
        max.y = std::min(max.y, fromUp - kPoleMargin);
    } else if (fromUp > 180 - reach) {
        // The mirror case: at 170 degrees from up and a fov of 60, neither y bound may fall below
        // -9.
        min.y = std::max(min.y, fromUp - 180 + kPoleMargin);
        max.y = std::max(max.y, fromUp - 180 + kPoleMargin);
    }
    return Rect::FromCorners(min, max);
}

/// The least turn, down and to the right, that brings the direction within a rectangle of the screen.
Vector2 TurnToScreenBounds(const Engine::Quaternion& orientation, Vector3 direction, const Rect& screen, float fov) {
    const Rect bounds =
        ClampVerticalBounds(ScreenToFOV(screen, fov, CameraManager::Instance()->Aspect()), direction, fov);
    const Vector2 turn = CameraMath::GetCameraRotationToTarget(orientation, direction, Up);
    // A turn's x is the pitch and its y the yaw, so they pair with the rectangle's y and x. A yaw
    // of 30 against bounds of -10 to 10 leaves 20 to make; a yaw of 5 leaves 0.
    return turn - Vector2(Clamp(turn.x, bounds.y, bounds.Max().y), Clamp(turn.y, bounds.x, bounds.Max().x));
}

// Inverts the shift made in HardGuideRect. The limit of half the slack stops the soft zone's edge
// at the dead zone's edge; without slack there is nothing to shift, and the division is skipped.
float BiasOf(float offCentre, float slack) { return slack > 0 ? Clamp(offCentre / slack, -0.5f, 0.5f) : 0; }

}  // namespace

ENGINE_REGISTER(DampenedLookAt);

void DampenedLookAt::Describe(Engine::Type<DampenedLookAt>& type) {
    type.Base<TargetedCameraBehaviour>()
        .Field("m_HorizontalDamping", &DampenedLookAt::m_HorizontalDamping)
        .Field("m_VerticalDamping", &DampenedLookAt::m_VerticalDamping)
        .Field("m_ScreenX", &DampenedLookAt::m_ScreenX)
        .Field("m_ScreenY", &DampenedLookAt::m_ScreenY)
        .Field("m_DeadZoneWidth", &DampenedLookAt::m_DeadZoneWidth)
        .Field("m_DeadZoneHeight", &DampenedLookAt::m_DeadZoneHeight)
        .Field("m_SoftZoneWidth", &DampenedLookAt::m_SoftZoneWidth)
        .Field("m_SoftZoneHeight", &DampenedLookAt::m_SoftZoneHeight)
        .Field("m_BiasX", &DampenedLookAt::m_BiasX)
        .Field("m_BiasY", &DampenedLookAt::m_BiasY);
}

Rect DampenedLookAt::SoftGuideRect() const {
    return {m_ScreenX - m_DeadZoneWidth / 2, m_ScreenY - m_DeadZoneHeight / 2, m_DeadZoneWidth, m_DeadZoneHeight};
}

void DampenedLookAt::SetSoftGuideRect(const Rect& rect) {
    m_DeadZoneWidth = Clamp01(rect.width);
    m_DeadZoneHeight = Clamp01(rect.height);
    // Uses the size already clamped above. The centre is what stays on the screen, so the zone's
    // edges may still lie outside it.
    m_ScreenX = Clamp01(rect.x + m_DeadZoneWidth / 2);
    m_ScreenY = Clamp01(rect.y + m_DeadZoneHeight / 2);
    m_SoftZoneWidth = std::max(m_SoftZoneWidth, m_DeadZoneWidth);
    m_SoftZoneHeight = std::max(m_SoftZoneHeight, m_DeadZoneHeight);
}

Rect DampenedLookAt::HardGuideRect() const {
    // With widths of 0.8 and 0.1, a bias of 0.5 shifts the zone by 0.35, and its left edge meets
    // that of the dead zone.
    return {m_ScreenX - m_SoftZoneWidth / 2 + m_BiasX * (m_SoftZoneWidth - m_DeadZoneWidth),
            m_ScreenY - m_SoftZoneHeight / 2 + m_BiasY * (m_SoftZoneHeight - m_DeadZoneHeight), m_SoftZoneWidth,
            m_SoftZoneHeight};
}

void DampenedLookAt::SetHardGuideRect(const Rect& rect) {
    m_SoftZoneWidth = Clamp(rect.width, 0, 2);
    m_SoftZoneHeight = Clamp(rect.height, 0, 2);
    m_DeadZoneWidth = std::min(m_DeadZoneWidth, m_SoftZoneWidth);
    m_DeadZoneHeight = std::min(m_DeadZoneHeight, m_SoftZoneHeight);
    // Needs both final sizes, so it follows the clamping. The dead zone's centre stays put, and a
    // rectangle too far from it is pulled back.
    m_BiasX = BiasOf(rect.Center().x - m_ScreenX, m_SoftZoneWidth - m_DeadZoneWidth);
    m_BiasY = BiasOf(rect.Center().y - m_ScreenY, m_SoftZoneHeight - m_DeadZoneHeight);
}

void DampenedLookAt::Do(VirtualCamera& camera, float dt) {
    Engine::Transform& transform = *camera.GetTransform();
    const Vector3 direction = m_target->Position() - transform.Position();

    const Vector2 hard = TurnToScreenBounds(transform.Rotation(), direction, HardGuideRect(), camera.m_fov);
    const Engine::Quaternion framed = CameraMath::ApplyCameraRotation(transform.Rotation(), hard, Up);

    // Measured from the framed orientation, so damping applies just to what the hard pass left
    // over.
    const Vector2 soft = TurnToScreenBounds(framed, direction, SoftGuideRect(), camera.m_fov);
    const Vector2 damped(CameraMath::Damp(soft.x, m_VerticalDamping, dt),
                         CameraMath::Damp(soft.y, m_HorizontalDamping, dt));
    transform.SetRotation(glm::normalize(CameraMath::ApplyCameraRotation(framed, damped, Up)));
}

}  // namespace KW::CameraManager
