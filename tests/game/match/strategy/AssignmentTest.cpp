/*
 * Checks who marks, blocks or lets go of whom once two sides from the playbook are lined up.
 * LineUp puts the sides on the field, and ResetPlay then gives them to the strategy with the plays
 * last applied, so it has to follow a LineUp. The blocking line and the cover assignment are also
 * tried alone, with pairs and places chosen by hand.
 */
#include "game/match/strategy/PlayerStrategy.h"
#include "tests/game/match/strategy/LineUpTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class AssignmentTest : public LineUpTest {
protected:
    void ResetPlay() {
        m_strategy->ResetPlay(m_plays->LastOffensive, m_plays->LastDefensive, m_offence, m_defence, {}, m_direction);
    }

    // Gives the marked receiver's name, or an empty string for a defender without one, and checks
    // on the way that the strategy and the defender's own PrimaryTarget agree.
    std::string MarkedBy(std::string_view defender) const {
        const PlayerHandle receiver = m_strategy->GetFocusReceiver(Find(defender));
        EXPECT_EQ(receiver, Find(defender)->PrimaryTarget);
        return receiver ? receiver->GetName() : "";
    }

    /// The first players of a side, moved to these places across the field.
    static PlayerList RowAt(PlayerList side, const std::vector<float>& places) {
        // Only the copied list is cut short; the handles still lead to the real players, who do
        // move. A side needs at least as many men as there are places.
        side.resize(places.size());
        for (size_t i = 0; i < places.size(); ++i) side[i]->CurrentPos = {places[i], 0, 0};
        return side;
    }

    Handle<PlayerStrategy> m_strategy = Spawn<PlayerStrategy>();
};

TEST_F(AssignmentTest, ManDefendersLeaveOutOrDoubleWhoeverLinesThemUpBest) {
    m_strategy->ManCoverageLookahead = 0;
    // Both directions of play are tried, as the marking must not depend on which way the attack
    // goes.
    for (const float z : {1.0f, -1.0f}) {
        m_direction = {0, 0, z};
        LineUp("Crosswalk", "Twin Locks");
        ResetPlay();
        EXPECT_EQ(MarkedBy("cb-0"), "wr-0");
        EXPECT_EQ(MarkedBy("lb-0"), "wr-2");
        EXPECT_EQ(MarkedBy("lb-1"), "te-0");
        EXPECT_EQ(MarkedBy("cb-1"), "wr-1");
        EXPECT_EQ(MarkedBy("fs-0"), "");
        EXPECT_TRUE(Find("rb-0")->CoveredBy.empty());

        LineUp("Crosswalk", "Shadow");
        ResetPlay();
        EXPECT_EQ(MarkedBy("cb-0"), "wr-0");
        EXPECT_EQ(MarkedBy("cb-1"), "wr-1");
        for (const char* name : {"wr-0", "wr-1", "wr-2", "te-0", "rb-0"})
            EXPECT_FALSE(Find(name)->CoveredBy.empty()) << name;
    }
}

TEST_F(AssignmentTest, BlockersGetTheirMarksOnlyInARunningPlay) {
    LineUp("Battering Ram", "Canopy");
    ResetPlay();
    EXPECT_FALSE(Find("te-0")->PrimaryTarget);

    m_plays->LastOffensive->IsRunningPlay = true;
    ResetPlay();
    EXPECT_EQ(Find("te-0")->PrimaryTarget, Find("lb-1"));
}

TEST_F(AssignmentTest, TheLineSlidesTowardsTheRushersAndIgnoresTheFarthest) {
    LineUp("Crosswalk", "Canopy");
    BlockingLine line;
    line.m_linesmen = RowAt(m_offence, {4, -4, -2, 0, 2});
    line.m_sackingThreats = RowAt(m_defence, {0, 2, 4});
    line.CalculateLinesmenAlignment();
    // The pairs are indices into the two sides. The man at -4 is nearest the threat at 0, the man
    // at 2 takes the threat at 2, and number 8, who is not in the line, still gets the first
    // threat.
    for (const auto& [lineman, threat] : {std::pair{1, 0}, {2, 0}, {3, 0}, {4, 1}, {0, 2}, {8, 0}})
        EXPECT_EQ(line.GetDefenderForLinesmen(m_offence[lineman]), m_defence[threat]) << lineman;

    line.m_linesmen = RowAt(m_offence, {0});
    line.m_sackingThreats = RowAt(m_defence, {-9, 1, 20});
    // The copy is taken before the calculation, which cuts the list of threats down.
    BlockingLine onReturn = line;
    line.CalculateLinesmenAlignment();
    EXPECT_EQ(line.m_sackingThreats, PlayerList{m_defence[1]});

    m_offence[1]->CurrentPos = {15, 0, 0};
    // With the carrier at 15 the threats at -9, 1 and 20 are 24, 14 and 5 metres off, so the last
    // one stays instead of the one beside the lineman.
    onReturn.CalculateLinesmenAlignment(m_offence[1]);
    EXPECT_EQ(onReturn.m_sackingThreats, PlayerList{m_defence[2]});
}

TEST_F(AssignmentTest, AZoneDefenderLetsGoOnlyWhenOthersAreEnough) {
    LineUp("Crosswalk", "Canopy");
    CoverAssignment cover;
    const PlayerHandle defender = Find("cb-0"), other = Find("fs-0"), receiver = Find("wr-0");
    cover.AddPair(defender, receiver);
    cover.AddPair(other, receiver);
    EXPECT_FALSE(cover.CanRelease(defender, receiver)) << "his only receiver";
    cover.AddPair(defender, Find("wr-1"));
    EXPECT_TRUE(cover.CanRelease(defender, receiver));
    cover.AddPair(other, Find("wr-2"));
    EXPECT_FALSE(cover.CanRelease(defender, receiver)) << "one man for two";
}

}  // namespace
}  // namespace Tests
