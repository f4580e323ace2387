/*
 * Stores a whole-number range as "min" and "max" and picks values along it: from 2 to 5, a delta
 * of 0.5 gives 3.5, floored to 3.
 */
#include "framework/core/values/IntRange.h"

#include "framework/core/DictSerialiser.h"

namespace KW {

void IntRange::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("min", m_min);
    serialiser.Serialise("max", m_max);
}

int IntRange::GetValue(float delta) const {
    return Engine::FloorToInt(Engine::Lerp(static_cast<float>(m_min), static_cast<float>(m_max), delta));
}

int IntRange::GetValue(float val, float maxVal) const { return GetValue(maxVal == 0 ? 0 : val / maxVal); }

}  // namespace KW
