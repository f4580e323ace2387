/*
 * Declares the easing curves, the enum that selects one at run time, and thin wrappers over the
 * standard hyperbolic functions. The wrappers are not easings: Cosh(0) is 1, for one.
 */
#pragma once

#include <cmath>

#include "engine/core/Enum.h"

/// Easing functions, which take 0 to 0 and 1 to 1.
namespace KW::CurveUtils {

// A new name needs a case in ApplyCurve, which otherwise returns t unchanged.
ENGINE_ENUM(CurveType, kNone, kCubicIn, kCubicOut, kCubicInOut, kSineIn, kSineOut, kSineInOut, kExpoIn, kExpoOut,
            kExpoInOut, kBounceIn, kBounceOut, kBounceInOut, kSmoothstep);

float ApplyCurve(CurveType curveType, float t);

float CubicIn(float t);
float CubicOut(float t);
float CubicInOut(float t);
float SineIn(float t);
float SineOut(float t);
float SineInOut(float t);
float ExpoIn(float t);
float ExpoOut(float t);
float ExpoInOut(float t);
float BounceIn(float t);
float BounceOut(float t);
float BounceInOut(float t);
float Smoothstep(float t);

inline float Sinh(float t) { return std::sinh(t); }
inline float Asinh(float t) { return std::asinh(t); }
inline float Cosh(float t) { return std::cosh(t); }
// NaN below 1.
inline float Acosh(float t) { return std::acosh(t); }
inline float Tanh(float t) { return std::tanh(t); }
inline float Atanh(float t) { return std::atanh(t); }
// With both overloads present, an integer argument is ambiguous and must be cast.
inline double Tanh(double t) { return std::tanh(t); }
inline double Atanh(double t) { return std::atanh(t); }

}  // namespace KW::CurveUtils
