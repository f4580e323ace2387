#pragma once

#include <cstring>
#include <span>

#include "engine/core/Math.h"

namespace KW::CameraManager::CameraMath {

/// The part of `initial` to cover in this step, so that 99% of it is covered after `dampTime` seconds.
float Damp(float initial, float dampTime, float deltaTime);
float DecayConstant(float time, float residual);
float Decay(float initial, float decayConstant, float deltaTime);

/// The normal is of unit length.
Engine::Vector3 ProjectOntoPlane(Engine::Vector3 vector, Engine::Vector3 planeNormal);
/// Degrees; 0 when either vector is too short to have a direction.
float SignedAngle(Engine::Vector3 from, Engine::Vector3 to, Engine::Vector3 refNormal);
/// The turn that aims the camera along a direction, in degrees: x downwards and y to the right.
Engine::Vector2 GetCameraRotationToTarget(const Engine::Quaternion& orient, Engine::Vector3 lookAtDir,
                                          Engine::Vector3 worldUp);
/// Makes such a turn: about the world's up and the camera's own right, so it adds no roll.
Engine::Quaternion ApplyCameraRotation(const Engine::Quaternion& orient, Engine::Vector2 rot, Engine::Vector3 worldUp);

/// Bit for bit, so that -0 is not taken for 0: the same arithmetic from such values gives the very same result. For
/// values of floats alone, such as vectors and quaternions.
template <class T>
bool AreSame(std::span<const T> a, std::span<const T> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

template <class T>
bool IsSame(const T& a, const T& b) {
    return AreSame<T>({&a, 1}, {&b, 1});
}

}  // namespace KW::CameraManager::CameraMath
