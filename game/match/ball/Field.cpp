/*
 * Registers the pitch's measurements as fields and tests or clamps points against them. Both point
 * functions ignore height and treat the pitch as symmetrical about its centre.
 */
#include "game/match/ball/Field.h"

#include "engine/core/Type.h"

namespace Brim {

using namespace Engine;

void Field::Describe(Type<Field>& type) {
    type.Field("m_halfWidth", &Field::m_halfWidth)
        .Field("m_halfLength", &Field::m_halfLength)
        .Field("m_distanceToEndZone", &Field::m_distanceToEndZone)
        .Field("m_distanceToGoal", &Field::m_distanceToGoal)
        .Field("m_goalHalfWidth", &Field::m_goalHalfWidth)
        .Field("m_goalHeight", &Field::m_goalHeight)
        .Field("m_goalBarDiameter", &Field::m_goalBarDiameter);
}

ENGINE_REGISTER(Field);

bool Field::IsOutsideBounds(Vector3 pos) const {
    return std::abs(pos.x) > m_halfWidth || std::abs(pos.z) > m_halfLength;
}

// With the default sizes and a margin of 1, x = 30 becomes 23.43. The margin must stay below the
// half width, or the limits of Clamp cross.
Vector3 Field::CapToBounds(Vector3 pos, float margin) const {
    const float width = m_halfWidth - margin;
    const float length = m_halfLength - margin;
    return {Clamp(pos.x, -width, width), 0, Clamp(pos.z, -length, length)};
}

}  // namespace Brim
