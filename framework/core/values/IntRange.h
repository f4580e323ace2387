#pragma once

namespace KW {

class DictSerialiser;

struct IntRange {
    void Serialise(DictSerialiser& serialiser);

    /// The value `delta` of the way up, rounded down: the maximum is reached only at 1.
    int GetValue(float delta) const;
    /// The same at `val` out of `maxVal`; the minimum when `maxVal` is 0.
    int GetValue(float val, float maxVal) const;

    int m_min = 0;
    int m_max = 0;
};

}  // namespace KW
