/*
 * Computes the easing curves, with ApplyCurve choosing one by its enum value. Several are built
 * from others: CubicOut shifts CubicIn, BounceIn mirrors BounceOut, and the bounce that eases both
 * ways joins the two at half scale. A change to CubicIn or BounceOut therefore changes its
 * relatives too. Nothing here clamps t, so callers keep it between 0 and 1.
 */
#include "framework/core/values/CurveUtils.h"

#include "engine/core/Math.h"

namespace KW::CurveUtils {
namespace {

constexpr float kHalfPi = Engine::Pi / 2;

}  // namespace

float ApplyCurve(CurveType curveType, float t) {
    switch (curveType) {
        // kNone, like a value without a case, falls through to the linear result below.
        case CurveType::kNone: break;
        case CurveType::kCubicIn: return CubicIn(t);
        case CurveType::kCubicOut: return CubicOut(t);
        case CurveType::kCubicInOut: return CubicInOut(t);
        case CurveType::kSineIn: return SineIn(t);
        case CurveType::kSineOut: return SineOut(t);
        case CurveType::kSineInOut: return SineInOut(t);
        case CurveType::kExpoIn: return ExpoIn(t);
        case CurveType::kExpoOut: return ExpoOut(t);
        case CurveType::kExpoInOut: return ExpoInOut(t);
        case CurveType::kBounceIn: return BounceIn(t);
        case CurveType::kBounceOut: return BounceOut(t);
        case CurveType::kBounceInOut: return BounceInOut(t);
        case CurveType::kSmoothstep: return Smoothstep(t);
    }
    return t;
}

float CubicIn(float t) { return t * t * t; }

float CubicOut(float t) { return CubicIn(t - 1) + 1; }

// The halves meet at 0.5: 4 * 0.125 is 0.5, and so is 0.5 * -1 + 1.
float CubicInOut(float t) { return t < 0.5f ? 4 * CubicIn(t) : 0.5f * CubicIn(2 * t - 2) + 1; }

float SineIn(float t) { return std::sin((t - 1) * kHalfPi) + 1; }

float SineOut(float t) { return std::sin(t * kHalfPi); }

float SineInOut(float t) { return (1 - std::cos(Engine::Pi * t)) / 2; }

// The power is still 2^-10, about 0.001, at 0, so the start is returned exactly. ExpoOut does the
// same for its end.
float ExpoIn(float t) { return t == 0 ? t : std::exp2(10 * (t - 1)); }

float ExpoOut(float t) { return t == 1 ? t : 1 - std::exp2(-10 * t); }

float ExpoInOut(float t) {
    if (t == 0 || t == 1) return t;
    return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(10 - 20 * t);
}

float BounceIn(float t) { return 1 - BounceOut(1 - t); }

// Four parabolas whose ends must meet: the value is 1 at 4/11, 8/11, 0.9 and 1. Changing one
// coefficient alone makes the curve jump.
float BounceOut(float t) {
    if (t < 4.0f / 11) return 7.5625f * t * t;
    if (t < 8.0f / 11) return 9.075f * t * t - 9.9f * t + 3.4f;
    if (t < 0.9f) return 12.066482f * t * t - 19.635458f * t + 8.898061f;
    return 10.8f * t * t - 20.52f * t + 10.72f;
}

float BounceInOut(float t) { return t < 0.5f ? 0.5f * BounceIn(2 * t) : 0.5f * BounceOut(2 * t - 1) + 0.5f; }

float Smoothstep(float t) { return t * t * (3 - 2 * t); }

}  // namespace KW::CurveUtils
