#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  ///< Slope. An infinite one makes a step.
    float outTangent = 0;
    float inWeight = 0;  ///< The weights travel with stored curves, but do not shape them.
    float outWeight = 0;

    bool operator==(const Keyframe&) const = default;
};

ENGINE_ENUM(eWrapMode, Clamp, Loop, PingPong);

/// A cubic curve through keys sorted by time. With no keys it is 0 everywhere.
struct Curve {
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// Straight lines through the points, as (time, value).
    static Curve Through(const std::vector<Vector2>& points);

    float Evaluate(float time) const;
    /// Returns the key's index, or -1 when there is already a key at that time.
    int AddKey(const Keyframe& key);
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    bool operator==(const Curve&) const = default;

    std::vector<Keyframe> keys;
    eWrapMode wrap = eWrapMode::Clamp;
};

/// Colours blended between stops sorted by time. With no stops it is white.
struct Gradient {
    struct Stop {
        float time = 0;
        Color color;
    };

    Color Evaluate(float time) const;

    std::vector<Stop> stops;
};

}  // namespace Engine
