/*
 * Sorts attackers' routes into kinds, decides where they sprint, and tells whether a play suits a
 * situation. Preparing a part settles its route kind once and may lengthen its route. The sprint
 * rules depend on that kind, so they should be asked after the preparation.
 */
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {
namespace {

constexpr float kReleaseMetres = 4;

}  // namespace

// The base is built from the formation alone, so the position name and the disabled flag start
// afresh. The route type starts as Unknown, which lets Init classify the copy.
OffensivePlayerPlay::OffensivePlayerPlay(const OffensivePlayerPlay& other)
    : BasePlayerPlay(other.m_formation),
      m_route(other.m_route),
      m_routeShouldSprint(other.m_routeShouldSprint),
      m_tossIndex(other.m_tossIndex),
      m_blockIndex(other.m_blockIndex),
      m_minCatchIndex(other.m_minCatchIndex),
      m_markedPosition(other.m_markedPosition),
      m_routeEnd(other.m_routeEnd),
      m_isRouteViable(other.m_isRouteViable),
      m_minDifficulty(other.m_minDifficulty),
      m_maxDifficulty(other.m_maxDifficulty) {}

void OffensivePlayerPlay::Init() {
    if (ReceiverRouteType == eReceiverRoute::Unknown) CalculateRouteType(true);
}

void OffensivePlayerPlay::CalculateRouteType(bool splitSimpleRoutes) {
    // Stop takes precedence over the shape of the route, and a loop counts as Angle even when its
    // nodes would pass as straight.
    if (m_routeEnd == eRouteEndBehaviour::Stop || m_route.empty()) {
        ReceiverRouteType = eReceiverRoute::Stop;
    } else if (m_routeEnd == eRouteEndBehaviour::Loop || !IsStraight()) {
        ReceiverRouteType = eReceiverRoute::Angle;
    } else {
        ReceiverRouteType = eReceiverRoute::Straight;
        if (splitSimpleRoutes && m_route.size() == 1) AddRelease();
    }
}

bool OffensivePlayerPlay::IsStraight() const {
    if (m_route.size() != 2) return m_route.size() == 1;
    // A short first leg is taken for a release. Nodes 4 and 14 metres out in a line pass, as 10 is
    // more than 8, while nodes at 4 and 10 metres do not. Only lengths are compared, not
    // directions.
    return Engine::Distance(m_route[0], m_route[1]) > 2 * Engine::Distance(m_formation.m_position, m_route[0]);
}

// For a start at the origin and a node 20 metres ahead, the new first node lies 4 metres ahead.
void OffensivePlayerPlay::AddRelease() {
    const Engine::Vector3 start = m_formation.m_position;
    m_route.insert(m_route.begin(), start + Engine::Normalized(m_route.front() - start) * kReleaseMetres);
}

bool OffensivePlayerPlay::ShouldSprintForNode(int index) const {
    // These two cases override any sprint flags set for the route.
    if (m_formation.m_role == eRole::qb || ReceiverRouteType == eReceiverRoute::Stop) return true;
    if (index >= 0 && index < std::ssize(m_routeShouldSprint)) return m_routeShouldSprint[index];
    // Without a flag of its own, only the first node of a straight route, its release, is run
    // below a sprint.
    return ReceiverRouteType != eReceiverRoute::Straight || index != 0;
}

void OffensivePlayerPlay::SetShouldSprint(int index, bool shouldSprint) {
    if (index >= std::ssize(m_routeShouldSprint)) m_routeShouldSprint.resize(index + 1, ShouldSprintForNode(index));
    m_routeShouldSprint.at(index) = shouldSprint;
}

const OffensivePlay::Difficulty* OffensivePlay::GetDifficulty(eDifficultyMode mode) const {
    if (mode == eDifficultyMode::Hard) return &m_hard;
    return mode == eDifficultyMode::Easy ? &m_easy : nullptr;
}

// Compares the authored type, so IsRunningPlay makes no difference here, unlike in GetPlayType.
bool OffensivePlay::IsCompatible(eOffensivePlayType playType, bool isShortYards) const {
    const ePlayDistance distance = isShortYards ? ePlayDistance::ShortYards : ePlayDistance::LongYards;
    return m_enabled && m_type == playType && (m_distance == ePlayDistance::All || m_distance == distance);
}

}  // namespace Brim
