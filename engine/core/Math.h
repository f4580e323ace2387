#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// Space is left-handed: x right, y up, z forward. Angles are degrees. The glm types start as zero or identity.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;

namespace Axis {
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
}  // namespace Axis

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

/// A rectangle by its lowest corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 point) const;
    bool operator==(const Rect&) const = default;
};

/// A box along the axes.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  ///< Half the size.

    static Bounds FromCorners(Vector3 min, Vector3 max);

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 point) const;
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction = Axis::Forward;

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

// Conversions to int give 0 for NaN and the nearest limit when out of range.
int ToInt(double value);       ///< Towards zero.
int RoundToInt(double value);  ///< Halves go to the even neighbour.
int FloorToInt(double value);
int CeilToInt(double value);

/// Unlike std::clamp, defined when the limits are crossed: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

// Lerp, InverseLerp and Slerp clamp to their ends.
constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
Vector2 Lerp(Vector2 from, Vector2 to, float t);
Vector3 Lerp(Vector3 from, Vector3 to, float t);
Color Lerp(const Color& from, const Color& to, float t);
Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t);
Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t);
Color LerpUnclamped(const Color& from, const Color& to, float t);
float InverseLerp(float from, float to, float value);
float SmoothStep(float from, float to, float t);
float Repeat(float value, float length);
float PingPong(float value, float length);
float MoveTowards(float current, float target, float maxDelta);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
/// A critically damped spring; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
/// Smooth noise from 0 to 1.
float PerlinNoise(float x, float y);

/// The shortest turn from one angle to another, in -180 to 180.
float DeltaAngle(float from, float to);

/// Zero for a vector shorter than 1e-5.
Vector2 Normalized(Vector2 vector);
Vector3 Normalized(Vector3 vector);
inline float Length(Vector2 vector) { return glm::length(vector); }
inline float Length(Vector3 vector) { return glm::length(vector); }
inline float SqrLength(Vector2 vector) { return glm::dot(vector, vector); }
inline float SqrLength(Vector3 vector) { return glm::dot(vector, vector); }
inline float Distance(Vector2 a, Vector2 b) { return Length(a - b); }
inline float Distance(Vector3 a, Vector3 b) { return Length(a - b); }
Vector2 ClampLength(Vector2 vector, float maxLength);
Vector3 ClampLength(Vector3 vector, float maxLength);
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
/// Anticlockwise is positive.
float SignedAngle(Vector2 from, Vector2 to);
Vector3 Project(Vector3 vector, Vector3 onto);
Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
/// Turns the direction and blends the length.
Vector3 Slerp(Vector3 from, Vector3 to, float t);

inline constexpr Quaternion NoRotation{1, 0, 0, 0};
/// Turns about z, then x, then y.
Quaternion Euler(Vector3 angles);
/// The inverse of Euler, each angle in 0 to 360.
Vector3 EulerAngles(const Quaternion& rotation);
/// The y of EulerAngles alone, for the many that need only the heading.
float YawAngle(const Quaternion& rotation);
Quaternion AngleAxis(float angle, Vector3 axis);
/// Turns z onto `forward`; no rotation for a zero vector.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle);
float Angle(const Quaternion& from, const Quaternion& to);

Matrix4 Compose(Vector3 position, const Quaternion& rotation, Vector3 scale);

}  // namespace Engine
