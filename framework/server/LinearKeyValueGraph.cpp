/*
 * Maps keys to values and back over a list of key frames, by linear interpolation. Evaluate and
 * CalculateKey share Map, which takes the axis to search and the axis to read as member pointers,
 * so one search serves both directions. An empty list gives 0 either way.
 */
#include "framework/server/LinearKeyValueGraph.h"

#include <cmath>

#include "framework/core/Assert.h"
#include "framework/core/DictSerialiser.h"

namespace KW {

void LinearKeyValueGraph::LinearGraphKeyFrame::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("key", m_key);
    serialiser.Serialise("val", m_value);
}

float LinearKeyValueGraph::Evaluate(float key) const {
    return Map(key, &LinearGraphKeyFrame::m_key, &LinearGraphKeyFrame::m_value);
}

// With frames (0, 0) and (10, 100), a value of 25 gives 2.5, cut to 2. From 100 up the last key is
// returned as it stands, uncut.
float LinearKeyValueGraph::CalculateKey(float value) const {
    if (m_keyFrames.empty() || value >= m_keyFrames.back().m_value) return GetMaxKey();
    return std::trunc(Map(value, &LinearGraphKeyFrame::m_value, &LinearGraphKeyFrame::m_key));
}

void LinearKeyValueGraph::Serialise(std::string_view key, DictSerialiser& serialiser) {
    serialiser.Serialise(key, m_keyFrames);
    Assert::TestFormat(m_keyFrames.size() > 1, "Not enough key frames {0} = {1}", key, m_keyFrames.size());
}

float LinearKeyValueGraph::Map(float position, Axis from, Axis to) const {
    if (m_keyFrames.empty()) return 0;
    const LinearGraphKeyFrame& last = m_keyFrames.back();
    if (position >= last.*from) return last.*to;

    for (size_t i = 1; i < m_keyFrames.size(); ++i) {
        const LinearGraphKeyFrame& prev = m_keyFrames[i - 1];
        const LinearGraphKeyFrame& next = m_keyFrames[i];
        if (next.*from < position) continue;
        // Two frames that share a position would divide by zero, so the later one is taken.
        const float t = next.*from == prev.*from ? 1 : (position - prev.*from) / (next.*from - prev.*from);
        return prev.*to + t * (next.*to - prev.*to);
    }
    return last.*to;
}

}  // namespace KW
