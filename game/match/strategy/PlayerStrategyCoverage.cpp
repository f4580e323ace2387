/*
 * Decides which defender covers which receiver and keeps the pairs in m_coverAssignment. For each
 * play AssignManCoverage starts a new assignment and matches the man defenders, by their order
 * across the field, with where the receivers will soon be; in a running play it also gives
 * blockers the defenders they are to mark. UpdateZone later adds and drops pairs for a zone
 * defender as the receivers move, and relies on the entries made at the start.
 */
#include "framework/core/utils/MathUtils.h"
#include "game/match/ball/Field.h"
#include "game/match/strategy/PlayerLists.h"
#include "game/match/strategy/PlayerStrategy.h"

namespace Brim {
namespace {

using namespace PlayerLists;
using Engine::Vector2;
using Engine::Vector3;

constexpr float kHeadingSeconds = 10;

/// A player by where he is, or will be, across the field.
struct Slot {
    PlayerHandle player;
    float x = 0;
};
using Row = std::vector<Slot>;

/// The least total distance across the field at which the short row lines up with a stretch of the long one.
float CalcBestDist(const Row& shortList, const Row& largeList) {
    // Both rows must be sorted by x, as only stretches in their given order are tried. For 0 and
    // 10 against -8, 1 and 9, the first offset costs 8 + 9 = 17 and the second 1 + 1 = 2, so the
    // result is 2.
    float best = std::numeric_limits<float>::max();
    for (size_t offset = 0; offset + shortList.size() <= largeList.size(); ++offset) {
        float total = 0;
        for (size_t i = 0; i < shortList.size(); ++i) total += std::abs(shortList[i].x - largeList[offset + i].x);
        best = std::min(best, total);
    }
    return best;
}

/// The receivers with one of them doubled or left out, whichever brings their number towards the defenders' best.
Row StepTowards(const Row& receivers, const Row& defenders) {
    const bool isShort = receivers.size() < defenders.size();
    std::vector<Row> candidates(receivers.size(), receivers);
    for (size_t i = 0; i < receivers.size(); ++i) {
        Row& candidate = candidates[i];
        if (isShort) {
            // The double goes next to the original, which keeps the row sorted for CalcBestDist.
            candidate.insert(candidate.begin() + i, receivers[i]);
        } else {
            candidate.erase(candidate.begin() + i);
        }
    }
    // Receivers at -10, 0 and 12 against defenders at -9, 1, 10 and 13 cost 23, 13 or 5, depending
    // on who is doubled, so the one at 12 gets two men.
    return KW::ListExtensions::GetMin(candidates, [&](const Row& candidate) {
        return isShort ? CalcBestDist(candidate, defenders) : CalcBestDist(defenders, candidate);
    });
}

bool PlaysZone(const Player& defender) { return defender.DefensivePlay->m_strategy == ePlayStrategy::ZoneCoverage; }

bool IsHeadingIntoZone(const Player& receiver, const Player& defender) {
    const DefensivePlayerPlay& zone = *defender.DefensivePlay;
    // This also keeps the height from being zero where it divides below.
    if (zone.m_zoneHeight <= 0) return false;

    const float halfWidth = Field::Instance()->m_halfWidth;
    Vector3 velocity = receiver.Velocity;
    // A receiver who would leave the field within the ten seconds is slowed sideways to end on the
    // sideline. At 15, with a half width of 25 and a sideways speed of 3, he would reach 45, so
    // the speed becomes 1.
    if (const float x = receiver.CurrentPos.x + velocity.x * kHeadingSeconds; std::abs(x) > halfWidth)
        velocity.x = (Engine::Sign(x) * halfWidth - receiver.CurrentPos.x) / kHeadingSeconds;

    // Stretched along the field, the zone is a circle.
    const auto stretched = [&](Vector3 v) { return Vector2(v.x, v.z * zone.m_zoneWidth / zone.m_zoneHeight); };
    float later = 0;
    float earlier = 0;
    // Position, velocity and centre are stretched alike, or the times would be wrong. With a width
    // of 10 and a height of 5, a point 5 along the field from the centre ends up 10 away, just on
    // the circle.
    const int meetings = KW::MathUtils::GetCircleCollisionTime(stretched(receiver.CurrentPos), stretched(velocity),
                                                               stretched(defender.GetZoneCentre()), {}, 0,
                                                               zone.m_zoneWidth, later, earlier);
    // One meeting still to come is enough; if neither time is positive, the zone is already behind
    // him.
    return meetings > 0 && (later > 0 || earlier > 0);
}

bool HasNearestZone(const PlayerHandle& defender, const Player& receiver, const PlayerList& defenders) {
    return defender == Cheapest(defenders, PlaysZone,
                                [&](const Player& other) { return SqrDistance(receiver, other.GetZoneCentre()); });
}

}  // namespace

PlayerHandle PlayerStrategy::GetFocusReceiver(const PlayerHandle& player) const {
    const auto found = m_coverAssignment->m_focusReceiverForDefender.find(player);
    return found == m_coverAssignment->m_focusReceiverForDefender.end() ? PlayerHandle() : found->second;
}

void PlayerStrategy::AssignManCoverage() {
    m_coverAssignment = Engine::Make<CoverAssignment>();
    for (const PlayerHandle& receiver : m_receivers) m_coverAssignment->m_defendersForReceiver.try_emplace(receiver);
    for (const PlayerHandle& defender : m_defensivePlayers) {
        // UpdateZone looks defenders up with at(), which throws for a missing key, so even one
        // without a receiver needs his entry.
        m_coverAssignment->m_receiversForDefender.try_emplace(defender);
        defender->ClearPlayStrategy();
    }
    PairManDefenders();
    if (m_isRunningPlay) AssignMarkedPositions();
}

void PlayerStrategy::PairManDefenders() {
    Row defenders;
    for (const PlayerHandle& defender : m_defensivePlayers)
        if (defender->DefensivePlay->m_strategy == ePlayStrategy::ManCoverage)
            defenders.push_back({defender, defender->CurrentPos.x});
    // StepTowards needs at least one receiver, or it would have no candidates to choose from.
    if (defenders.empty() || m_receivers.empty()) return;

    const float lookahead = ManCoverageLookahead == -1 ? m_defaultManCoverageLookahead : ManCoverageLookahead;
    Row receivers;
    for (const PlayerHandle& receiver : m_receivers)
        receivers.push_back({receiver, receiver->PredictPos(lookahead, false).x});

    // Once sorted, the rows can be paired by index. Each StepTowards changes the receivers by one,
    // so two defenders too many take two steps, and the same receiver may be doubled twice.
    KW::ListExtensions::SortAscending(defenders, &Slot::x);
    KW::ListExtensions::SortAscending(receivers, &Slot::x);
    while (receivers.size() != defenders.size()) receivers = StepTowards(receivers, defenders);

    for (size_t i = 0; i < defenders.size(); ++i) {
        const PlayerHandle& defender = defenders[i].player;
        // A doubled receiver comes up for several defenders, while one who was left out gets no
        // man defender here.
        const PlayerHandle& receiver = receivers[i].player;
        defender->SetCoverTarget(receiver);
        defender->SetPlayStrategy(ePlayStrategy::ManCoverage, receiver);
        m_coverAssignment->m_focusReceiverForDefender[defender] = receiver;
        m_coverAssignment->AddPair(defender, receiver);
    }
}

void PlayerStrategy::AssignMarkedPositions() {
    for (const PlayerHandle& blocker : m_offensivePlayers) {
        const std::string& position = blocker->OffensivePlay->m_markedPosition;
        if (position.empty()) continue;
        const auto isMarked = [&](const PlayerHandle& defender) {
            return defender->DefensivePlay->PositionName == position;
        };
        blocker->SetPlayStrategy(ePlayStrategy::ManCoverage,
                                 KW::ListExtensions::FirstOrDefault(m_defensivePlayers, isMarked));
    }
}

void PlayerStrategy::UpdateZone(const PlayerHandle& defender) {
    if (!PlaysZone(*defender)) return;

    CoverAssignment& cover = *m_coverAssignment;
    // A reference and not a copy, so that the last check sees the pairs as the loop has left them.
    const Players& covered = cover.m_receiversForDefender.at(defender);
    for (const PlayerHandle& receiver : m_receivers) {
        // The third test finds a defender even for a receiver far from all zones, as long as
        // somebody plays zone.
        const bool shouldCover = defender->IsPointInZone(receiver->CurrentPos) ||
                                 IsHeadingIntoZone(*receiver, *defender) ||
                                 HasNearestZone(defender, *receiver, m_defensivePlayers);
        const bool covers = IndexOf(covered, receiver) >= 0;
        if (shouldCover && !covers) cover.AddPair(defender, receiver);
        if (covers && !shouldCover && cover.CanRelease(defender, receiver)) cover.RemovePair(defender, receiver);
    }
    // A zone defender with nobody to cover takes the receiver nearest to the centre of his zone,
    // so that he is not left idle.
    if (covered.empty() && !m_receivers.empty())
        cover.AddPair(defender, Nearest(m_receivers, defender->GetZoneCentre()));
}

}  // namespace Brim
