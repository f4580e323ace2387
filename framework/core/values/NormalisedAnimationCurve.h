#pragma once

#include "engine/core/Curve.h"

namespace Engine {
template <class T>
class Type;
}

namespace KW {

/// A curve drawn in the unit square, stretched over an input and an output range.
struct NormalisedAnimationCurve {
    static void Describe(Engine::Type<NormalisedAnimationCurve>& type);

    NormalisedAnimationCurve() = default;
    /// The curve is a straight line between the last two points.
    NormalisedAnimationCurve(float minX, float minY, float maxX, float maxY, float curveMinX = 0, float curveMinY = 0,
                             float curveMaxX = 0, float curveMaxY = 0);

    int Length() const { return static_cast<int>(m_curve.keys.size()); }
    const std::vector<Engine::Keyframe>& Keys() const { return m_curve.keys; }

    float Evaluate(float x) const;
    float EvaluateWithNormalisedX(float x) const;
    /// With another output range.
    float EvaluateWithYValues(float x, float minY, float maxY) const;

    Engine::Curve m_curve = Engine::Curve::Linear(0, 0, 1, 1);
    float m_minX = 0;
    float m_maxX = 1;
    float m_minY = 0;
    float m_maxY = 1;
};

}  // namespace KW
