/*
 * Builds cubic value curves and samples both curves and colour gradients. AddKey keeps keys in
 * order of time with no two at the same one; Curve::Evaluate relies on this for its binary search,
 * then hands the two keys around the time to Hermite. Gradient has no such insertion, so its stops
 * must already be sorted.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Slope(const Keyframe& from, const Keyframe& to) {
    return from.time == to.time ? 0 : (to.value - from.value) / (to.time - from.time);
}

float Wrapped(float time, eWrapMode wrap, float start, float end) {
    // The end counts as inside, so a looping curve still gives its last key's value there. Under
    // Clamp a time outside passes through, and Evaluate settles on the first or last key.
    if (wrap == eWrapMode::Clamp || (time >= start && time <= end)) return time;
    return start + (wrap == eWrapMode::Loop ? Repeat(time - start, end - start) : PingPong(time - start, end - start));
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // An infinite slope cannot go through the arithmetic below, so the value holds until the time
    // reaches the next key.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float duration = to.time - from.time;
    const float t = (time - from.time) / duration;
    const float rise = to.value - from.value;
    // Between values 0 and 1 with flat tangents, t = 0.25 gives a bend of -0.5 and a result of
    // 0.15625.
    const float bend = (1 - t) * (from.outTangent * duration - rise) + t * (rise - to.inTangent * duration);
    return from.value + t * (rise + (1 - t) * bend);
}

}  // namespace

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    Curve curve = EaseInOut(startTime, startValue, endTime, endValue);
    // The keys are sorted by now, so a start later than the end still slopes correctly. Equal
    // times leave a single key, whose slope to itself is 0.
    curve.keys.front().outTangent = curve.keys.back().inTangent = Slope(curve.keys.front(), curve.keys.back());
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    Curve curve;
    curve.AddKey({startTime, startValue});
    curve.AddKey({endTime, endValue});
    return curve;
}

Curve Curve::Through(const std::vector<Vector2>& points) {
    Curve curve;
    for (const Vector2& point : points) curve.AddKey({point.x, point.y});

    std::vector<Keyframe>& keys = curve.keys;
    // Slopes wait until all keys are in, since the points may come in any order.
    for (size_t i = 1; i < keys.size(); ++i) keys[i - 1].outTangent = keys[i].inTangent = Slope(keys[i - 1], keys[i]);
    if (!keys.empty()) {
        keys.front().inTangent = keys.front().outTangent;
        keys.back().outTangent = keys.back().inTangent;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    time = Wrapped(time, wrap, keys.front().time, keys.back().time);
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    return Hermite(next[-1], *next, time);
}

int Curve::AddKey(const Keyframe& key) {
    const auto place = std::ranges::lower_bound(keys, key.time, {}, &Keyframe::time);
    if (place != keys.end() && place->time == key.time) return -1;
    const int index = static_cast<int>(place - keys.begin());
    keys.insert(place, key);
    return index;
}

Color Gradient::Evaluate(float time) const {
    if (stops.empty()) return Color::White();
    // Two stops at one time make a hard edge: the search passes both, so the later one rules from
    // there.
    const auto next = std::ranges::upper_bound(stops, time, {}, &Stop::time);
    if (next == stops.begin()) return stops.front().color;
    if (next == stops.end()) return stops.back().color;
    return Lerp(next[-1].color, next->color, InverseLerp(next[-1].time, next->time, time));
}

}  // namespace Engine
