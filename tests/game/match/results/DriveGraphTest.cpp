/*
 * Checks where the results graph puts its copies of the Point, Line and Drive templates for a
 * given run of scores. Plot feeds running totals to an XML canvas through graph_data and gathers
 * the active children of the box into m_copies; Of then picks them out by template and side. Each
 * test plots once and compares positions, scales, angles and flags with values worked out by hand
 * from the 400 by 200 area. Of returns an empty list until Plot has run.
 */
#include "engine/ui/RectTransform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/results/ScoreLists.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

/// The graph's area is 400 by 200 about its centre, so that it runs from (-200, -100) to (200, 100).
constexpr const char* kGraph = R"(<Canvas><Box size="400 200"><Variables graph_data=""/>
    <DD_GraphResults variableName="graph_data" point="Point" line="Line" label="Drive"/>
    <Box name="Line" size="1 4"><Variables team="" is_winner="false" is_player="false"/></Box>
    <Box name="Point" size="16"><Variables team="" is_winner="false" is_player="false" is_last_point="false"/></Box>
    <Box name="Drive" size="0"><Variables play_index="0"/></Box>
  </Box></Canvas>)";

/// A copy of a template, as the graph placed it.
struct Copy {
    std::string kind;  ///< The template's name.
    Vector3 position;
    Vector3 scale;
    float angle;  ///< Degrees about the view axis.
    Handle<UIDataDictionary> variables;

    // Meant for Point and Line copies: the Drive template declares play_index and none of the
    // flags.
    bool Is(const char* variable) const { return variables->GetBool(variable); }
};

class DriveGraph : public FrameworkTest {
protected:
    /// Plots drives of these running totals, the first being the score before the first drive.
    void Plot(const std::vector<std::pair<int, int>>& totals) {
        List drives;
        // Index 0 is the origin of the graph and not a drive, so n totals plot n - 1 drives.
        for (int index = 0; index < std::ssize(totals); ++index)
            drives.Add(Value::From(CombinedPlayData{.driveIndex = index,
                                                    .player = {.totalScore = totals[index].first},
                                                    .opponent = {.totalScore = totals[index].second}}));
        const auto box = InstantiateXml(kGraph)->GetTransform()->GetChild(0);
        // The children are read straight after this, without a step between, so the graph has to
        // place its copies while the variable is being set.
        box->GetComponent<UIDataDictionary>()->SetVariable("graph_data", drives);
        // A copy's kind is its name up to the first bracket; a name without a bracket is kept
        // whole.
        m_copies.clear();
        // The templates themselves are put away.
        for (const Handle<Transform>& copy : box->Children())
            if (copy->GetSceneObject()->ActiveSelf())
                m_copies.push_back({copy->GetSceneObject()->Name().substr(0, copy->GetSceneObject()->Name().find('(')),
                                    copy->LocalPosition(), copy->LocalScale(), copy->LocalEulerAngles().z,
                                    copy->GetComponent<UIDataDictionary>()});
    }

    /// The copies of one template, for one side, in drive order.
    std::vector<Copy> Of(const std::string& kind, bool isPlayer = true) const {
        std::vector<Copy> copies;
        // A Drive label belongs to neither side, so it is let through before is_player, which its
        // template lacks, is read.
        for (const Copy& copy : m_copies)
            if (copy.kind == kind && (kind == "Drive" || copy.Is("is_player") == isPlayer)) copies.push_back(copy);
        return copies;
    }

    std::vector<Copy> m_copies;
};

TEST_F(DriveGraph, OneDriveStandsAtTheRightEdgeAtEachSidesShareOfTheHigherTotal) {
    Plot({{0, 0}, {7, 3}});

    const auto player = Of("Point", true), opponent = Of("Point", false);
    ASSERT_EQ(player.size(), 1u);
    ASSERT_EQ(opponent.size(), 1u);
    // The drives split the width into equal steps from -200, so a lone drive ends at -200 + 400 =
    // 200.
    EXPECT_FLOAT_EQ(player[0].position.x, 200);
    EXPECT_FLOAT_EQ(player[0].position.y, 100);
    EXPECT_FLOAT_EQ(opponent[0].position.x, 200);
    // The higher total, 7, fills the height, and 3 stands at 3/7 of it: -100 + 85.7 = -14.3.
    EXPECT_NEAR(opponent[0].position.y, -100 + 200 * 3 / 7.0f, 1e-3f);
    EXPECT_TRUE(player[0].Is("is_winner"));
    EXPECT_FALSE(opponent[0].Is("is_winner"));
    EXPECT_TRUE(player[0].Is("is_last_point"));
}

// With a highest total of 0 there is no share to take, so the points stay on the bottom edge at
// -100. The player has to be ahead to win, and a tie therefore marks the opponent.
TEST_F(DriveGraph, ANilNilMatchLiesAlongTheBottomAndMarksTheOpponentAsWinner) {
    Plot({{0, 0}, {0, 0}, {0, 0}});

    const auto player = Of("Point", true), opponent = Of("Point", false);
    ASSERT_EQ(player.size(), 2u);
    for (const Copy& point : player) EXPECT_FLOAT_EQ(point.position.y, -100);
    EXPECT_FLOAT_EQ(player[0].position.x, 0) << "the first of two drives is halfway";
    EXPECT_FALSE(player[0].Is("is_last_point"));
    EXPECT_TRUE(player[1].Is("is_last_point"));
    EXPECT_FALSE(player[0].Is("is_winner"));
    EXPECT_TRUE(opponent[0].Is("is_winner"));
}

TEST_F(DriveGraph, EachLineJoinsItsSidesPointsAndADriveWithoutPointsIsFlat) {
    Plot({{0, 0}, {0, 0}, {6, 0}});

    const auto lines = Of("Line");
    ASSERT_EQ(lines.size(), 2u);
    // From the origin to the first drive's point at the middle of the bottom edge.
    EXPECT_FLOAT_EQ(lines[0].position.x, -100);
    EXPECT_FLOAT_EQ(lines[0].position.y, -100);
    EXPECT_FLOAT_EQ(lines[0].scale.x, 200);
    // Half a turn makes no difference to a line, so the angle is taken modulo 180; adding 360
    // first keeps a negative one positive.
    EXPECT_NEAR(std::fmod(lines[0].angle + 360, 180), 0, 1e-3f);
    // Then up to the top right corner.
    EXPECT_FLOAT_EQ(lines[1].position.x, 100);
    EXPECT_FLOAT_EQ(lines[1].position.y, 0);
    // From (0, -100) to (200, 100) the line covers 200 each way, which is about 282.8 at 45
    // degrees.
    EXPECT_NEAR(lines[1].scale.x, std::hypot(200.0f, 200.0f), 1e-3f);
    EXPECT_NEAR(std::fmod(lines[1].angle + 360, 180), 45, 1e-3f) << "it lies along the rise";
}

TEST_F(DriveGraph, EachDriveIsLabelledUnderItsColumn) {
    Plot({{0, 0}, {3, 0}, {3, 7}});

    std::vector<std::pair<float, int>> labels;
    for (const Copy& label : Of("Drive")) labels.emplace_back(label.position.x, label.variables->GetInt("play_index"));
    // The origin gets no label, and play_index counts from 1: two drives give 1 at x 0 and 2 at x
    // 200.
    EXPECT_EQ(labels, (std::vector<std::pair<float, int>>{{0, 1}, {200, 2}}));
}

}  // namespace
}  // namespace Tests
