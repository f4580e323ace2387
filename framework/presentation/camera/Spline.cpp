/*
 * Samples a Catmull-Rom curve once, in Awake, and answers later queries from that table. Each
 * sample holds a local point and its share of the length, so a lookup by t is a search and a blend
 * between neighbours. AdjustStartEnd stores an offset and a turn for each end, which position and
 * rotation queries mix in by t. The samples themselves stay as they were.
 */
#include "framework/presentation/camera/Spline.h"

#include <algorithm>
#include <glm/gtx/spline.hpp>
#include <limits>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace KW::Shared {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr int kSamplesPerSpan = 16;
constexpr float kTangentReach = 0.01f;

}  // namespace

ENGINE_REGISTER(CatmullRomSpline);

void CatmullRomSpline::Describe(Engine::Type<CatmullRomSpline>& type) {
    type.Field("m_points", &CatmullRomSpline::m_points).Field("m_closed", &CatmullRomSpline::m_closed);
}

void CatmullRomSpline::Awake() {
    // Leaving early, here or at zero length, keeps the two default samples, so lookups still have
    // a pair to blend.
    if (m_points.size() < 2) return;
    const int spans = static_cast<int>(m_points.size()) - (m_closed ? 0 : 1);
    std::vector<Sample> samples{{m_points.front(), 0}};
    for (int span = 0; span < spans; ++span) {
        // Step 0 would repeat the point that ended the previous span. Four points give 3 spans and
        // 49 samples when open, 4 spans and 65 when closed.
        for (int step = 1; step <= kSamplesPerSpan; ++step) {
            const Vector3 point = glm::catmullRom(ControlPoint(span - 1), ControlPoint(span), ControlPoint(span + 1),
                                                  ControlPoint(span + 2), static_cast<float>(step) / kSamplesPerSpan);
            // Until the division below, t holds the distance run so far.
            samples.push_back({point, samples.back().t + Engine::Distance(samples.back().point, point)});
        }
    }
    const float length = samples.back().t;
    if (length <= 0) return;
    for (Sample& sample : samples) sample.t /= length;
    m_samples = std::move(samples);
}

Vector3 CatmullRomSpline::GetPosition(float t) const {
    t = InRange(t);
    // The search leaves out the first and last samples, so next and the one before it both exist
    // even at t = 0 or 1.
    const auto next = std::ranges::lower_bound(m_samples.begin() + 1, m_samples.end() - 1, t, {}, &Sample::t);
    const auto previous = next - 1;
    return Engine::Lerp(ToWorld(*previous), ToWorld(*next), Engine::InverseLerp(previous->t, next->t, t));
}

Quaternion CatmullRomSpline::GetRotation(float t) const {
    t = InRange(t);
    // On an open path the reach is cut off at the ends, leaving a one-sided tangent there.
    const Vector3 tangent = GetPosition(t + kTangentReach) - GetPosition(t - kTangentReach);
    return Engine::Slerp(m_start.turn, m_end.turn, t) * Engine::LookRotation(tangent, GetTransform()->Up());
}

float CatmullRomSpline::GetLength() const {
    float length = 0;
    for (std::size_t i = 1; i < m_samples.size(); ++i)
        length += Engine::Distance(ToWorld(m_samples[i - 1]), ToWorld(m_samples[i]));
    return length;
}

float CatmullRomSpline::GetClosestDistance(Vector3 source) const {
    float closestT = 0;
    float leastDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < m_samples.size(); ++i) {
        const Vector3 from = ToWorld(m_samples[i - 1]);
        const Vector3 along = ToWorld(m_samples[i]) - from;
        // The projection of the source onto this segment. With a segment 4 long and a source 1
        // along it, the share is 4 / 16 = 0.25.
        const float share = Engine::InverseLerp(0, Engine::SqrLength(along), glm::dot(source - from, along));
        const float distance = Engine::Distance(from + along * share, source);
        if (distance >= leastDistance) continue;
        leastDistance = distance;
        closestT = Engine::Lerp(m_samples[i - 1].t, m_samples[i].t, share);
    }
    return closestT;
}

void CatmullRomSpline::AdjustStartEnd(Vector3 startPos, const Quaternion& startRot, Vector3 endPos,
                                      const Quaternion& endRot) {
    // The old adjustment has to go first, as the new one is measured against the bare path.
    m_start = m_end = {};
    const Vector3 startOffset = startPos - GetPosition(0);
    m_end.offset = endPos - GetPosition(1);
    m_start.offset = startOffset;

    // Turns come after both offsets, because GetRotation takes its tangent from positions that the
    // offsets have already moved.
    const Quaternion startTurn = startRot * glm::inverse(GetRotation(0));
    m_end.turn = endRot * glm::inverse(GetRotation(1));
    m_start.turn = startTurn;
}

Vector3 CatmullRomSpline::ControlPoint(int index) const {
    const int count = static_cast<int>(m_points.size());
    // Spans ask for one point before and up to two after their start. With 4 points, index -1
    // gives point 3 on a loop and point 0 otherwise.
    return m_points[m_closed ? (index + count) % count : std::clamp(index, 0, count - 1)];
}

float CatmullRomSpline::InRange(float t) const {
    // Exactly 1 is not wrapped, so the end of a loop keeps the end's adjustment. On a loop 1.25
    // becomes 0.25.
    return m_closed && (t < 0 || t > 1) ? Engine::Repeat(t, 1) : Engine::Clamp01(t);
}

Vector3 CatmullRomSpline::ToWorld(const Sample& sample) const {
    // Offsets are in world space: one of 2 at the start and 0 at the end adds 1 halfway.
    return GetTransform()->TransformPoint(sample.point) + Engine::Lerp(m_start.offset, m_end.offset, sample.t);
}

}  // namespace KW::Shared
