#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {

/// One player's path for one play, in world metres. Point 0 is where he lines up, and point i + 1 is the play's node i.
class PlayerRoute {
public:
    using Vector3 = Engine::Vector3;

    /// Cuts the route short deep in the end zone. With `extendRoute` it goes on to the end line, undrawn.
    void ResetForPlay(Vector3 scrimmage, Vector3 playDirection, Vector3 formationStartPos,
                      const std::vector<Vector3>& route, eRouteEndBehaviour routeEnd, bool extendRoute);
    void ResetPlayer();
    void GoToNextPoint();

    const std::vector<Vector3>& Points() const { return m_points; }
    const std::vector<Vector3>& VisualPoints() const { return m_visualPoints; }
    eRouteEndBehaviour EndBehaviour() const { return m_endBehaviour; }
    int NextPointIndex() const { return m_nextPoint; }
    /// The last one once the route is run.
    Vector3 NextPoint() const;
    bool HasCompleted() const { return m_nextPoint >= Count(); }
    bool StopAtNextPoint() const { return !Loops() && m_nextPoint >= Count() - 1; }
    /// A step and a half early, so that the turn begins on the point.
    bool HasReachedNextPoint(Vector3 currentPos, Vector3 velocity) const;
    /// Degrees, to the right.
    float GetAngleAtNextPos() const;

    Vector3 GetPositionAlong(float distance) const;
    /// With `capToRoute` he starts from the nearest point of his leg.
    Vector3 PredictPos(Vector3 currentPos, float dist, bool capToRoute) const;
    /// The way that he will be running after `dist` metres; zero unless he is then on a later leg.
    Vector3 PredictTurn(Vector3 currentPos, float dist) const;
    Vector3 GetClosestPoint(Vector3 pos) const;
    /// What is left to draw.
    std::vector<Vector3> GetRemainingRoute(Vector3 currentPos) const;

private:
    int Count() const { return static_cast<int>(m_points.size()); }
    bool Loops() const { return m_endBehaviour == eRouteEndBehaviour::Loop; }
    /// The index wraps, either way.
    Vector3 Point(int index) const;
    void Extend(Vector3 playDirection);
    Vector3 Walk(Vector3 from, int towards, float distance) const;

    std::vector<Vector3> m_points;
    std::vector<Vector3> m_visualPoints;
    int m_nextPoint = 0;
    bool m_hasLooped = false;
    eRouteEndBehaviour m_endBehaviour = eRouteEndBehaviour::Continue;
};

}  // namespace Brim
