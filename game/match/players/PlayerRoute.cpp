/*
 * Turns a play's nodes into a path on the field, tracks which point the runner is heading for, and
 * answers where he will be further along. ResetForPlay builds the points but leaves the progress
 * alone; ResetPlayer sets that back to the start. GoToNextPoint then moves it on, past the last
 * point when the route ends or back to point 0 when it loops. The predictions read this progress
 * and do not change it.
 */
#include "game/match/players/PlayerRoute.h"

#include "engine/core/Time.h"
#include "framework/core/utils/MathUtils.h"
#include "game/match/ball/Field.h"

namespace Brim {

using namespace Engine;
using KW::MathUtils::GetClosestPointOnLineSegment;

namespace {

constexpr float X_MARGIN_ROUTE_EXTENSION = 2;  // Yards, shared between the sidelines.
constexpr float GOAL_ZONE_MAX_Z_LERP = 0.8f;
constexpr float STEPS_AHEAD = 1.5f;

/// How far a point may go along one axis before it leaves the band from -limit to limit.
float DistanceToEdge(float position, float direction, float limit) {
    return direction == 0 ? std::numeric_limits<float>::max() : (Sign(direction) * limit - position) / direction;
}

}  // namespace

void PlayerRoute::ResetForPlay(Vector3 scrimmage, Vector3 playDirection, Vector3 formationStartPos,
                               const std::vector<Vector3>& route, eRouteEndBehaviour routeEnd, bool extendRoute) {
    const Field& field = *Field::Instance();
    const float cutLine = Lerp(field.m_distanceToEndZone, field.m_halfLength, GOAL_ZONE_MAX_Z_LERP);
    // A half turn by signs, unlike one by a rotation, is exact.
    const Vector3 turn(Sign(playDirection.z), 1, Sign(playDirection.z));

    m_endBehaviour = routeEnd;
    // Nodes are laid out for an attack towards +z. For the other way x and z both flip: node (5,
    // 0, 10) from a scrimmage at (0, 0, 20) becomes (-5, 0, 10).
    Vector3 start = scrimmage + turn * formationStartPos;
    start.z = Clamp(start.z, -field.m_halfLength, field.m_halfLength);
    m_points.assign(1, start);
    for (const Vector3& node : route) {
        Vector3 point = scrimmage + turn * node;
        if (point.z * playDirection.z > cutLine) {
            const Vector3 last = m_points.back();
            // Cutting where the leg crosses the line keeps its direction: from z = 43 to 63 with a
            // cut line of 53, it ends halfway. Later nodes are dropped.
            m_points.push_back(Lerp(last, point, InverseLerp(last.z, point.z, Sign(point.z) * cutLine)));
            break;
        }
        point.z = Clamp(point.z, -cutLine, cutLine);
        m_points.push_back(point);
    }

    // The copy must come before Extend, whose points are not to be drawn. Extend only appends, so
    // an index means the same point in both lists.
    m_visualPoints = m_points;
    if (Loops() && Count() > 2) m_visualPoints.push_back(start);
    if (extendRoute && Count() >= 2) Extend(playDirection);
}

void PlayerRoute::Extend(Vector3 playDirection) {
    const Field& field = *Field::Instance();
    const float halfWidth = field.m_halfWidth - X_MARGIN_ROUTE_EXTENSION / 2 * field.YardsToMetres();
    Vector3 end = m_points.back();
    Vector3 leg = end - Point(Count() - 2);
    // A last leg that comes back is continued sideways only. If it comes straight back no
    // direction is left, and he goes straight to the end line.
    if (leg.z * playDirection.z < 0) leg.z = 0;

    const Vector3 direction = Normalized(Vector3(leg.x, 0, leg.z));
    if (direction != Vector3(0) && std::abs(end.x) <= halfWidth && std::abs(end.z) <= field.m_halfLength) {
        const float toSideline = DistanceToEdge(end.x, direction.x, halfWidth);
        const float toEndLine = DistanceToEdge(end.z, direction.z, field.m_halfLength);
        // From (10, 0, 20) on an even diagonal, with limits of 25 and 55, the sideline limit comes
        // first at (25, 0, 35), and the last line of this method then adds (25, 0, 55).
        end += direction * std::min(toSideline, toEndLine);
        m_points.push_back(end);
        if (toEndLine <= toSideline) return;
    }
    if (std::abs(end.z) < field.m_halfLength) m_points.emplace_back(end.x, 0, playDirection.z * field.m_halfLength);
}

void PlayerRoute::ResetPlayer() {
    m_nextPoint = 1;
    m_hasLooped = false;
}

void PlayerRoute::GoToNextPoint() {
    ++m_nextPoint;
    if (!Loops() || m_nextPoint < Count()) return;
    m_nextPoint = 0;
    m_hasLooped = true;
}

Vector3 PlayerRoute::Point(int index) const {
    // Of four points, index -1 is point 3 and index 4 is point 0. On an empty route at(0) throws,
    // where the remainder would divide by zero.
    return m_points.at(m_points.empty() ? 0 : static_cast<size_t>((index + Count()) % Count()));
}

Vector3 PlayerRoute::NextPoint() const { return Point(std::min(m_nextPoint, Count() - 1)); }

bool PlayerRoute::HasReachedNextPoint(Vector3 currentPos, Vector3 velocity) const {
    if (HasCompleted()) return true;
    const Vector3 ahead = currentPos + velocity * Time::DeltaTime() * STEPS_AHEAD;
    // Only progress along the leg counts, so he may also pass wide of the point.
    return glm::dot(ahead - NextPoint(), Normalized(NextPoint() - Point(m_nextPoint - 1))) > 0;
}

float PlayerRoute::GetAngleAtNextPos() const {
    const Vector3 corner = Point(m_nextPoint);
    // On the last point of a route that does not loop, the index after it would wrap to point 0;
    // PassRoutePoint deals with that point before it asks for the angle.
    return SignedAngle(corner - Point(m_nextPoint - 1), Point(m_nextPoint + 1) - corner, Axis::Up);
}

Vector3 PlayerRoute::GetPositionAlong(float distance) const { return Walk(Point(0), 1, distance); }

Vector3 PlayerRoute::PredictPos(Vector3 currentPos, float dist, bool capToRoute) const {
    if (HasCompleted()) return NextPoint();
    if (capToRoute) currentPos = GetClosestPointOnLineSegment(Point(m_nextPoint - 1), NextPoint(), currentPos);
    return Walk(currentPos, m_nextPoint, dist);
}

Vector3 PlayerRoute::Walk(Vector3 from, int towards, float distance) const {
    for (int index = towards; index < Count(); ++index) {
        const float leg = Distance(from, Point(index));
        // With legs of 5 and 10 m, a distance of 8 ends 3 m along the second. A distance beyond
        // the last point ends on it, even on a loop.
        if (distance <= leg) return MoveTowards(from, Point(index), distance);
        distance -= leg;
        from = Point(index);
    }
    return from;
}

Vector3 PlayerRoute::PredictTurn(Vector3 currentPos, float dist) const {
    // One lap at the most: a loop of no length would never use the distance up.
    const int end = Loops() ? m_nextPoint + Count() + 1 : Count();
    for (int index = m_nextPoint; index < end; ++index) {
        const float leg = Distance(currentPos, Point(index));
        // Strictly less, so a distance that ends exactly on a corner gives the leg after it.
        if (dist < leg) return index == m_nextPoint ? Vector3(0) : Normalized(Point(index) - currentPos);
        dist -= leg;
        currentPos = Point(index);
    }
    return Vector3(0);
}

Vector3 PlayerRoute::GetClosestPoint(Vector3 pos) const {
    Vector3 closest = Point(0);
    for (int index = 1; index < Count(); ++index) {
        const Vector3 point = GetClosestPointOnLineSegment(Point(index - 1), Point(index), pos);
        if (SqrLength(point - pos) < SqrLength(closest - pos)) closest = point;
    }
    return closest;
}

std::vector<Vector3> PlayerRoute::GetRemainingRoute(Vector3 currentPos) const {
    // Nothing is left to draw after the first lap or once he is on the extension.
    if (m_hasLooped || m_nextPoint >= std::ssize(m_visualPoints)) return {};
    const auto next = m_visualPoints.begin() + m_nextPoint;
    std::vector<Vector3> remaining{GetClosestPointOnLineSegment(Point(m_nextPoint - 1), *next, currentPos)};
    remaining.insert(remaining.end(), next, m_visualPoints.end());
    return remaining;
}

}  // namespace Brim
