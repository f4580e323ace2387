/*
 * Checks where layout groups, fitters and labels put rectangles, and that layout runs again only
 * when something calls for it. A test builds a small tree, changes sizes, components or text,
 * steps a frame so that pending layout is done, and compares rounded screen places. Places count
 * from the bottom left while groups fill from the top, so many expected heights are the parent's
 * height less what lies above. One test also records what the drawing phase finds, to show that
 * layout is finished before a frame is drawn.
 */
#include "engine/core/Global.h"
#include "engine/scene/Frame.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "tests/support/engine/PointerTest.h"

namespace Engine {
namespace {

/// Gives its label a text when it starts, as a component that fills in a screen's words does.
struct Wording : Component {
    void Start() override { GetComponent<Text>()->SetText("Third down"); }
};

/// Shows its target in its update, as a screen that another's button opens.
struct Opener : Component {
    void Update() override {
        // The target is emptied before it is activated, so the object is switched on once and not
        // again in later updates.
        if (target) std::exchange(target, {})->SetActive(true);
    }

    Handle<SceneObject> target;
};

/// What the frame's drawing finds: the width of the area that a test watches, and the text of the label in it.
Global<Handle<RectTransform>> g_watched;
Global<std::pair<float, std::string>> g_drawn;
// Registered for the draw phase of the frames in all tests here, so it does nothing unless a test
// has set the watched area. The search is told to take in inactive labels, since the label is
// still switched off when the first frame is drawn.
const FrameSystem g_drawingNote(ePhase::Draw, [] {
    if (!*g_watched) return;
    *g_drawn = {(*g_watched)->GetRect().width, (*g_watched)->GetComponentInChildren<Text>(true)->GetText()};
});

class LayoutTest : public Tests::PointerTest {
protected:
    template <class T>
    static Handle<T> Add(const Handle<RectTransform>& rect) {
        return rect->GetSceneObject()->AddComponent<T>();
    }

    // The cell starts with an empty rectangle; its size comes from the group, by way of the
    // element's values. The width reads as minimum, preferred, flexible, and those left out keep
    // their defaults.
    Handle<RectTransform> AddCell(const Handle<RectTransform>& parent, LayoutSize width, float height = 10) {
        const Handle<RectTransform> cell = AddArea("Cell", {}, parent);
        const Handle<LayoutElement> element = Add<LayoutElement>(cell);
        element->SetMinWidth(width.min);
        element->SetPreferredWidth(width.preferred);
        element->SetFlexibleWidth(width.flexible);
        element->SetPreferredHeight(height);
        return cell;
    }

    // Gives x, y, width and height, rounded so that small fractions in the layout don't matter.
    static std::array<int, 4> PlaceOf(const Handle<RectTransform>& rect) {
        const Rect area = rect->ScreenRect({});
        return {RoundToInt(area.x), RoundToInt(area.y), RoundToInt(area.width), RoundToInt(area.height)};
    }
};

TEST_F(LayoutTest, RowGrowsChildrenFromMinimumToPreferredThenByFlexibility) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 100, 50});
    const auto group = Add<HorizontalLayoutGroup>(row);
    group->SetSpacing(10);
    // Left, top, right, bottom: the first cell stands at x 5, and its y is 50 - 2 - 10 = 38.
    group->SetPadding({5, 2, 15, 0});
    const Handle<RectTransform> first = AddCell(row, {20, 60, 1});
    const Handle<RectTransform> second = AddCell(row, {40, 100, 3});

    // Padding and spacing take 30 of the width. At 50 the cells keep their minimums and overflow.
    // At 140 there are 110 left, which is 50 of the 100 between the minimums (60) and the
    // preferred widths (160), so each cell grows half way: 40 and 70. At 190 both have what they
    // prefer. At 230 the 40 to spare are shared 1 to 3, giving 70 and 130.
    for (auto [width, firstWidth, secondWidth] :
         {std::tuple{50, 20, 40}, {140, 40, 70}, {190, 60, 100}, {230, 70, 130}}) {
        row->SetOffsets({0, 0}, {width, 50});
        Step();
        EXPECT_EQ(PlaceOf(first), (std::array{5, 38, firstWidth, 10})) << width;
        EXPECT_EQ(PlaceOf(second), (std::array{15 + firstWidth, 38, secondWidth, 10})) << width;
    }
}

TEST_F(LayoutTest, AChildKeepsToItsMaximumAndTheOthersShareWhatItLeaves) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 100, 50});
    const auto group = Add<HorizontalLayoutGroup>(row);
    group->SetSpacing(10);
    group->SetChildAlignment(eTextAnchor::MiddleCenter);
    group->SetChildStretch(true);
    const Handle<RectTransform> capped = AddCell(row, {0, 20, 3});
    const Handle<RectTransform> other = AddCell(row, {0, 20, 1});
    const Handle<LayoutElement> cappedElement = capped->GetComponent<LayoutElement>();
    cappedElement->SetMaxWidth(60);
    cappedElement->SetMaxHeight(8);
    cappedElement->SetFlexibleHeight(1);
    // Stops the group from stretching this cell, which therefore keeps its height of 10 and is
    // centred at y 20, while the capped one is 8 high at y 21.
    other->GetComponent<LayoutElement>()->SetFlexibleHeight(0);

    // Below its maximum the capped cell takes its share; past it, the other takes the rest. Across the row, the capped
    // cell stretches no further than its maximum.
    for (auto [width, cappedWidth, otherWidth] :
         std::initializer_list<std::tuple<int, int, int>>{{90, 50, 30}, {150, 60, 80}, {250, 60, 180}}) {
        row->SetOffsets({0, 0}, {width, 50});
        Step();
        EXPECT_EQ(PlaceOf(capped), (std::array{0, 21, cappedWidth, 8})) << width;
        EXPECT_EQ(PlaceOf(other), (std::array{cappedWidth + 10, 20, otherWidth, 10})) << width;
    }
    // When every flexible child is capped, what is left over goes to the alignment.
    other->GetComponent<LayoutElement>()->SetMaxWidth(40);
    Step();
    // The row is still 250 wide and its content 60 + 10 + 40 = 110. Half of the remaining 140 goes
    // before the first cell, which puts it at 70.
    EXPECT_EQ(PlaceOf(capped), (std::array{70, 21, 60, 8}));
    EXPECT_EQ(PlaceOf(other), (std::array{140, 20, 40, 10}));
}

TEST_F(LayoutTest, AMaximumComesAndGoesWithItsElement) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 200, 50});
    Add<HorizontalLayoutGroup>(row);
    const Handle<RectTransform> cell = AddCell(row, {0, 20, 1});
    Step();
    EXPECT_EQ(PlaceOf(cell)[2], 200);

    // The element with the maximum of 50 is destroyed before the second pass, where a negative
    // value means no maximum. The cell must then fill the 200 again, with nothing left over from
    // the earlier limit.
    for (const float most : {50.0f, -1.0f}) {
        cell->GetComponent<LayoutElement>()->DestroyImmediate();
        const Handle<LayoutElement> element = Add<LayoutElement>(cell);
        element->SetPreferredWidth(20);
        element->SetFlexibleWidth(1);
        element->SetMaxWidth(most);
        Step();
        EXPECT_EQ(PlaceOf(cell)[2], most < 0 ? 200 : 50) << most;
    }
}

TEST_F(LayoutTest, NestedGroupsFollowTheirChildrenAndThenRest) {
    const Handle<RectTransform> column = AddArea("Column", {0, 0, 200, 0});
    // With the pivot at the bottom the column grows upwards from y 0, which keeps the expected
    // places simple.
    column->SetPivot({0.5f, 0});
    Add<VerticalLayoutGroup>(column)->SetChildAlignment(eTextAnchor::UpperCenter);
    Add<ContentSizeFitter>(column)->SetVerticalFit(ContentSizeFitter::eFitMode::PreferredSize);
    const Handle<RectTransform> row = AddArea("Row", {}, column);
    Add<HorizontalLayoutGroup>(row);
    const Handle<RectTransform> tall = AddCell(row, {0, 40}, 70);
    const Handle<RectTransform> low = AddCell(row, {0, 60}, 30);
    const Handle<RectTransform> last = AddCell(column, {0, 20}, 5);
    Step();
    // The row is as high as its tallest cell, 70, and the last cell adds 5. The row's 100 of width
    // is centred in 200 and starts at 50, so the low cell stands at 50 + 40 = 90. Its top is at 75
    // and its bottom at 45.
    EXPECT_EQ(column->GetRect().height, 75);
    EXPECT_EQ(PlaceOf(low), (std::array{90, 45, 60, 30}));

    const int rebuilds = LayoutRebuilder::RebuildCount();
    // Nothing has changed, so idle frames must not rebuild. A fitter and a group that kept setting
    // each other off would show up here.
    Step(3);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), rebuilds);

    tall->GetSceneObject()->SetActive(false);
    last->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Applies both changes at once, without a frame. Only the low cell still counts: 60 wide,
    // centred at 70, in a column that has shrunk to 30.
    LayoutRebuilder::ForceRebuildImmediate(*column);
    EXPECT_EQ(PlaceOf(low), (std::array{70, 0, 60, 30}));
}

TEST_F(LayoutTest, ComponentsAddedOrDestroyedAfterALayoutTakePartInTheNext) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 200, 0});
    row->SetPivot({0.5f, 0});
    Add<HorizontalLayoutGroup>(row);
    const Handle<RectTransform> cell = AddCell(row, {0, 60}, 10);
    Step();
    EXPECT_EQ(PlaceOf(cell)[2], 60);
    // Without a fitter the row keeps its own height of 0, whatever its cell prefers.
    EXPECT_EQ(row->GetRect().height, 0);

    // A second element on the same object: its 90 prevails over the first one's 60, while the
    // height of 10 still comes from the first.
    const Handle<LayoutElement> wider = Add<LayoutElement>(cell);
    wider->SetPreferredWidth(90);
    Add<ContentSizeFitter>(row)->SetVerticalFit(ContentSizeFitter::eFitMode::PreferredSize);
    Step();
    EXPECT_EQ(PlaceOf(cell)[2], 90);
    EXPECT_EQ(row->GetRect().height, 10);

    wider->DestroyImmediate();
    // Once the wider element is gone, this finds the original one, whose width of 60 counts again.
    cell->GetComponent<LayoutElement>()->SetPreferredHeight(30);
    Step();
    EXPECT_EQ(PlaceOf(cell)[2], 60);
    EXPECT_EQ(row->GetRect().height, 30);
}

TEST_F(LayoutTest, ALabelIsLaidOutAgainOnlyWhenItsNewTextTakesOtherRoom) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 300, 0});
    row->SetPivot({0.5f, 0});
    Add<HorizontalLayoutGroup>(row);
    Add<ContentSizeFitter>(row)->SetVerticalFit(ContentSizeFitter::eFitMode::PreferredSize);
    const Handle<RectTransform> area = AddArea("Label", {}, row);
    const Handle<Text> label = Add<Text>(area);
    label->SetText("ab");
    const Handle<RectTransform> after = AddCell(row, {0, 20});
    Step();

    // Each text is compared with the one before it, so the order matters. "ba" takes the same room
    // as "ab" and needs no layout, nor does swapping two lines of equal width; another letter or
    // another line does.
    for (const auto& [text, isLaidOut] :
         {std::pair{"ba", false}, {"abc", true}, {"ab", true}, {"ab\nba", true}, {"ba\nab", false}, {"", true}}) {
        // Read anew in each pass, because the forced rebuild below raises the count too.
        const int rebuilds = LayoutRebuilder::RebuildCount();
        label->SetText(text);
        Step();
        EXPECT_EQ(LayoutRebuilder::RebuildCount() > rebuilds, isLaidOut) << text;
        // Whether laid out or not, everything stands where a layout from scratch puts it.
        const auto places = std::array{PlaceOf(area), PlaceOf(after), PlaceOf(row)};
        LayoutRebuilder::ForceRebuildImmediate(*row);
        EXPECT_EQ((std::array{PlaceOf(area), PlaceOf(after), PlaceOf(row)}), places) << text;
        // An empty text still has one line.
        EXPECT_EQ(label->Layout().Lines().size(), std::ranges::count(std::string(text), '\n') + 1) << text;
    }
}

TEST_F(LayoutTest, ALabelShownDuringAFrameIsWordedAndLaidOutBeforeThatFrameIsDrawn) {
    const Handle<RectTransform> row = AddArea("Row", {0, 0, 0, 30});
    Add<HorizontalLayoutGroup>(row);
    Add<ContentSizeFitter>(row)->SetHorizontalFit(ContentSizeFitter::eFitMode::PreferredSize);
    const Handle<RectTransform> area = AddArea("Label", {}, row);
    area->GetSceneObject()->SetActive(false);
    Add<Text>(area);
    Add<Wording>(area);
    const Handle<Opener> opener = Spawn<Opener>("Opener");
    *g_watched = row;
    Frame::SetDrawing(true);
    Step();
    EXPECT_EQ(g_drawn->first, 0);

    opener->target = area->GetSceneObject();
    // Within this one frame the opener activates the label, the label's start sets its text, and
    // the row is fitted to it, all before the drawing phase reads the width.
    Step();
    EXPECT_EQ(g_drawn->second, "Third down");
    EXPECT_GT(g_drawn->first, 50);
    const float drawnWidth = g_drawn->first;
    Step();
    // An unchanged width shows that the first drawn frame was already final, not corrected a frame
    // later.
    EXPECT_EQ(g_drawn->first, drawnWidth);
    Frame::SetDrawing(false);
}

TEST_F(LayoutTest, GridWrapsToItsWidthAndNoticesBarePlaceholders) {
    const Handle<RectTransform> grid = AddArea("Grid", {0, 0, 250, 0});
    grid->SetPivot({0.5f, 0});
    const auto group = Add<GridLayoutGroup>(grid);
    group->SetCellSize({100, 50});
    group->SetSpacing({10, 20});
    Add<ContentSizeFitter>(grid)->SetVerticalFit(ContentSizeFitter::eFitMode::PreferredSize);
    // These cells have no component besides their transform, so the grid has to count them without
    // any layout element.
    for (int i = 0; i < 5; ++i) SceneObject::Create<RectTransform>("Cell", grid);
    const Handle<RectTransform> fourth = grid->GetChild(3).As<RectTransform>();
    Step();
    // Two columns take 210 of the 250 and a third would need 320, so five cells make three rows,
    // 190 high. The fourth cell is second in the second row: x 110, y 190 - 70 - 50 = 70.
    EXPECT_EQ(PlaceOf(fourth), (std::array{110, 70, 100, 50}));

    grid->GetChild(0)->GetSceneObject()->SetActive(false);
    Step();
    // With the first cell inactive, the fourth moves up to third place and begins the second of
    // two rows.
    EXPECT_EQ(PlaceOf(fourth), (std::array{0, 0, 100, 50}));

    group->SetConstraint(GridLayoutGroup::eConstraint::FixedRowCount);
    group->SetConstraintCount(1);
    Step();
    // A fixed single row ignores the grid's width: the third place starts at 2 * 110 = 220 and
    // runs past the edge at 250.
    EXPECT_EQ(PlaceOf(fourth), (std::array{220, 0, 100, 50}));
}

TEST_F(LayoutTest, AspectFitterFollowsItsParent) {
    const Handle<RectTransform> frame = AddArea("Frame", {0, 0, 300, 100});
    const Handle<RectTransform> picture = AddArea("Picture", {}, frame);
    const auto fitter = Add<AspectRatioFitter>(picture);
    fitter->SetAspectRatio(2);
    fitter->SetAspectMode(AspectRatioFitter::eAspectMode::FitInParent);
    Step();
    // Height is the tighter limit: 100 high at a ratio of 2 gives 200 wide, centred in 300. In the
    // square frame below, width is the limit instead, giving 100 by 50.
    EXPECT_EQ(PlaceOf(picture), (std::array{50, 0, 200, 100}));

    frame->SetOffsets({0, 0}, {100, 100});
    Step();
    EXPECT_EQ(PlaceOf(picture), (std::array{0, 25, 100, 50}));
}

}  // namespace
}  // namespace Engine
