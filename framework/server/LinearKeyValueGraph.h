#pragma once

#include <string_view>
#include <vector>

namespace KW {

class DictSerialiser;

/// A curve of straight segments, for game data. It goes on along its first segment before the first frame, and stays
/// level after the last. It needs two frames at least.
class LinearKeyValueGraph {
public:
    struct LinearGraphKeyFrame {
        void Serialise(DictSerialiser& serialiser);

        float m_key = 0;
        float m_value = 0;
    };

    float Evaluate(float key) const;
    /// The key at which a rising curve has this value, cut to a whole number.
    float CalculateKey(float value) const;
    float GetMaxKey() const { return m_keyFrames.empty() ? 0 : m_keyFrames.back().m_key; }

    void Serialise(std::string_view key, DictSerialiser& serialiser);

private:
    using Axis = float LinearGraphKeyFrame::*;

    float Map(float position, Axis from, Axis to) const;

    std::vector<LinearGraphKeyFrame> m_keyFrames;  ///< By ascending key.
};

}  // namespace KW
