/*
 * Places a camera whose rotation stays fixed so that a set of points fills a chosen share of its
 * picture. The subclasses hand their points, if they have any, to FrameReceiverPositions, which
 * adds the required ones and starts a search. The search tries fields of view in order of
 * preference; for each, FrameForFov lays planes against the outermost points and stands the camera
 * where opposite planes meet. The zoom and the last search carry over between calls, which makes
 * zooming gradual and lets an unchanged scene reuse its answer.
 */
#include "game/match/presentation/cameras/FrameCamera.h"

#include <cmath>
#include <span>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/utils/MathUtils.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/CameraMath.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using Engine::Vector3;
using KW::CameraManager::VirtualCamera;
using KW::CameraManager::CameraMath::AreSame;
using KW::CameraManager::CameraMath::IsSame;
namespace MathUtils = KW::MathUtils;

ENGINE_REGISTER(FrameScrimmageCamera);
ENGINE_REGISTER(FrameReceiversCamera);
ENGINE_REGISTER(FrameRouteCamera);

namespace {

Engine::Global<Engine::Handle<FrameRouteCamera>> g_routeCamera;

/// One side of the view, touching the outermost point.
struct Edge {
    Vector3 point;
    Vector3 inward;
};

/// Where a point lies, seen from the line in which two opposite sides of the view meet.
struct Sighting {
    Vector3 foot;  ///< The nearest point of the line.
    float depth;
};

// The smallest product with the inward normal marks the point closest to leaving the view on that
// side. The points must not be empty, which FrameReceiverPositions checks before it searches.
Edge FitEdge(std::span<const Vector3> points, Vector3 inward) {
    return {std::ranges::min(points, {}, [&](Vector3 point) { return glm::dot(inward, point); }), inward};
}

Engine::Ray Meet(const Edge& a, const Edge& b) {
    Engine::Ray line;
    MathUtils::GetLineIntersectingTwoPlanes(a.point, a.inward, b.point, b.inward, line.origin, line.direction);
    return line;
}

Vector3 NearestTo(const Engine::Ray& line, const Engine::Ray& other) {
    return MathUtils::GetClosestPointOnLineToOtherLine(line.origin, line.direction, other.origin, other.direction);
}

// The offset loses its part along ignoredAxis, so foot and depth are measured as if everything lay
// in one plane.
Sighting Sight(const Engine::Ray& line, Vector3 point, Vector3 ignoredAxis) {
    const Vector3 offset = Engine::ProjectOnPlane(point - line.origin, ignoredAxis);
    const Vector3 along = Engine::Project(offset, line.direction);
    return {line.origin + along, Engine::Distance(offset, along)};
}

/// The place on the line from which both lie equally far to either side.
Vector3 Between(const Sighting& a, const Sighting& b) {
    // Feet at 0 and 6 with depths 10 and 20 give 6 * 10 / 30 = 2, from where the points lie 2 / 10
    // and 4 / 20 aside, the same slope. Two zero depths would divide by zero, so then the first
    // foot serves.
    const float depths = a.depth + b.depth;
    return depths > 0 ? Engine::Lerp(a.foot, b.foot, a.depth / depths) : a.foot;
}

Vector3 CentreAcross(const Engine::Ray& line, std::span<const Vector3> points, Vector3 up) {
    Vector3 centre = Sight(line, points.front(), up).foot;
    float widest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Sighting a = Sight(line, points[i], up);
        for (const Vector3& other : points.subspan(i + 1)) {
            const Sighting b = Sight(line, other, up);
            // The slope at which both points appear from the place between them. The pair with the
            // steepest slope needs the widest view and so decides the centre, even if another pair
            // lies further apart but deeper.
            const float spread = Engine::Distance(a.foot, b.foot) / (a.depth + b.depth);
            if (spread > widest) {
                widest = spread;
                centre = Between(a, b);
            }
        }
    }
    return centre;
}

}  // namespace

void FrameCamera::Describe(Engine::Type<FrameCamera>& type) {
    type.Field("m_horizontalBias", &FrameCamera::m_horizontalBias)
        .Field("m_upperBias", &FrameCamera::m_upperBias)
        .Field("m_lowerBias", &FrameCamera::m_lowerBias)
        .Field("m_requiredPositions", &FrameCamera::m_requiredPositions)
        .Field("m_maxY", &FrameCamera::m_maxY);
}

// Read before any search writes camera.m_fov, so the base stays the value the camera was set up
// with.
void FrameCamera::Awake() { m_zoom.fov = m_baseFov = GetComponent<VirtualCamera>()->m_fov; }

void FrameCamera::FrameReceiverPositions(VirtualCamera& camera, const std::vector<Vector3>& positions) {
    const Game& game = *Game::Instance();
    const Field& field = *game.m_field;
    const Vector3 scrimmage = game.ScrimmageMetres() * game.PlayDirection;
    // Only z turns with the play: a required z of 0.2 with 50 to the end zone lies 10 ahead of the
    // line of scrimmage for either direction, while x keeps its side.
    const Vector3 unit{field.m_halfWidth, 0, field.m_distanceToEndZone * game.PlayDirection.z};

    m_targetPositions = positions;
    for (const Vector3& required : m_requiredPositions) m_targetPositions.push_back(scrimmage + required * unit);
    if (!m_targetPositions.empty()) camera.m_fov = SearchFov();
}

float FrameCamera::SearchFov() {
    const Facing facing{GetTransform()->Rotation(), KW::CameraManager::CameraManager::Instance()->Aspect()};
    if (!IsRepeat(facing)) {
        m_lastSearch.points = m_targetPositions;
        m_lastSearch.facing = facing;
        m_lastSearch.from = m_zoom;
        m_lastSearch.found = Find(facing);
    }
    // The next call compares against this zoom, so a search can be reused once it ends at the zoom
    // it began with.
    m_zoom = m_lastSearch.found.zoom;
    GetTransform()->SetPosition(m_lastSearch.found.position);
    return m_zoom.fov;
}

bool FrameCamera::IsRepeat(const Facing& facing) const {
    // The biases, m_maxY and m_baseFov take no part, so changing one of them alone starts no new
    // search.
    const Search& last = m_lastSearch;
    return AreSame<Vector3>(last.points, m_targetPositions) && IsSame(last.facing.rotation, facing.rotation) &&
           IsSame(last.facing.aspect, facing.aspect) && IsSame(last.from.fov, m_zoom.fov) &&
           IsSame(last.from.narrowing, m_zoom.narrowing) && IsSame(last.from.widening, m_zoom.widening);
}

// A result leaves any step it does not name at its default, so a change of direction starts slowly
// again. Widening from 25 goes to 25.025, 25.075 and 25.15, the step growing by 0.025 each time.
// Without a height limit the first try succeeds and the base stays.
FrameCamera::Found FrameCamera::Find(const Facing& facing) const {
    // Back to the base first; else narrower, as far as the last narrowing and a little more; else as it is; else wider.
    if (const auto position = FrameForFov(m_baseFov, true, facing)) return {{.fov = m_baseFov}, *position};
    const float narrower = m_zoom.fov - m_zoom.narrowing;
    if (const auto position = FrameForFov(narrower, true, facing))
        return {{.fov = narrower, .narrowing = m_zoom.narrowing + FOV_MOMENTUM_ADJUST}, *position};
    if (const auto position = FrameForFov(m_zoom.fov, true, facing)) return {{.fov = m_zoom.fov}, *position};
    const float wider = m_zoom.fov + m_zoom.widening;
    // The optional is sure to hold a position, since only the height check returns nothing and it
    // is off here.
    return {{.fov = wider, .widening = m_zoom.widening + FOV_MOMENTUM_ADJUST}, *FrameForFov(wider, false, facing)};
}

std::optional<Vector3> FrameCamera::FrameForFov(float fov, bool checkMaxY, const Facing& facing) const {
    const Vector3 forward = facing.rotation * Engine::Axis::Forward, up = facing.rotation * Engine::Axis::Up,
                  right = facing.rotation * Engine::Axis::Right;
    const auto fit = [&](Vector3 axis, float halfAngle) {
        return FitEdge(m_targetPositions, Engine::AngleAxis(90 - halfAngle, axis) * forward);
    };

    // The width follows the tangent, not the angle: a vertical 90 degrees at an aspect of 2 gives
    // a half width of 63.4 degrees.
    const float halfWidth = std::atan(facing.aspect * std::tan(fov / 2 * Engine::DegToRad)) * Engine::RadToDeg;
    const Edge top = fit(right, fov / 2 * m_upperBias);
    const Edge bottom = fit(-right, fov / 2 * m_lowerBias);
    const Engine::Ray level = Meet(top, bottom);
    if (checkMaxY && IsTooHigh(level.origin)) return std::nullopt;
    const Engine::Ray upright = Meet(fit(up, halfWidth * m_horizontalBias), fit(-up, halfWidth * m_horizontalBias));

    // The camera goes on whichever line is further back.
    const Vector3 first = m_targetPositions.front();
    Vector3 position;
    if (Engine::SqrLength(NearestTo(level, upright) - first) > Engine::SqrLength(NearestTo(upright, level) - first)) {
        position = CentreAcross(level, m_targetPositions, up);
    } else {
        const Sighting low = Sight(upright, bottom.point, right), high = Sight(upright, top.point, right);
        // Weighting the depths by the biases shares the room below and above in that proportion:
        // at equal depths, 0.8 and 0.5 put the camera 8 / 13 of the way from the low foot to the
        // high one.
        position = Between({low.foot, low.depth * m_lowerBias}, {high.foot, high.depth * m_upperBias});
    }
    // The limit wins over the fit. From a height of 30, with a limit of 20 and forward.y at -0.5,
    // the camera slides -10 / -0.5 = 20 ahead, which keeps the middle of the picture on the same
    // line.
    if (IsTooHigh(position) && forward.y != 0) position += forward * ((m_maxY - position.y) / forward.y);
    return position;
}

void FrameScrimmageCamera::Describe(Engine::Type<FrameScrimmageCamera>& type) { type.Base<FrameCamera>(); }

void FrameReceiversCamera::Describe(Engine::Type<FrameReceiversCamera>& type) { type.Base<FrameCamera>(); }

void FrameReceiversCamera::UpdateCameraBehaviour(VirtualCamera& camera, float) {
    const auto game = Game::Instance();
    if (!IsEnabled() || !game || game->EligibleReceivers.empty()) return;
    const PlayerHandle& passer = game->PlayState() == ePlayState::Snap ? game->SnapReceiver() : game->BallHolder();
    if (!passer) return;

    const Vector3 from = passer->Position();
    const float range = passer->Stats->ThrowDist();
    m_receiverPositions.assign(1, from);
    for (const PlayerHandle& receiver : game->EligibleReceivers) {
        Vector3& position = m_receiverPositions.emplace_back(receiver->Position());
        // Only z is limited: with the passer at 10 and a range of 40, a receiver at 60 is framed
        // as if at 50.
        position.z = Engine::Clamp(position.z, from.z - range, from.z + range);
    }
    FrameReceiverPositions(camera, m_receiverPositions);
}

void FrameRouteCamera::Describe(Engine::Type<FrameRouteCamera>& type) { type.Base<FrameCamera>(); }

Engine::Handle<FrameRouteCamera> FrameRouteCamera::Instance() { return *g_routeCamera; }

void FrameRouteCamera::Awake() {
    // Without the base call m_baseFov would stay 0, and each search tries that value first.
    FrameCamera::Awake();
    *g_routeCamera = this;
}

void FrameRouteCamera::UpdateCameraBehaviour(VirtualCamera& camera, float) {
    if (IsEnabled() && Target) FrameReceiverPositions(camera, Target->VisualRoute());
}

}  // namespace Brim
