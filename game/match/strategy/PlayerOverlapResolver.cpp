/*
 * Works out, once a step, how far players who would run into each other must be pushed apart, and
 * starts grabs between partners who meet. Tick first copies the players' target spots into
 * m_spots, uses them to find the standing pairs close enough to matter, and hands each to
 * ResolveStanding; divers are paired in a second pass by their landing spots. Whole circles are
 * tested first, and during a pass the small feelers ahead of skill players and those they meet let
 * them turn aside early. A player near several others gets the sum of their pushes.
 */
#include "game/match/strategy/PlayerOverlapResolver.h"

#include <algorithm>
#include <limits>
#include <span>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "game/match/players/Player.h"

namespace Brim {
namespace {

using Engine::Vector3;

// A shade under one half, so that a dot product of exactly 0.5 still passes the strict comparison
// in CanHold.
constexpr float kCos60Degrees = 0.49999997f;
constexpr float kFeelerScale =
    0.2f;  ///< The radius of the circle that runs ahead of a player, by the overlap distance.
constexpr float kFreshDiveSeconds = 0.7f;

/// A player as a circle on the ground.
struct Body {
    Player& player;
    Vector3 pos;
    float radius = 0;
    bool canPush = true;  ///< Whether he may be moved.
};

bool IsSkillPlayer(const Player& player) { return HasRole(eRole::qb | eRole::Receivers, player.Role); }
bool IsCatching(const Player& player) { return player.Plan == ePlan::Catch || player.Plan == ePlan::PlannedCatch; }
bool AreGrabPartners(const Player& a, const Player& b) { return a.GrabTarget.Get() == &b || b.GrabTarget.Get() == &a; }

// In these four states Tick leaves out the standing pairs but still resolves the divers.
bool IsChoiceState(ePlayState state) {
    using enum ePlayState;
    return state == ConversionChoice || state == FieldGoal4thDownChoice || state == Punt4thDownChoice ||
           state == FieldGoalOrPunt4thDownChoice;
}

/// Until the catch, everyone gives way to the quarterback, and the rest to those who run routes.
int RightOfWay(const Player& player) { return player.Role == eRole::qb ? 2 : IsSkillPlayer(player) ? 1 : 0; }

// Sidestep relies on the last condition: a negative dot product means that neither player stands
// still and that their relative motion is not zero, so it has a direction. Grab partners and two
// catching players are pushed straight apart instead.
bool ShouldSidestep(const Player& a, const Player& b) {
    return (IsSkillPlayer(a) || IsSkillPlayer(b)) && !AreGrabPartners(a, b) && !(IsCatching(a) && IsCatching(b)) &&
           glm::dot(a.Velocity, b.Velocity) < 0;
}

/// Moves `a` across their line of approach until the two just touch.
Vector3 Sidestep(const Body& a, const Body& b) {
    const Vector3 offset = a.pos - b.pos;
    // The velocity of `b` as seen from `a`. Where only one of them may be moved, his own velocity
    // is left out, as if he stood still while the other came at him.
    const Vector3 motion = !a.canPush  ? -a.player.Velocity
                           : b.canPush ? b.player.Velocity - a.player.Velocity
                                       : b.player.Velocity;
    const Vector3 along = Engine::Normalized(motion);
    Vector3 across(along.z, 0, -along.x);
    // Turns `across` to the side on which `a` already is, so that he takes the shorter way round.
    // If he is dead in line, the first choice of side stands.
    if (offset.z * motion.x - offset.x * motion.z > 0) across = -across;

    const float reach = a.radius + b.radius;
    const float ahead = glm::dot(offset, along);
    // The push leaves the part of the offset along the motion as it is, and makes the part across
    // it just long enough for a total of `reach`. With a reach of 1.5, 0.9 ahead and 0.5 across,
    // the root is 1.2 and the push 0.7. The max keeps rounding from putting a negative number
    // under the root.
    return across * (std::sqrt(std::max(reach * reach - ahead * ahead, 0.0f)) - glm::dot(offset, across));
}

/// A grabbed pair moves as one.
void Push(Player& player, Vector3 push, const Player& pusher) {
    player.PushAmount += push;
    // A partner who is himself the pusher is left out: CheckForPush gives him the opposite push,
    // and this one would cancel it.
    if (Player* partner = player.Grab.Get(); partner && partner != &pusher) partner->PushAmount += push;
}

/// Separates the two if they touch, and says whether they did.
bool CheckForPush(const Body& a, const Body& b) {
    const Vector3 offset = a.pos - b.pos;
    const float reach = a.radius + b.radius;
    if (Engine::SqrLength(offset) > reach * reach) return false;

    // Straight apart, two players 1.2 from each other with a reach of 1.5 need 0.3. That is 0.15
    // each if both may be moved, or all of it for the one who gives way.
    Vector3 push = ShouldSidestep(a.player, b.player) ? Sidestep(a, b)
                                                      : Engine::Normalized(offset) * (reach - Engine::Length(offset));
    if (a.canPush && b.canPush) push /= 2;
    if (a.canPush) Push(a.player, push, b.player);
    if (b.canPush) Push(b.player, -push, a.player);
    return true;
}

Body FeelerOf(const Body& body) {
    // With the default overlap distance a body has a radius of 0.75, so its feeler is centred 0.75
    // ahead and has a radius of 0.3. It takes over canPush, so that right of way holds for feelers
    // too.
    return {body.player, body.pos + Engine::Normalized(body.player.Velocity) * body.radius,
            2 * body.radius * kFeelerScale, body.canPush};
}

void TryStartGrab(Player& a, Player& b) {
    if (!AreGrabPartners(a, b) || a.Grab || b.Grab) return;
    const bool canHold = a.GrabTarget ? PlayerOverlapResolver::CanHold(&a, &b) : PlayerOverlapResolver::CanHold(&b, &a);
    if (canHold) a.StartGrab(&b, true);
}

bool IsFreshDive(const Player& player) { return Engine::Time::LevelNow() - player.DiveTime < kFreshDiveSeconds; }

void Slide(Player& diver, Vector3 push) {
    // The landing spot moves with the push, so later pairs in the same pass are measured from the
    // new spot.
    diver.DiveGroundPos += push;
    diver.PushAmount += push;
}

/// Each pair that passes the test, in the list's order; the test may fail part of the way through.
template <class Test, class Action>
void ForEachPair(std::span<Player* const> players, Test test, Action action) {
    for (auto first = players.begin(); first != players.end(); ++first) {
        Player& a = **first;
        bool passes = test(a);
        // Starting one further on gives each pair once, and never a player with himself.
        for (auto second = first + 1; second != players.end() && passes; ++second) {
            if (Player& b = **second; test(b)) {
                action(a, b);
                passes = test(a);
            }
        }
    }
}

}  // namespace

ENGINE_REGISTER(PlayerOverlapResolver);

void PlayerOverlapResolver::Describe(Engine::Type<PlayerOverlapResolver>& type) {
    type.Field("m_overlapDist", &PlayerOverlapResolver::m_overlapDist)
        .Field("m_groundOverlapDist", &PlayerOverlapResolver::m_groundOverlapDist)
        .Field("m_groundOverlapForce", &PlayerOverlapResolver::m_groundOverlapForce);
}

void PlayerOverlapResolver::Tick(ePlayState playState, const PlayerList& players) {
    // Pushes and grabs move nobody in the step, so each stays where he was heading when it began.
    m_spots.Read(players);
    if (!IsChoiceState(playState)) {
        const bool isPassingPhase = playState == ePlayState::Snap || playState == ePlayState::Thrown;
        // Not even a feeler reaches further than this.
        const float range = m_overlapDist * (1 + 2 * kFeelerScale);
        const std::size_t count = m_spots.players.size();
        for (std::size_t first = 0; first < count; ++first) {
            Player& a = *m_spots.players[first];
            bool passes = a.CanRepelPlayers();
            // With the default distance the range is 2.1: two feelers, each 0.75 ahead of its
            // owner and 0.3 in radius, can touch when the owners are 1.5 + 0.6 apart. The count of
            // marks lets the inner loop end at the last of them.
            int near = passes ? m_spots.MarkNear(first, first + 1, range * range) : 0;
            for (std::size_t second = first + 1; near > 0 && passes; ++second) {
                if (!m_spots.isNear[second]) continue;
                --near;
                if (Player& b = *m_spots.players[second]; b.CanRepelPlayers()) {
                    ResolveStanding(a, b, isPassingPhase);
                    // A pass rush can floor him part of the way through.
                    passes = a.CanRepelPlayers();
                }
            }
        }
    }
    ForEachPair(
        m_spots.players, [](const Player& player) { return player.IsDiving(); },
        [this](Player& a, Player& b) { ResolveGround(a, b); });
}

void PlayerOverlapResolver::Spots::Read(const PlayerList& list) {
    const std::size_t count = list.size();
    players.resize(count);
    // Whole groups of kLanes from any player on, the last ones near nobody.
    for (std::vector<float>* axis : {&x, &y, &z}) {
        // A group may run up to three entries past the last player. These are refilled on each
        // read, as resizing alone could leave spots of a longer list there. NaN fails the range
        // comparison, so they are never marked.
        axis->resize(count + kLanes - 1);
        std::fill(axis->begin() + count, axis->end(), std::numeric_limits<float>::quiet_NaN());
    }
    isNear.resize(count + kLanes - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Player& player = *list[i];
        players[i] = &player;
        const Vector3 target = player.TargetPos();
        x[i] = target.x;
        y[i] = target.y;
        z[i] = target.z;
    }
}

int PlayerOverlapResolver::Spots::MarkNear(std::size_t of, std::size_t from, float sqrRange) {
    const float* const xs = x.data();
    const float* const ys = y.data();
    const float* const zs = z.data();
    int* const marks = isNear.data();
    const float ax = xs[of], ay = ys[of], az = zs[of];
    int near = 0;
    // Without a branch, so that a group is tested at once; summed as Engine::SqrLength sums.
    for (std::size_t group = from, count = players.size(); group < count; group += kLanes) {
        const float *gx = xs + group, *gy = ys + group, *gz = zs + group;
        int* const groupMarks = marks + group;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const float dx = ax - gx[lane], dy = ay - gy[lane], dz = az - gz[lane];
            const float sqrDistance = dx * dx + dy * dy + dz * dz;
            // Two players on exactly the same spot are not marked, since their offset gives no
            // direction for a push. The single & evaluates both sides and so needs no branch.
            groupMarks[lane] = (sqrDistance != 0) & (sqrDistance <= sqrRange);
            near += groupMarks[lane];
        }
    }
    return near;
}

bool PlayerOverlapResolver::CanHold(const PlayerHandle& holder, const PlayerHandle& target) {
    // The holder must be within 60 degrees of where the target faces: at 45 degrees the product is
    // about 0.71 and he can hold, at 90 it is 0 and he cannot.
    return glm::dot(Engine::Normalized(holder->CurrentPos - target->CurrentPos), target->Forward()) > kCos60Degrees;
}

void PlayerOverlapResolver::ResolveStanding(Player& a, Player& b, bool isPassingPhase) const {
    if (Engine::SqrLength(a.TargetPos() - b.TargetPos()) < m_overlapDist * m_overlapDist) TryStartGrab(a, b);

    // Outside the pass this is zero and both may be moved. At least one of them always may: a
    // quarterback as `a` against a lineman gives 2, which keeps `a` in place and leaves the whole
    // push to `b`.
    const int precedence = isPassingPhase ? RightOfWay(a) - RightOfWay(b) : 0;
    const Body bodyA{a, a.TargetPos(), m_overlapDist / 2, precedence <= 0};
    const Body bodyB{b, b.TargetPos(), m_overlapDist / 2, precedence >= 0};
    if (CheckForPush(bodyA, bodyB) || !isPassingPhase || !(IsSkillPlayer(a) || IsSkillPlayer(b))) return;

    const Body feelerA = FeelerOf(bodyA);
    const Body feelerB = FeelerOf(bodyB);
    // The tests stop at the first contact, so that a pair gets at most one push from its feelers.
    if (!CheckForPush(feelerA, bodyB) && !CheckForPush(bodyA, feelerB)) CheckForPush(feelerA, feelerB);
}

void PlayerOverlapResolver::ResolveGround(Player& a, Player& b) const {
    const Vector3 offset = a.DiveGroundPos - b.DiveGroundPos;
    const float distance = Engine::Length(offset);
    if (distance >= m_groundOverlapDist) return;

    // The push fades with distance: landing spots 1 metre apart, with the default 2.5 and a force
    // of 1, give 0.6, or 0.3 each if both dives are fresh. A diver who is no longer fresh stays
    // put and leaves all of it to the other; two such divers are not moved.
    Vector3 push = Engine::Normalized(offset) * (1 - distance / m_groundOverlapDist) * m_groundOverlapForce;
    if (IsFreshDive(a) && IsFreshDive(b)) push /= 2;
    if (IsFreshDive(a)) Slide(a, push);
    if (IsFreshDive(b)) Slide(b, -push);
}

}  // namespace Brim
