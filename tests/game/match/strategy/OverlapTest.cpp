/*
 * Checks how far one tick of the overlap resolver pushes players apart, and which of them gives
 * way. Players of a single line-up are put at exact spots by Place and handed to Tick in a list.
 * The result is read from PushAmount, or from DiveGroundPos for a man who has gone down.
 */
#include <numeric>

#include "engine/core/Time.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "tests/game/match/strategy/LineUpTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class OverlapTest : public LineUpTest {
protected:
    OverlapTest() { LineUp("Crosswalk", "Canopy"); }

    // PreUpdate runs after the transform has moved and before the velocity is set, so the velocity
    // that the resolver sees is the one given here.
    PlayerHandle Place(std::string_view name, Vector3 position, Vector3 velocity = {}) const {
        const PlayerHandle player = Find(name);
        player->GetTransform()->SetPosition(position);
        player->PreUpdate();
        player->Velocity = velocity;
        return player;
    }

    Handle<PlayerOverlapResolver> m_resolver = Spawn<PlayerOverlapResolver>();
};

TEST_F(OverlapTest, WhoGivesWayDependsOnTheStateAndTheRoles) {
    using enum ePlayState;
    // The two stand one metre apart along x. Where they are pushed at all, the pushes add up to
    // half a metre: one man takes it whole, or each takes a quarter in opposite directions.
    const struct {
        ePlayState state;
        const char *a, *b;
        float pushA, pushB;
    } cases[] = {
        {Snap, "qb-0", "ol-0", 0, 0.5f},          {Snap, "wr-0", "qb-0", -0.5f, 0},
        {Thrown, "wr-0", "cb-0", 0, 0.5f},        {Snap, "ol-0", "de-0", -0.25f, 0.25f},
        {Snap, "wr-0", "te-0", -0.25f, 0.25f},    {Runner, "qb-0", "de-0", -0.25f, 0.25f},
        {ConversionChoice, "ol-0", "de-0", 0, 0},
    };
    for (const auto& [state, nameA, nameB, pushA, pushB] : cases) {
        const PlayerHandle a = Place(nameA, {0, 0, 0}), b = Place(nameB, {1, 0, 0});
        m_resolver->Tick(state, {a, b});
        EXPECT_FLOAT_EQ(a->PushAmount.x, pushA) << nameA << " " << nameB;
        EXPECT_FLOAT_EQ(b->PushAmount.x, pushB) << nameA << " " << nameB;
    }
}

TEST_F(OverlapTest, ACornerStepsAsideBeforeHeMeetsAReceiver) {
    const PlayerHandle receiver = Place("wr-0", {0, 0, 0}, {0, 0, 6});
    for (const float side : {0.1f, -0.1f}) {
        const PlayerHandle corner = Place("cb-0", {side, 0, 2}, {0, 0, -6});
        // Two metres is too far for a push outside a snap, so the step aside that follows comes
        // from the snap state and not from contact.
        m_resolver->Tick(ePlayState::Runner, {receiver, corner});
        EXPECT_EQ(corner->PushAmount, Vector3(0));

        m_resolver->Tick(ePlayState::Snap, {receiver, corner});
        EXPECT_EQ(receiver->PushAmount, Vector3(0));
        // The corner ends up on the side he already leans to. The root of 0.36 - 0.25 is about
        // 0.332, and as he is 0.1 off the line already, he is pushed by about 0.232.
        EXPECT_NEAR(corner->PushAmount.x, (std::sqrt(0.6f * 0.6f - 0.5f * 0.5f) - 0.1f) * Sign(side), 0.001f);
        EXPECT_NEAR(corner->PushAmount.z, 0, 0.001f);
    }
}

TEST_F(OverlapTest, GrabsStartOnlyFromTheFrontAndThePairThenMovesAsOne) {
    const PlayerHandle rusher = Place("de-0", {0, 0, 0});
    // The place that must not lead to a grab comes first, while the rusher is still free. The grab
    // made in the second round is kept for the check after the loop.
    for (const float z : {1.0f, -1.4f}) {
        const PlayerHandle blocker = Place("ol-0", {0, 0, z});
        blocker->GrabTarget = rusher;
        m_resolver->Tick(ePlayState::Snap, {blocker, rusher});
        EXPECT_EQ(rusher->Grab == blocker, z < 0);
    }

    // The blocker is two metres from the rusher and farther still from the linebacker, so nobody
    // touches him. The linebacker, one metre from the rusher, pushes that man by -0.25, and the
    // blocker gets the same push through the grab.
    const PlayerHandle blocker = Place("ol-0", {0, 0, -2});
    m_resolver->Tick(ePlayState::Runner, {blocker, Place("de-0", {0, 0, 0}), Place("lb-0", {1, 0, 0})});
    EXPECT_EQ(blocker->PushAmount, Vector3(-0.25f, 0, 0));
}

TEST_F(OverlapTest, InALineOfTheWholeFieldOnlyNeighboursPushWhereverTheyAreListed) {
    PlayerList line;
    for (const PlayerList* side : {&m_offence, &m_defence})
        std::ranges::copy_if(*side, std::back_inserter(line),
                             [](const PlayerHandle& p) { return p->CanRepelPlayers(); });
    ASSERT_GE(line.size(), 12u);
    const int count = static_cast<int>(line.size());
    // Neighbours on the ground lie far apart in the list; a step apart is near enough to touch, two are not.
    const auto spot = [count](int index) { return index * 7 % count; };
    // With no common factor the multiples of 7 reach every spot exactly once, so no two men share
    // a place.
    ASSERT_EQ(std::gcd(7, count), 1);
    for (int i = 0; i < count; ++i) Place(line[i]->GetName(), {static_cast<float>(spot(i)), 0, 0});

    m_resolver->Tick(ePlayState::Runner, line);
    for (int i = 0; i < count; ++i) {
        // A man inside the line is pushed by 0.25 from both sides, which cancels out; the two at
        // the ends have one neighbour and are pushed outwards.
        const float push = spot(i) == 0 ? -0.25f : spot(i) == count - 1 ? 0.25f : 0;
        EXPECT_FLOAT_EQ(line[i]->PushAmount.x, push) << line[i]->GetName();
    }
}

TEST_F(OverlapTest, OnlyFreshDiversSlideApart) {
    // Fresh divers 1.25 metres apart share half a metre of push and end 1.75 apart. When b has
    // been down for 0.8 seconds he stays where he is, and a takes the whole half metre.
    for (const auto& [ageB, pushA, pushB] : {std::tuple{0.0f, -0.25f, 0.25f}, {0.8f, -0.5f, 0}}) {
        const PlayerHandle a = Place("lb-0", {0, 0, 0}), b = Place("lb-1", {1.25f, 0, 0});
        for (const PlayerHandle& diver : {a, b}) diver->KnockedDown(Axis::Forward, eDive::Tackled, {});
        b->DiveTime = Time::Now() - ageB;
        // Standing men are not pushed in this state, as the table of cases above shows, so the
        // push here is due to the dive.
        m_resolver->Tick(ePlayState::ConversionChoice, {a, b});
        EXPECT_FLOAT_EQ(a->PushAmount.x, pushA);
        EXPECT_FLOAT_EQ(b->DiveGroundPos.x, 1.25f + pushB);
    }
}

}  // namespace
}  // namespace Tests
