/*
 * Works out vector, angle, interpolation and rotation arithmetic on top of glm, with angles in
 * degrees at the interface and radians inside. The overloads for different vector sizes share the
 * templates at the top. A vector too short to have a direction normalises to exactly zero, and the
 * rotation functions test for that zero to choose a fallback instead of spreading NaN. Nothing is
 * remembered between calls: the velocity that SmoothDamp needs is kept by its caller.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/noise.hpp>
#include <limits>

namespace Engine {
namespace {

constexpr float kShortestDirection = 1e-5f;

template <class Vector>
Vector UnitOrZero(Vector vector) {
    const float length = Length(vector);
    return length > kShortestDirection ? vector / length : Vector(0);
}

template <class Vector>
Vector Shortened(Vector vector, float maxLength) {
    return SqrLength(vector) > maxLength * maxLength ? vector / Length(vector) * maxLength : vector;
}

template <class Vector>
Vector StepTowards(Vector current, Vector target, float maxDistance) {
    const Vector offset = target - current;
    const float distance = Length(offset);
    // The test for zero matters when maxDistance is negative, which steps away from the target and
    // would otherwise divide by zero there. From (0, 0) towards (3, 4) by 2 gives (1.2, 1.6).
    return distance == 0 || distance <= maxDistance ? target : current + offset / distance * maxDistance;
}

template <class Vector>
float UnsignedAngle(Vector from, Vector to) {
    const float lengths = std::sqrt(SqrLength(from) * SqrLength(to));
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return lengths < 1e-15f ? 0 : std::acos(Clamp(glm::dot(from, to) / lengths, -1, 1)) * RadToDeg;
}

// Steps a critically damped spring by its exact solution, so a long frame stays stable. From 0 to
// 10 at rest, with smoothTime 1 and deltaTime 0.5, frequency is 2, decay 0.368 and drift -10, so
// the offset goes from -10 to -7.36: the result is 2.64 and the velocity 7.36.
template <class T>
T StepSpring(T current, T target, T& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return current;
    const float frequency = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-frequency * deltaTime);
    const T offset = current - target;
    const T drift = (velocity + frequency * offset) * deltaTime;
    const T nextOffset = (offset + drift) * decay;

    // A negative product means that the offset now points the other way, past the target, so the
    // spring stops dead on it.
    const bool overshot = glm::dot(offset, nextOffset) < 0;
    velocity = overshot ? T(0) : (velocity - frequency * drift) * decay;
    return overshot ? target : target + nextOffset;
}

/// A unit axis at right angles to two directions. When they are in line it is the most upright one, so that turning
/// about on the ground stays on the ground.
Vector3 TurningAxis(Vector3 fromDirection, Vector3 toDirection) {
    // Both directions must be of unit length, as the cross product's length is then the sine of
    // their angle. For opposite directions on the ground the second candidate is Up itself; for
    // vertical ones it vanishes too, which leaves Right.
    for (const Vector3& candidate : {glm::cross(fromDirection, toDirection), ProjectOnPlane(Axis::Up, fromDirection)})
        if (Length(candidate) > kShortestDirection) return glm::normalize(candidate);
    return Axis::Right;
}

float DegreesWithinTurn(float radians) {
    // Rounding noise just below zero must not come out as 360.
    const float degrees = radians * RadToDeg;
    return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.0f);
}

/// A rotation's axes, from which its Euler angles are read.
struct Axes {
    explicit Axes(const Quaternion& rotation)
        : matrix(glm::mat3_cast(glm::normalize(rotation))), level(std::hypot(Forward().x, Forward().z)) {}

    const Vector3& Right() const { return matrix[0]; }
    const Vector3& Forward() const { return matrix[2]; }
    /// Looking straight up or down, yaw and roll are the same turn: it all counts as yaw.
    bool IsVertical() const { return level < 1e-4f; }
    /// In radians.
    float Yaw() const {
        // When vertical, the forward axis has next to nothing on the ground to measure, but the
        // right axis lies flat and still shows the heading.
        return IsVertical() ? std::atan2(-Right().z, Right().x) : std::atan2(Forward().x, Forward().z);
    }

    // Has to stay declared before level, whose initialiser reads it through Forward.
    glm::mat3 matrix;
    float level;  ///< The length of the forward axis on the ground.
};

}  // namespace

// The far edges are left out, so a point on the border of two adjoining rectangles falls in just
// one; Bounds::Contains includes its faces.
bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

Bounds Bounds::FromCorners(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

bool Bounds::Contains(Vector3 point) const {
    return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
}

void Bounds::Encapsulate(Vector3 point) { *this = FromCorners(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

int ToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // Casting NaN or a number beyond int is undefined behaviour, so such input becomes 0 or the
    // nearest limit: 1e10 gives 2147483647.
    return std::isnan(value) ? 0 : static_cast<int>(Clamp(value, Limits::min(), Limits::max()));
}

int RoundToInt(double value) { return ToInt(std::nearbyint(value)); }
int FloorToInt(double value) { return ToInt(std::floor(value)); }
int CeilToInt(double value) { return ToInt(std::ceil(value)); }

Vector2 Lerp(Vector2 from, Vector2 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
Vector3 Lerp(Vector3 from, Vector3 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
Color Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }

Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {LerpUnclamped(from.r, to.r, t), LerpUnclamped(from.g, to.g, t), LerpUnclamped(from.b, to.b, t),
            LerpUnclamped(from.a, to.a, t)};
}

float InverseLerp(float from, float to, float value) { return from == to ? 0 : Clamp01((value - from) / (to - from)); }

float SmoothStep(float from, float to, float t) { return LerpUnclamped(from, to, glm::smoothstep(0.0f, 1.0f, t)); }

float Repeat(float value, float length) {
    // Flooring wraps negative values upwards: -1 with length 3 gives -1 + 3 = 2. The clamp catches
    // rounding noise, so the result can equal length itself.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

// For value 5 and length 3, Repeat gives 5 within 6, which is 2 from the peak at 3, so the result
// is 1.
float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return StepSpring(current, target, velocity, smoothTime, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return StepSpring(current, target, velocity, smoothTime, deltaTime);
}

float PerlinNoise(float x, float y) { return Clamp01(0.5f + 0.5f * glm::perlin(Vector2(x, y))); }

// The shorter way round, above -180 and up to 180: from 10 to 350 the turn is 340, which becomes
// -20.
float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

Vector2 Normalized(Vector2 vector) { return UnitOrZero(vector); }
Vector3 Normalized(Vector3 vector) { return UnitOrZero(vector); }
Vector2 ClampLength(Vector2 vector, float maxLength) { return Shortened(vector, maxLength); }
Vector3 ClampLength(Vector3 vector, float maxLength) { return Shortened(vector, maxLength); }
float Angle(Vector2 from, Vector2 to) { return UnsignedAngle(from, to); }
float Angle(Vector3 from, Vector3 to) { return UnsignedAngle(from, to); }

float SignedAngle(Vector2 from, Vector2 to) { return Angle(from, to) * Sign(from.x * to.y - from.y * to.x); }

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 Project(Vector3 vector, Vector3 onto) {
    const Vector3 direction = Normalized(onto);
    return direction * glm::dot(vector, direction);
}

Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) { return vector - Project(vector, normal); }

// Turns the direction and blends the length separately: halfway from length 2 to length 4 at right
// angles is 45 degrees round with length 3.
Vector3 Slerp(Vector3 from, Vector3 to, float t) {
    const Vector3 fromDirection = Normalized(from);
    const Vector3 toDirection = Normalized(to);
    if (fromDirection == Vector3(0) || toDirection == Vector3(0) || Angle(from, to) == 0) return Lerp(from, to, t);
    const Quaternion turn = AngleAxis(Angle(from, to) * Clamp01(t), TurningAxis(fromDirection, toDirection));
    return turn * fromDirection * Lerp(Length(from), Length(to), t);
}

// The rightmost factor acts first: roll, then pitch, then yaw. EulerAngles reads the angles back
// on the strength of this order, so the two must change together.
Quaternion Euler(Vector3 angles) {
    return AngleAxis(angles.y, Axis::Up) * AngleAxis(angles.x, Axis::Right) * AngleAxis(angles.z, Axis::Forward);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    const Axes axes(rotation);
    const Vector3& up = axes.matrix[1];
    const float pitch = std::atan2(-axes.Forward().y, axes.level);
    // Both arguments carry the cosine of the pitch as a factor, which cancels out but vanishes
    // when vertical, so roll is then fixed at 0 and Yaw takes the whole turn.
    const float roll = axes.IsVertical() ? 0 : std::atan2(axes.Right().y, up.y);
    return {DegreesWithinTurn(pitch), DegreesWithinTurn(axes.Yaw()), DegreesWithinTurn(roll)};
}

float YawAngle(const Quaternion& rotation) {
    // Only the parts on the ground of the axes that Axes::Yaw reads, each worked out as the rotation's matrix has it.
    const Quaternion unit = glm::normalize(rotation);
    const float forwardX = 2 * (unit.x * unit.z + unit.w * unit.y);
    const float forwardZ = 1 - 2 * (unit.x * unit.x + unit.y * unit.y);
    // Its length on the ground is no less than either part, so it is worked out only when both are short.
    const bool hasHeading =
        std::abs(forwardX) >= 1e-4f || std::abs(forwardZ) >= 1e-4f || !(std::hypot(forwardX, forwardZ) < 1e-4f);
    // Has to agree with the yaw from EulerAngles, so it uses the same 1e-4 limit as
    // Axes::IsVertical.
    if (hasHeading) return DegreesWithinTurn(std::atan2(forwardX, forwardZ));
    const float rightX = 1 - 2 * (unit.y * unit.y + unit.z * unit.z);
    const float rightZ = 2 * (unit.x * unit.z - unit.w * unit.y);
    return DegreesWithinTurn(std::atan2(-rightZ, rightX));
}

Quaternion AngleAxis(float angle, Vector3 axis) {
    const Vector3 direction = Normalized(axis);
    return direction == Vector3(0) ? NoRotation : glm::angleAxis(angle * DegToRad, direction);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    const Vector3 x = Normalized(glm::cross(Normalized(up), z));
    // Reached when forward is zero or in line with up; FromToRotation then gives no rotation or
    // the direct turn.
    if (x == Vector3(0)) return FromToRotation(Axis::Forward, z);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return NoRotation;
    // Taking the angle by atan2 keeps it accurate near 0 and 180 degrees, where acos of the dot
    // product loses precision.
    return glm::angleAxis(std::atan2(Length(glm::cross(a, b)), glm::dot(a, b)), TurningAxis(a, b));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }

Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float t) {
    return glm::normalize(glm::slerp(from, to, t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle) {
    const float dot = glm::dot(from, to);
    const float closeness = std::abs(dot);
    // Below about 0.16 degrees apart it simply arrives, which also keeps the sine used as a
    // divisor away from zero.
    if (closeness > 0.999999f) return to;
    // Slerp's turn by the same arithmetic, from the half angle between the two that is known already; they are too far
    // apart here for Slerp's straight mix, so it goes by the sines.
    const float halfAngle = std::acos(closeness);
    // For rotations 90 degrees apart and a maxAngle of 30, halfAngle is 45 degrees and t is 1/3. A
    // negative maxAngle clamps to 0 and stays at `from`.
    const float t = Clamp01(maxAngle / (2 * halfAngle * RadToDeg));
    const Quaternion toward = dot < 0 ? -to : to;
    // A turn that arrives weighs `from` by the sine of zero, which is zero, and `toward` by the divisor's sine.
    const float sine = std::sin(halfAngle);
    const float fromWeight = t == 1 ? 0 : std::sin((1 - t) * halfAngle);
    const float towardWeight = t == 1 ? sine : std::sin(t * halfAngle);
    return glm::normalize((fromWeight * from + towardWeight * toward) / sine);
}

// The dot product of unit quaternions is the cosine of half the angle, hence the doubling; its
// sign is dropped because a quaternion and its negative are the same rotation.
float Angle(const Quaternion& from, const Quaternion& to) {
    const float closeness = std::abs(glm::dot(from, to));
    return closeness > 0.999999f ? 0 : 2 * std::acos(closeness) * RadToDeg;
}

Matrix4 Compose(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Matrix4 matrix = glm::mat4_cast(rotation);
    // Scaling the columns makes the scale act before the rotation, along the object's own axes.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = Vector4(position, 1);
    return matrix;
}

}  // namespace Engine
