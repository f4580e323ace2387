/*
 * Loads small markup scenes, lets the engine lay them out, and reads back the sizes, positions and
 * dictionary variables that the components leave behind. The layout tests step frames between
 * loading and reading, because their results are taken after the engine has had its turn. The tab
 * and tile tests then call the components directly and read the variables at once, with no frame
 * in between. Tests that cover several cases load or fill the scene again for each one and put the
 * case into the failure message where it is needed.
 */
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/ui/shell/widgets/ToggleDataDictionary.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using LayoutUtilities = BindingTest;

// The preferred width is clamped between the limits, so 40 becomes 100 and 500 becomes 300. When
// the limits cross, the minimum wins: 150 between 200 and 100 gives 200. Without limits the result
// is 0, whatever is preferred.
TEST_F(LayoutUtilities, AWidthFitterTakesThePreferredWidthWithinItsLimits) {
    struct Case {
        const char* limits;
        float preferred;
        float width;
    };
    for (const Case& c :
         {Case{"MinWidth='100' MaxWidth='300'", 40, 100}, Case{"MinWidth='100' MaxWidth='300'", 220, 220},
          Case{"MinWidth='100' MaxWidth='300'", 500, 300}, Case{"MinWidth='200' MaxWidth='100'", 150, 200},
          Case{"", 150, 0}}) {
        // The authored width of 50 is none of the expected widths, so a match shows that the
        // fitter wrote it. The height of 20 has to survive.
        Load(fmt::format("<Box name='Pill' ignoreLayout='true' width='50' height='20'><WidthFitter {}/>"
                         "<Engine.LayoutElement m_preferredWidth='{}'/></Box>",
                         c.limits, c.preferred));
        Step(2);
        const RectTransform& rect = *Find("Pill")->GetComponent<RectTransform>();
        EXPECT_EQ(rect.GetRect().width, c.width) << c.limits << " for " << c.preferred;
        EXPECT_EQ(rect.GetRect().height, 20);
    }
}

// The axes are measured apart: 220 comes from the visible child and 90 from the hidden one. An
// axis that is not asked for keeps the holder's own 48.
TEST_F(LayoutUtilities, ABoxGrowsToItsLargestChildAlongTheAxesItIsAskedTo) {
    for (const auto& [axes, size] : {std::pair{"width='true'", Vector2(220, 48)},
                                     {"height='true'", Vector2(48, 90)},
                                     {"width='true' height='true'", Vector2(220, 90)}}) {
        // A hidden child counts as well.
        Load(fmt::format("<Box name='Holder' size='48 48' anchor='left'><ResizeToMaxChildRect {}/>"
                         "<Box size='220 30' anchor='left'/><Box size='100 90' anchor='left' active='false'/></Box>",
                         axes));
        Step();
        EXPECT_EQ(Find("Holder")->GetComponent<RectTransform>()->SizeDelta(), size) << axes;
    }
}

TEST_F(LayoutUtilities, ARectangleAsksForItsOwnSizeUnlessAnotherElementHasAnOpinion) {
    Load("<Box name='Plain' size='120 40' anchor='left'><ReportRectAsLayoutSize/></Box>"
         "<Box name='Told' size='120 40' anchor='left'><ReportRectAsLayoutSize/>"
         "<Engine.LayoutElement m_minWidth='60'/></Box>");
    Step();
    // The second argument picks the axis, 0 for width and 1 for height.
    EXPECT_EQ(LayoutUtility::SizeOf(*Find("Plain")->GetComponent<RectTransform>(), 0).min, 120);
    EXPECT_EQ(LayoutUtility::SizeOf(*Find("Plain")->GetComponent<RectTransform>(), 1).min, 40);
    // The explicit 60 replaces the rectangle's 120. Taking the larger of the two would give 120
    // here.
    EXPECT_EQ(LayoutUtility::SizeOf(*Find("Told")->GetComponent<RectTransform>(), 0).min, 60);
}

TEST_F(LayoutUtilities, ALayoutLaidOutOnceStaysAsItWas) {
    Load("<Row name='Frozen' spacing='0'><EnableDisableLayoutGroup/>"
         "<Box name='First' size='50 20'/><Box name='Second' size='50 20'/></Row>");
    Step(3);
    // By now the group has switched itself off. The positions compared below show that it placed
    // its children before doing so.
    const Handle<LayoutGroup> group = Find("Frozen")->GetComponent<LayoutGroup>();
    EXPECT_FALSE(group->IsEnabled());
    const float second = Find("Frozen/Second")->GetTransform()->LocalPosition().x;
    EXPECT_GT(second, Find("Frozen/First")->GetTransform()->LocalPosition().x);
    // A child that grows later moves nothing.
    Find("Frozen/First")->GetComponent<RectTransform>()->SetSizeDelta({150, 20});
    // Frames in which a live group would react: the first box went from 50 to 150 wide, which
    // would push the second along.
    Step(2);
    EXPECT_EQ(Find("Frozen/Second")->GetTransform()->LocalPosition().x, second);
}

TEST_F(LayoutUtilities, TabsComeBackToTheDefaultOnEnableOnlyWhenAskedTo) {
    for (const bool toDefault : {true, false}) {
        Load(fmt::format("<Box name='Tabs'><ToggleDataDictionary defaultTab='Table' setToDefaultOnEnable='{}'/>"
                         "<Variables tab=''/><Pressable name='Schedule' "
                         "onClick='ToggleDataDictionary.ToggleByObjectName(.)'/></Box>",
                         toDefault));
        Step();
        const Handle<SceneObject> tabs = Find("Tabs");
        const auto tab = [&] { return tabs->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("tab"); };
        EXPECT_EQ(tab(), Value("Table"));
        // The button is not pressed. The handler is called with the object it would receive, and
        // that object's name becomes the tab.
        tabs->GetComponent<Brim::ToggleDataDictionary>()->ToggleByObjectName(Find("Tabs/Schedule"));
        EXPECT_EQ(tab(), Value("Schedule"));
        // No frame passes between these two calls and the check, so the reset has to happen during
        // the enable itself.
        tabs->SetActive(false);
        tabs->SetActive(true);
        EXPECT_EQ(tab(), Value(toDefault ? "Table" : "Schedule"));
    }
}

TEST_F(LayoutUtilities, TheDefaultTabFollowsItsVariableAndIsTakenAtTheNextEnable) {
    Load("<Box name='Top'><Variables conference=''/><Box name='Tabs'>"
         "<ToggleDataDictionary setToDefaultOnEnable='true'/>"
         "<DD_SetToggleDefaultTabListener variableName='conference' dataDictionary='^'/><Variables "
         "tab=''/></Box></Box>");
    const Handle<SceneObject> tabs = Find("Top/Tabs");
    const auto tab = [&] { return tabs->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("tab"); };
    const auto conference = [&](const Value& value) {
        Find("Top")->GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("conference", value);
    };
    // Set before the first step, so that the default is already known when the tabs first take it.
    conference("QOM");
    Step();
    EXPECT_EQ(tab(), Value("QOM")) << "Taken at the start";
    conference("QEL");
    EXPECT_EQ(tab(), Value("QOM")) << "Not before the next enable";
    tabs->SetActive(false);
    tabs->SetActive(true);
    EXPECT_EQ(tab(), Value("QEL"));
    // A number also clears the earlier default, otherwise QEL would come back at the next enable.
    conference(3);
    tabs->SetActive(false);
    tabs->SetActive(true);
    EXPECT_EQ(tab(), Value("")) << "A value that is no text leaves no default";
}

TEST_F(LayoutUtilities, ATileHandsItsMemberRecordToTheChildThatShowsIt) {
    Load("<Box name='Tile'><DD_SetChildGridPopulatorItem childItem='Member'/>"
         "<Box name='Member'><PlayerListWidget/><Variables player_id='' name='' role='' score='0'/></Box></Box>");
    const auto member = Find("Tile/Member")->GetComponent<KW::Frontend::UIDataDictionary>();
    const struct {
        Dictionary record;
        const char* role;
    } cases[] = {
        {{{"player_id", "7"}, {"n", "Ana"}, {"role", 3}, {"score", 40}, {"join_ts", 5.0}}, "OWNER"},
        {{{"player_id", "8"}, {"n", "Bo"}, {"score", 2}}, "ROOKIE"},
    };
    for (const auto& c : cases) {
        // The same tile is filled twice. The second record has no role, so it must show ROOKIE
        // rather than keep the OWNER that role 3 gave the first. The record's n is shown under
        // name.
        Find("Tile")->GetComponent<KW::Frontend::IGridPopulatorItem>()->OnInitItem(0, c.record);
        EXPECT_EQ(member->GetVariable("player_id"), c.record.Get("player_id"));
        EXPECT_EQ(member->GetVariable("name"), c.record.Get("n"));
        EXPECT_EQ(member->GetVariable("score"), c.record.Get("score"));
        EXPECT_EQ(member->GetVariable("role"), Value(c.role));
    }
    EXPECT_FALSE(member->Declares("join_ts")) << "Only the names that the tile shows are copied";
}

}  // namespace
}  // namespace Tests
