#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {

/// One player's route for one play, in the world, and how far along it he is. Point 0 is where he lines up, and point
/// i + 1 is node i of his part.
class PlayerRoute {
public:
    using Vector3 = Engine::Vector3;

    static constexpr float X_MARGIN_ROUTE_EXTENSION = 2;  ///< Yards, over both sidelines.
    static constexpr float GOAL_ZONE_MAX_Z_LERP = 0.8f;   ///< How deep into an end zone a node may lie.

    /// With `extendRoute` he carries on along his last leg, and then down the field to the end line.
    void ResetForPlay(Vector3 scrimmage, Vector3 playDirection, Vector3 formationStartPos,
                      const std::vector<Vector3>& route, eRouteEndBehaviour routeEnd, bool extendRoute);
    void ResetPlayer();
    void GoToNextPoint();

    const std::vector<Vector3>& Points() const { return m_points; }
    /// As it is drawn: without the extension, and closed if it loops.
    const std::vector<Vector3>& VisualPoints() const { return m_visualPoints; }
    eRouteEndBehaviour EndBehaviour() const { return m_endBehaviour; }
    bool HasCompleted() const { return m_nextPoint >= std::ssize(m_points); }
    int NextPointIndex() const { return m_nextPoint; }
    /// The last point once the route is completed.
    Vector3 NextPoint() const;
    bool StopAtNextPoint() const;

    Vector3 GetPositionAlong(float distance) const;
    /// Where he is after running `dist` further. `capToRoute` first puts him back on his current leg.
    Vector3 PredictPos(Vector3 currentPos, float dist, bool capToRoute) const;
    Vector3 GetClosestPoint(Vector3 pos) const;
    /// True a little early, so that he turns on the point and not beyond it.
    bool HasReachedNextPoint(Vector3 currentPos, Vector3 velocity) const;
    /// What is left to draw; nothing once a loop has been run.
    std::vector<Vector3> GetRemainingRoute(Vector3 currentPos) const;
    /// The turn there in degrees, positive to the right.
    float GetAngleAtNextPos() const;

private:
    void AddNodes(Vector3 scrimmage, Vector3 playDirection, const std::vector<Vector3>& route);
    void ExtendToEndLine(Vector3 playDirection);
    /// The index wraps, both ways.
    Vector3 PointAt(int index) const;

    std::vector<Vector3> m_points;
    std::vector<Vector3> m_visualPoints;
    int m_nextPoint = 0;
    bool m_hasLooped = false;
    eRouteEndBehaviour m_endBehaviour = eRouteEndBehaviour::Continue;
};

}  // namespace Brim
