#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace KW::MathUtils {

using Engine::Vector2;
using Engine::Vector3;

inline constexpr float MINUTES_TO_SECONDS = 60.0f;
inline constexpr float HOURS_TO_SECONDS = 3600.0f;
inline constexpr float DAYS_TO_SECONDS = 86400.0f;
inline constexpr float SECONDS_TO_HOURS = 1.0f / 3600.0f;
inline constexpr float SECONDS_TO_MINUTES = 1.0f / 60.0f;
inline constexpr float MINUTES_TO_HOURS = 1.0f / 60.0f;
inline constexpr float SECONDS_TO_MILLISECONDS = 1000.0f;
inline constexpr float SECONDS_TO_DAYS = 1.0f / 86400.0f;
inline constexpr float METRES_TO_MILES = 0.000621371204f;
inline constexpr float MILES_TO_METRES = 1609.344f;
inline constexpr float MPH_TO_MPS = 0.44704f;
inline constexpr float MPS_TO_MPH = 2.2369363f;

constexpr float MinutesToSeconds(float minutes) { return minutes * MINUTES_TO_SECONDS; }
constexpr float HoursToSeconds(float hours) { return hours * HOURS_TO_SECONDS; }
constexpr float DaysToSeconds(float days) { return days * DAYS_TO_SECONDS; }
constexpr float SecondsToHours(float seconds) { return seconds * SECONDS_TO_HOURS; }
constexpr float SecondsToMinutes(float seconds) { return seconds * SECONDS_TO_MINUTES; }
constexpr double SecondsToMinutes(double seconds) { return seconds * double{SECONDS_TO_MINUTES}; }
constexpr float MinutesToHours(float minutes) { return minutes * MINUTES_TO_HOURS; }
constexpr float SecondsToMilliseconds(float seconds) { return seconds * SECONDS_TO_MILLISECONDS; }
constexpr float SecondsToDays(float seconds) { return seconds * SECONDS_TO_DAYS; }

/// Whether `a` lies within `d` of `b`.
constexpr bool SloppyCompare(float a, float b, float d) { return b - d <= a && a <= b + d; }
constexpr int Sign(float number) { return (number > 0.0f) - (number < 0.0f); }

/// Where `min` exceeds `max`, `min` wins.
Vector3 Clamp(Vector3 vec, Vector3 min, Vector3 max);
/// Both bounds are inside the range, so the period is `upper - lower + 1`, for floats too.
int Wrap(int value, int lower, int upper);
float Wrap(float value, float lower, float upper);
/// From 0 to 100.
float Percent(float num, float totalNum);
/// About the mean cut to a whole number.
float GetStandardDeviation(std::span<const int> values, bool isSample);

/// The number of real roots. `solutionA` is the one with the square root added; `a` must not be 0.
int SolveQuadratic(float a, float b, float c, float& solutionA, float& solutionB);

/// Whether two segments meet, or with `infinite` the lines through them. When they do not, the point is `start1`.
bool Intersects(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2, bool infinite, Vector2& intersectPoint);
Vector2 GetClosestPointOnLineSegment(Vector2 a, Vector2 b, Vector2 p);
Vector3 GetClosestPointOnLineSegment(Vector3 a, Vector3 b, Vector3 p);
/// 0 level with `a`, 1 level with `b`, and not clamped. 0 when the two coincide.
float GetNormalisedDistanceAlong(Vector3 a, Vector3 b, Vector3 p);
inline float InverseLerpSegment(Vector3 a, Vector3 b, Vector3 point) { return GetNormalisedDistanceAlong(a, b, point); }
Vector3 GetClosestPositionOnLine(Vector3 a, Vector3 direction, Vector3 p);
/// The point of line A that is nearest to line B. The lines must not be parallel.
Vector3 GetClosestPointOnLineToOtherLine(Vector3 aPos, Vector3 aDir, Vector3 bPos, Vector3 bDir);
/// Degrees clockwise, in [0, 360).
float AngleBetween(Vector2 from, Vector2 to);
/// The corners go counter-clockwise. The edges are inside.
bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p);
/// The number of crossings. They fill `intersectA` and then `intersectB`, the nearer to `a` first.
int GetLineSegmentSphereIntersections(Vector3 a, Vector3 b, Vector3 centre, float radius, Vector3& intersectA,
                                      Vector3& intersectB);
/// Each plane is a point and a normal. False when they are parallel.
bool GetLineIntersectingTwoPlanes(Vector3 planePosA, Vector3 planeDirA, Vector3 planePosB, Vector3 planeDirB,
                                  Vector3& linePos, Vector3& lineDir);
/// The number of times, past or future, at which two circles with steady velocities touch. `solutionA` is the later.
int GetCircleCollisionTime(Vector2 aPos, Vector2 aDir, Vector2 bPos, Vector2 bDir, float aRadius, float bRadius,
                           float& solutionA, float& solutionB);

/// The first number in the text that has digits on both sides of a full stop.
float ExtractFloat(std::string_view s, float def);
std::uint32_t SwapEndianness(std::uint32_t x);
/// Local time as "yyyyMMddHHmmss" and four digits of the second's fraction.
std::string GetTimestamp(double unixSeconds);
std::string GetTimestamp();

}  // namespace KW::MathUtils
