/*
 * Turns smoothing and aiming into plain arithmetic without state: an exponential decay gives the
 * share of a distance to cover per step, and a pair of angles measured in the camera's own frame
 * can be applied back to its orientation.
 */
#include "framework/presentation/camera/CameraMath.h"

#include <cmath>

namespace KW::CameraManager::CameraMath {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
namespace Axis = Engine::Axis;

constexpr float kDampResidual = 0.01f;

}  // namespace

// The share left shrinks by the same factor per second, so the frame rate does not matter.
// Damp(10, 1, 0.5) gives 9, and a second such step covers 0.9 of the remaining 1.
float Damp(float initial, float dampTime, float deltaTime) {
    if (dampTime <= 0 || initial == 0) return initial;
    if (deltaTime <= 0) return 0;
    return initial - Decay(initial, DecayConstant(dampTime, kDampResidual), deltaTime);
}

float DecayConstant(float time, float residual) { return std::log(1 / residual) / time; }

float Decay(float initial, float decayConstant, float deltaTime) {
    return initial / std::exp(decayConstant * deltaTime);
}

Vector3 ProjectOntoPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - planeNormal * glm::dot(vector, planeNormal);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 refNormal) {
    return Engine::SignedAngle(Engine::Normalized(from), Engine::Normalized(to), refNormal);
}

Engine::Vector2 GetCameraRotationToTarget(const Quaternion& orient, Vector3 lookAtDir, Vector3 worldUp) {
    const Vector3 up = glm::inverse(orient) * worldUp;
    const Vector3 direction = glm::inverse(orient) * lookAtDir;
    const float horizontal = SignedAngle(ProjectOntoPlane(Axis::Forward, up), ProjectOntoPlane(direction, up), up);
    // The vertical angle is measured after this turn, so the two angles work in sequence.
    const Quaternion turned = Engine::AngleAxis(horizontal, up);
    return {SignedAngle(turned * Axis::Forward, direction, turned * Axis::Right), horizontal};
}

Quaternion ApplyCameraRotation(const Quaternion& orient, Engine::Vector2 rot, Vector3 worldUp) {
    return Engine::AngleAxis(rot.y, worldUp) * orient * Engine::AngleAxis(rot.x, Axis::Right);
}

}  // namespace KW::CameraManager::CameraMath
