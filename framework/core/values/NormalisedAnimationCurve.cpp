/*
 * Maps x from the input range to 0 to 1, looks that up in the curve, and stretches the result over
 * the output range. With inputs 10 to 20, outputs 0 to 100 and a straight curve from (0, 0) to (1,
 * 1), x = 15 becomes 0.5 and then 50.
 */
#include "framework/core/values/NormalisedAnimationCurve.h"

#include "engine/core/Type.h"

namespace KW {

void NormalisedAnimationCurve::Describe(Engine::Type<NormalisedAnimationCurve>& type) {
    type.Field("m_curve", &NormalisedAnimationCurve::m_curve)
        .Field("m_minX", &NormalisedAnimationCurve::m_minX)
        .Field("m_maxX", &NormalisedAnimationCurve::m_maxX)
        .Field("m_minY", &NormalisedAnimationCurve::m_minY)
        .Field("m_maxY", &NormalisedAnimationCurve::m_maxY);
}

// The parameters come as two corner points, x before y, while the fields are grouped by axis.
NormalisedAnimationCurve::NormalisedAnimationCurve(float minX, float minY, float maxX, float maxY, float curveMinX,
                                                   float curveMinY, float curveMaxX, float curveMaxY)
    : m_curve(Engine::Curve::Linear(curveMinX, curveMinY, curveMaxX, curveMaxY)),
      m_minX(minX),
      m_maxX(maxX),
      m_minY(minY),
      m_maxY(maxY) {}

float NormalisedAnimationCurve::Evaluate(float x) const { return EvaluateWithYValues(x, m_minY, m_maxY); }

// Skips the input range: x is already a position on the curve.
float NormalisedAnimationCurve::EvaluateWithNormalisedX(float x) const {
    return Engine::Lerp(m_minY, m_maxY, m_curve.Evaluate(x));
}

float NormalisedAnimationCurve::EvaluateWithYValues(float x, float minY, float maxY) const {
    return Engine::Lerp(minY, maxY, m_curve.Evaluate(Engine::InverseLerp(m_minX, m_maxX, x)));
}

}  // namespace KW
