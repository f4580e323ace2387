#include "framework/core/utils/MathUtils.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Regex.h"

namespace KW::MathUtils {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

template <class Vector>
float FractionAlong(Vector a, Vector b, Vector p) {
    const Vector span = b - a;
    const float lengthSquared = glm::dot(span, span);
    return lengthSquared > 0.0f ? glm::dot(p - a, span) / lengthSquared : 0.0f;
}

template <class Vector>
Vector ClosestOnSegment(Vector a, Vector b, Vector p) {
    const float t = FractionAlong(a, b, p);
    if (t < 0.0f) return a;
    if (t > 1.0f) return b;
    return a + (b - a) * t;
}

}  // namespace

Vector3 Clamp(Vector3 vec, Vector3 min, Vector3 max) { return glm::max(glm::min(vec, max), min); }

int Wrap(int value, int lower, int upper) {
    const std::int64_t period = std::int64_t{upper} - lower + 1;
    if (period < 2) return lower;
    const std::int64_t offset = (std::int64_t{value} - lower) % period;
    return static_cast<int>(lower + (offset < 0 ? offset + period : offset));
}

float Wrap(float value, float lower, float upper) {
    const float period = upper - lower + 1.0f;
    if (period < 2.0f) return lower;
    if (value < lower) return value + period * std::ceil((lower - value) / period);
    if (value > upper) return value - period * std::ceil((value - upper) / period);
    return value;
}

float Percent(float num, float totalNum) {
    return totalNum == 0.0f ? 0.0f : std::clamp(num / totalNum, 0.0f, 1.0f) * 100.0f;
}

float GetStandardDeviation(std::span<const int> values, bool isSample) {
    const std::int64_t count = std::ssize(values);
    if (count < 2) return 0.0f;

    const std::int64_t mean = std::accumulate(values.begin(), values.end(), std::int64_t{0}) / count;
    float squares = 0.0f;
    for (const int value : values) {
        const auto difference = static_cast<float>(value - mean);
        squares += difference * difference;
    }
    return std::sqrt(squares / static_cast<float>(isSample ? count - 1 : count));
}

int SolveQuadratic(float a, float b, float c, float& solutionA, float& solutionB) {
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        solutionA = solutionB = 0.0f;
        return 0;
    }
    const float root = std::sqrt(discriminant);
    solutionA = (-b + root) / (2.0f * a);
    solutionB = (-b - root) / (2.0f * a);
    return discriminant > 0.0f ? 2 : 1;
}

bool Intersects(Vector2 start1, Vector2 end1, Vector2 start2, Vector2 end2, bool infinite, Vector2& intersectPoint) {
    intersectPoint = start1;
    const Vector2 first = end1 - start1;
    const Vector2 second = end2 - start2;
    const float denominator = Cross(first, second);
    if (denominator == 0.0f) return false;

    const float t = Cross(second, start1 - start2) / denominator;
    const float u = Cross(first, start1 - start2) / denominator;
    if (!infinite && (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)) return false;
    intersectPoint = start1 + first * t;
    return true;
}

Vector2 GetClosestPointOnLineSegment(Vector2 a, Vector2 b, Vector2 p) { return ClosestOnSegment(a, b, p); }

Vector3 GetClosestPointOnLineSegment(Vector3 a, Vector3 b, Vector3 p) { return ClosestOnSegment(a, b, p); }

float GetNormalisedDistanceAlong(Vector3 a, Vector3 b, Vector3 p) { return FractionAlong(a, b, p); }

Vector3 GetClosestPositionOnLine(Vector3 a, Vector3 direction, Vector3 p) {
    return a + direction * FractionAlong(a, a + direction, p);
}

Vector3 GetClosestPointOnLineToOtherLine(Vector3 aPos, Vector3 aDir, Vector3 bPos, Vector3 bDir) {
    const Vector3 offset = bPos - aPos;
    const float aa = glm::dot(aDir, aDir);
    const float ab = glm::dot(aDir, bDir);
    const float bb = glm::dot(bDir, bDir);
    return aPos + aDir * ((glm::dot(aDir, offset) * bb - ab * glm::dot(bDir, offset)) / (aa * bb - ab * ab));
}

float AngleBetween(Vector2 from, Vector2 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0.0f;
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)));
    return Cross(from, to) > 0.0f ? std::fmod(360.0f - angle, 360.0f) : angle;
}

bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    return Cross(c - b, p - b) >= 0.0f && Cross(b - a, p - a) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

int GetLineSegmentSphereIntersections(Vector3 a, Vector3 b, Vector3 centre, float radius, Vector3& intersectA,
                                      Vector3& intersectB) {
    intersectA = intersectB = Vector3(0.0f);
    const float length = glm::distance(a, b);
    const Vector3 direction = Engine::Normalized(b - a);
    const float foot = glm::dot(centre - a, direction);
    const Vector3 footToCentre = centre - (a + direction * foot);
    const float halfChordSquared = radius * radius - glm::dot(footToCentre, footToCentre);
    if (halfChordSquared < 0.0f) return 0;

    const float halfChord = std::sqrt(halfChordSquared);
    int count = 0;
    for (const float distance : {foot - halfChord, foot + halfChord}) {
        if (distance >= 0.0f && distance <= length) (count++ == 0 ? intersectA : intersectB) = a + direction * distance;
    }
    return count;
}

bool GetLineIntersectingTwoPlanes(Vector3 planePosA, Vector3 planeDirA, Vector3 planePosB, Vector3 planeDirB,
                                  Vector3& linePos, Vector3& lineDir) {
    lineDir = glm::cross(planeDirA, planeDirB);
    const Vector3 towardsLine = glm::cross(planeDirB, lineDir);
    const float denominator = glm::dot(planeDirA, towardsLine);
    if (denominator < std::numeric_limits<float>::denorm_min()) {
        linePos = Vector3(0.0f);
        return false;
    }
    linePos = planePosB + towardsLine * (glm::dot(planeDirA, planePosA - planePosB) / denominator);
    return true;
}

int GetCircleCollisionTime(Vector2 aPos, Vector2 aDir, Vector2 bPos, Vector2 bDir, float aRadius, float bRadius,
                           float& solutionA, float& solutionB) {
    const Vector2 position = aPos - bPos;
    const Vector2 velocity = aDir - bDir;
    const float reach = aRadius + bRadius;
    return SolveQuadratic(glm::dot(velocity, velocity), 2.0f * glm::dot(position, velocity),
                          glm::dot(position, position) - reach * reach, solutionA, solutionB);
}

float ExtractFloat(std::string_view s, float def) {
    static const Engine::Regex decimal(R"([0-9]+\.[0-9]+)");
    const auto match = decimal.Find(s);
    return match ? Engine::ParseFloat(*match).value_or(0.0f) : def;
}

std::uint32_t SwapEndianness(std::uint32_t x) { return __builtin_bswap32(x); }

std::string GetTimestamp(double unixSeconds) {
    const double whole = std::floor(unixSeconds);
    return fmt::format("{:%Y%m%d%H%M%S}{:04}", fmt::localtime(static_cast<std::time_t>(whole)),
                       static_cast<int>((unixSeconds - whole) * 10000.0));
}

std::string GetTimestamp() { return GetTimestamp(Engine::Time::UtcNow()); }

}  // namespace KW::MathUtils
