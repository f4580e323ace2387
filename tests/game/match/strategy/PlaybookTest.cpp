/*
 * Checks the playbook itself: a generated squad can field its plays, routes and zones are mirrored
 * as they should be, and a damaged playbook is refused with a useful message. The first checks
 * line plays up and look at where the players stand and run. The last one changes the text of the
 * playbook in memory and reads it again, so the file stays as it is.
 */
#include <algorithm>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Text.h"
#include "game/match/ball/Field.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/game/match/strategy/LineUpTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class PlaybookTest : public LineUpTest {
protected:
    /// The fault that the playbook has once `from` is replaced in it.
    static std::string FaultWith(std::string_view from, std::string_view to) {
        // A missing or unreadable playbook stops the test here, so it cannot pass for a fault in
        // the text.
        const std::string text = Tests::Required(
            ReadFile(Tests::Required(Assets::FindFile("Match/Playbook", {".xml"}), "the playbook")), "its file");
        try {
            Playbook::Read(ParseXml(Replace(text, from, to), "Playbook.xml"));
        } catch (const AssetError& error) {
            return error.what();
        }
        // An empty answer means that the changed playbook was accepted, and a caller who expects a
        // fault then fails.
        return {};
    }

    // The ball is on the middle line and the attack goes towards +z, so a sign of -1 asks for
    // places behind the line and 1 for places beyond it. The number of spots is passed in so that
    // a spot nobody filled is noticed.
    void ExpectSoundLineUp(const PlayerList& side, size_t spots, float sign) const {
        EXPECT_EQ(side.size(), spots);
        // Players who start nearer to one another than this would be pushed apart as soon as the
        // resolver ran.
        const float contact = PlayerOverlapResolver().m_overlapDist;
        for (const PlayerHandle& player : side) {
            EXPECT_GT(player->CurrentPos.z * sign, 0) << player->GetName() << " is offside";
            for (const Vector3& point : player->VisualRoute())
                EXPECT_LT(std::abs(point.x), Field::Instance()->m_halfWidth - 1) << player->GetName();
            for (const PlayerHandle& other : side)
                if (other != player)
                    EXPECT_GT(Distance(player->CurrentPos, other->CurrentPos), contact) << player->GetName();
        }
    }
};

TEST_F(PlaybookTest, ASquadCanFieldEveryPlayOnsideInBoundsAndApart) {
    for (const Ref<OffensivePlay>& play : m_plays->m_offensivePlays) {
        SCOPED_TRACE(play->m_name);
        // The other side is the same goal play throughout, since only the side under test is
        // examined.
        LineUp(play, m_plays->DefensiveGoalPlay);
        ExpectSoundLineUp(m_offence, play->m_players.size(), -1);
    }
    for (const Ref<DefensivePlay>& play : m_plays->m_defensivePlays) {
        if (play->m_name == Playbook::kKickOffNewRules) continue;  // Its line starts in the other half.
        SCOPED_TRACE(play->m_name);
        LineUp(m_plays->OffensiveGoalPlay, play);
        ExpectSoundLineUp(m_defence, play->m_players.size(), 1);
    }
}

TEST_F(PlaybookTest, RoutesAndZonesAreMirroredForTheLeftAndByFlip) {
    LineUp("Paper Cuts", "Picket Fence");
    // Multiplying by -1 in x reflects the point across the middle of the field and leaves height
    // and depth alone.
    EXPECT_EQ(Find("wr-0")->VisualRoute().back(), Find("wr-1")->VisualRoute().back() * Vector3(-1, 1, 1));
    EXPECT_GT(Find("wr-0")->VisualRoute().back().x, Find("wr-0")->StartPos().x);
    EXPECT_LT(Find("cb-0")->GetZoneCentre().x, 0);
    EXPECT_GT(Find("cb-1")->GetZoneCentre().x, 0);

    // The flip is seen on the back, whose route has to end left of the middle.
    LineUp("Crowbar", "Picket Fence");
    EXPECT_LT(Find("rb-0")->VisualRoute().back().x, 0);
}

// The first lesson's kicking side, set up as the lesson sets it: all seven cornerbacks take the field, the zones
// come in pairs mirrored across the field, and a returner who runs straight down the middle meets none of them.
TEST_F(PlaybookTest, TheReturnLessonsCoverMenMirrorEachOtherAroundAnOpenLane) {
    constexpr int kCoverMen = 7;
    MatchSetup().InitTutorialMatch(BrimStructure::eTeam::free_agent, BrimStructure::eTeam::free_agent, true);
    MatchSetup().AddTutorialPlayer(true, eRole::kr, 2, 0.5f);
    MatchSetup().AddTutorialPlayer(false, eRole::k, 4, 1);
    // Added one at a time, as the lesson does, so that the squad has a cornerback for each of the
    // seven spots.
    for (int i = 0; i < kCoverMen; ++i) MatchSetup().AddTutorialPlayer(false, eRole::cb, 4, 1);
    LineUp("Kick Off Tutorial", "Kick Off Tutorial");

    ASSERT_EQ(m_defence.size(), kCoverMen + 1);
    for (const PlayerHandle& player : m_defence) {
        const bool isKicker = player->GetName() == "k-0";
        EXPECT_EQ(player->Stats->m_role, isKicker ? eRole::k : eRole::cb) << player->GetName();
        if (isKicker) continue;
        // Seven men cannot pair off one to one, so it is enough that some other man's zone centre
        // lies at the mirrored point. A zone on the middle line is its own mirror image and would
        // need a second man there.
        const Vector3 mirrored = player->GetZoneCentre() * Vector3(-1, 1, 1);
        EXPECT_TRUE(std::ranges::any_of(m_defence, [&](const auto& other) {
            return other != player && Distance(other->GetZoneCentre(), mirrored) < 0.01f;
        })) << player->GetName();
    }
    const float yard = Field::Instance()->YardsToMetres();
    // The lane is sampled at every half yard from one goal line to the other, along x = 0.
    for (float yards = -50; yards <= 50; yards += 0.5f)
        for (const PlayerHandle& player : m_defence)
            EXPECT_FALSE(player->IsPointInZone({0, 0, yards * yard})) << player->GetName() << " at " << yards;
}

TEST_F(PlaybookTest, RefusesWhatWouldStallAMatch) {
    // A case swaps one piece of text and names a part of the message that must follow. Renaming
    // Canopy, for instance, leaves the plays that call for it without their reply. The text to
    // replace has to match the playbook exactly, or nothing changes and no fault is found.
    const struct {
        const char *from, *to, *fault;
    } cases[] = {
        {R"(<Defence name="Canopy")", R"(<Defence name="Awning")", "no Defence named Canopy"},
        {R"(run="Four Corners |)", R"(run=" |)", "no Defence named"},
        {R"(<Hard defence="Four Corners")", R"(<Hard defence="Five")", "no Defence named Five"},
        {R"(type="LongPass")", R"(type="Tutorial")", "replies"},
        {R"(type="Run")", R"(type="ShortPass")", "no Run for long yards"},
        {R"(<Play name="Kick Off 2024")", R"(<Play name="Other")", "Kick Off 2024"},
        {R"(<Defence name="Field Goal" type="FieldGoal")", R"(<Defence name="Field Goal")", "field goal"},
        {R"(name="Crowbar")", R"(name="Snowplough")", "already a Play named Snowplough"},
        {R"(h_0="0 -6.4")", "", "needs h_0"},
        {R"(h_0="0 -6.4")", R"(h_0="0 -6.4" wr_0="9 -1")", "at most 9"},
        {R"(h_0="0 -6.4")", R"(h_1="0 -6.4")", "where h_0 should"},
        {R"(h_0="0 -6.4")", R"(h_0="0")", "not a point"},
        {"block:lb_0", "block:lb_2", "no lb_2 to block"},
        {R"(lb_0="man:wr_4")", R"(lb_0="man:")", "Name the attacker"},
        {R"(rb_0="dive")", R"(rb_1="dive")", "has no rb_1"},
        {R"(rb_0="dive")", R"(rb_0="jive")", "no Route named jive"},
        {R"(blockAt="0")", R"(blockAt="3")", "no such point"},
    };
    for (const auto& [from, to, fault] : cases) {
        const std::string found = FaultWith(from, to);
        // The message must begin with the name of the file, so that whoever edits the playbook
        // knows where to look, and it must also tell what is wrong.
        EXPECT_TRUE(found.starts_with("Playbook.xml:") && Contains(found, fault)) << to << " gave: " << found;
    }
}

}  // namespace
}  // namespace Tests
