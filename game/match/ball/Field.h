#pragma once

#include "engine/core/Math.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// The measurements of the pitch, in metres from its centre: x runs across it and z along it.
class Field : public KW::SingletonComponent<Field> {
public:
    static void Describe(Engine::Type<Field>& type);

    float YardsToMetres() const { return m_distanceToEndZone / 50; }
    /// The lines themselves are in bounds.
    bool IsOutsideBounds(Engine::Vector3 pos) const;
    /// The nearest point on the ground that is at least `margin` metres inside the lines.
    Engine::Vector3 CapToBounds(Engine::Vector3 pos, float margin) const;

    float m_halfWidth = 24.43f;
    float m_halfLength = 54.9f;
    float m_distanceToEndZone = 45.75f;
    float m_distanceToGoal = 53.8f;
    float m_goalHalfWidth = 2.82f;  ///< To the inner face of an upright.
    float m_goalHeight = 3.05f;     ///< Of the crossbar.
    float m_goalBarDiameter = 0.15f;
};

}  // namespace Brim
