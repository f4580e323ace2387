/*
 * Checks how lists of data become items on screen: full lists, recycled scroll lists, children
 * placed by hand and offscreen markers. A case loads XML with an item template, sets the bound
 * "rows" variable or calls Populate, and then compares the visible labels, read from top to
 * bottom, with the expected text. Small witness components record what an item sees at the moment
 * it is given data. The recycling cases rely on fixed sizes, rows of 100 in a window of 250, so
 * that the visible rows can be worked out from the scroll offset.
 */
#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/lists/UIGridPopulator.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Frontend::UIBasePopulator;

/// Notes the width of its item whenever the item is given its data.
class WidthWitness final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int, const Value&) override {
        // The width is read during the call, so it shows whether the list was laid out before the
        // data was handed over, not merely afterwards.
        widths.push_back(GetTransform().As<RectTransform>()->GetRect().width);
    }

    std::vector<float> widths;
};
ENGINE_REGISTER(WidthWitness);

/// A marker that makes itself known to the populator that shows it.
class MarkerWitness final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int, const Value&) override {
        // Runs again whenever the item gets data, so populating twice registers the same marker
        // twice. The populator has to keep it once.
        GetComponentInParent<KW::Frontend::OffscreenIndicatorPopulator>()->RegisterIndicator(GetTransform());
    }
};
ENGINE_REGISTER(MarkerWitness);

/// Notes each index and data that its object is given, in one journal for all.
class InitWitness final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        *journal += Format("{0}:{1} ", index, data.IsNull() ? "none" : data.ToString());
    }

    std::shared_ptr<std::string> journal;
};
ENGINE_REGISTER(InitWitness);

// Rows(2, 1000) gives two dictionaries with n = 1000 and n = 1001. A count of 0 gives an empty
// list.
List Rows(int count, int first = 0) {
    List rows;
    for (int i = 0; i < count; ++i) rows.Add(Dictionary{{"n", first + i}});
    return rows;
}

constexpr const char* Row = R"(<Row height="100"><Variables n=""/><Label text="{n}"/></Row>)";

struct PopulatorTest : BindingTest {
    /// The active labels, from the top of the screen down.
    std::string Labels() const {
        // Without an argument this skips inactive objects, so hidden items and the template don't
        // appear in the result.
        auto labels = m_root->GetComponentsInChildren<Text>();
        // The y axis points up, so the negated y puts the highest label first. The sort is stable,
        // which keeps labels at the same height in their hierarchy order.
        std::ranges::stable_sort(labels, {}, [](const auto& label) { return -label->GetTransform()->Position().y; });
        std::string shown;
        // A space follows every label, even an empty one. A row whose last label is empty
        // therefore ends in two spaces.
        for (const Handle<Text>& label : labels) shown += label->PlainText() + " ";
        return shown;
    }
    // With no spacing, row i covers 100 * i to 100 * i + 100, and the window of 250 shows three
    // rows at the top, the third only by half.
    void LoadScrollList() {
        Load(std::string(R"(<Box height="250" anchor="top"><ScrollList spacing="0" items="{rows}">)") + Row +
             "</ScrollList></Box>");
        Step();
    }
    void ScrollTo(float y) {
        // A positive y moves the content up, so y is the distance scrolled down. The step lets the
        // list react to it.
        First<ScrollView>()->content->SetAnchoredPosition({0, y});
        Step();
    }
};

TEST_F(PopulatorTest, ChildrenThatAreAlreadyThereAreDealtTheListInOrderAndTheRestGetNothing) {
    Load(R"(<Box name="Hand"><DD_PopulateChildIGridPopulatorItems variableName="cards"/>
            <Box name="A"/><Box name="Plain"/><Box name="B"/><Box name="C"/></Box>)");
    const auto journal = std::make_shared<std::string>();
    // Plain gets no witness and so takes no element: B, not Plain, receives index 1.
    for (const char* name : {"Hand/A", "Hand/B", "Hand/C"}) Find(name)->AddComponent<InitWitness>()->journal = journal;
    // Five cards for three takers drop the last two. One card leaves B and C with null data, which
    // the journal writes as "none", so they are still told.
    for (const auto& [cards, dealt] :
         {std::pair{List{"x", "y", "z", "extra", "more"}, "0:x 1:y 2:z "}, {List{"x"}, "0:x 1:none 2:none "}}) {
        journal->clear();
        Set("cards", cards);
        EXPECT_EQ(*journal, dealt);
    }
}

TEST_F(PopulatorTest, AFullListGrowsShrinksAndWaitsUntilItIsActive) {
    Load(std::string(R"(<Column name="List" items="{rows}">)") + Row + "</Column>");
    Set("rows", Rows(25));
    Set("rows", Rows(3));
    EXPECT_EQ(Labels(), "0 1 2 ");
    // Shrinking from 25 rows to 3 hides the surplus items but keeps them, so the item count stays
    // at 25.
    EXPECT_EQ(First<UIBasePopulator>()->GetItemCount(), 25);

    Find("List")->SetActive(false);
    // Two lists arrive while the column is inactive. Only the later one, with a single row, may
    // show once it is active again.
    First<UIBasePopulator>()->Populate(Rows(5));
    First<UIBasePopulator>()->Populate(Rows(1));
    Find("List")->SetActive(true);
    EXPECT_EQ(Labels(), "0 ");
    Set("rows", Rows(0));
    EXPECT_EQ(Labels(), "");
}

TEST_F(PopulatorTest, NewDataForTheSameItemsIsLaidOutAtMostOnceUnlessTheListsLayoutChangedMeanwhile) {
    Load(std::string(R"(<Column name="List" width="300" items="{rows}"><Row height="100"><WidthWitness/>)") +
         R"(<Variables n=""/><Label text="{n}"/></Row></Column>)");
    Set("rows", Rows(2));
    Step();
    // The counter is a running total, so only the difference across the next call means anything.
    const int rebuilds = LayoutRebuilder::RebuildCount();
    Set("rows", Rows(2));
    EXPECT_EQ(LayoutRebuilder::RebuildCount() - rebuilds, 0) << "nothing in the items asked for a layout";

    // No step follows the resize, so the populator itself must bring the layout up to date before
    // it hands out data.
    Find("List")->GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(0, 500);
    Set("rows", Rows(2));
    const auto witness = First<UIBasePopulator>()->GetItem(1)->GetComponent<WidthWitness>();
    // The second item was given data three times: twice at a width of 300, and once after the list
    // had grown to 500.
    EXPECT_THAT(witness->widths, testing::ElementsAre(300, 300, 500));
}

TEST_F(PopulatorTest, NewDataForTheSameItemsIsLaidOutWhenItTakesOtherRoom) {
    Load(std::string(R"(<Column name="List" width="300" items="{rows}"><Row height="100">)") +
         R"(<Variables n=""/><Label text="{n}"/><Label text="after"/></Row></Column>)");
    Set("rows", Rows(2));
    Set("rows", Rows(2));
    Step();
    // Child 1 is the label "after", whose x depends on how wide the number before it is. That
    // makes a missed layout visible.
    const auto after = [&] { return First<UIBasePopulator>()->GetItem(1)->GetTransform()->GetChild(1)->Position(); };
    const float before = after().x;
    // The same labels, wider ones, and the same wider ones again.
    for (const auto& [first, rebuilt] : {std::pair{0, 0}, {1000, 1}, {1000, 0}}) {
        const int rebuilds = LayoutRebuilder::RebuildCount();
        Set("rows", Rows(2, first));
        EXPECT_EQ(LayoutRebuilder::RebuildCount() - rebuilds, rebuilt) << first;
        EXPECT_EQ(Labels(), Format("{0} after {1} after ", first, first + 1));
        EXPECT_EQ(after().x > before, first > 0) << first;
    }
}

TEST_F(PopulatorTest, ARecycledListHandsItsFewItemsFromPlaceToPlace) {
    LoadScrollList();
    Set("rows", Rows(1000));
    EXPECT_EQ(Labels(), "0 1 2 ");
    // 1000 rows of 100 each, although only three items exist to show them.
    EXPECT_EQ(First<ScrollView>()->content->GetRect().height, 100'000);

    std::string events;
    const auto note = [&](const char* sign) {
        // The sign is captured by value, because the parameter of the outer lambda is gone by the
        // time an event arrives.
        return [&events, sign](const Handle<Transform>&, const Value& data) {
            events += sign + data.AsDictionary().At("n").ToString();
        };
    };
    First<UIBasePopulator>()->OnBecameInvisibleEvent.Add(m_root, note("-"));
    First<UIBasePopulator>()->OnBecameVisibleEvent.Add(m_root, note("+"));
    // The window now covers 110 to 360. Row 0 ended at 100 and leaves, row 3 begins at 300 and
    // enters, and the leaving is reported first.
    ScrollTo(110);
    EXPECT_EQ(events, "-0+3");
    // A jump far beyond the window: 50'010 to 50'260 touches rows 500, 501 and 502, with no new
    // items made.
    ScrollTo(50'010);
    EXPECT_EQ(Labels(), "500 501 502 ");
    EXPECT_EQ(m_root->GetComponentsInChildren<Text>(true).size(), 4u) << "three items and their template";

    // The content shrinks to 200 while the view is still scrolled to 50'010. The two seconds give
    // it time to come back to the top.
    Set("rows", Rows(2));
    StepSeconds(2);
    EXPECT_EQ(Labels(), "0 1 ");
}

TEST_F(PopulatorTest, ARowTakenAgainShowsNothingOfTheElementBefore) {
    // The tag has a first value; the note has none, and its label stays empty until an element gives one.
    Load(R"(<Box height="250" anchor="top"><ScrollList spacing="0" items="{rows}">
              <Row height="100"><Variables n="" tag="plain" note=""/>
                <Label text="{n}"/><Label text="{tag}"/><Label text="{note}"/></Row>
            </ScrollList></Box>)");
    Step();
    // Only the first row has a tag of its own, and a note only if asked for, so anything of either
    // on another row is left over from that one.
    const auto rows = [](bool noted) {
        List rows = Rows(6);
        rows.At(0).AsDictionary().Set("tag", "gold");
        if (noted) rows.At(0).AsDictionary().Set("note", "new");
        return rows;
    };
    Set("rows", rows(true));
    Step();
    EXPECT_EQ(Labels(), "0 gold new 1 plain  2 plain  ");
    ScrollTo(310);
    EXPECT_EQ(Labels(), "3 plain  4 plain  5 plain  ") << "the first row's item now shows the fourth";
    // A list given anew hands out its items again, the same way.
    Set("rows", rows(false));
    // Row 0 returns with its tag but without a note this time. The "new" from the earlier list
    // must be gone.
    ScrollTo(0);
    EXPECT_EQ(Labels(), "0 gold  1 plain  2 plain  ");
}

TEST_F(PopulatorTest, ARecycledListFollowsTheWindowsWidth) {
    LoadScrollList();
    Set("rows", Rows(10));
    // The rows have no width of their own, so they have to follow the list, which follows the
    // window.
    Screen::SetSize(960, 720);
    Step(3);
    EXPECT_EQ(First<UIBasePopulator>()->GetItem(1)->GetComponent<RectTransform>()->GetRect().width, 960);
}

TEST_F(PopulatorTest, ARecycledRowKeepsItsItemsToTheirMostHeight) {
    Load(R"(<Box height="250" anchor="top"><ScrollRow spacing="0" items="{rows}">
              <Row width="100" height="fill" maxHeight="120"><Variables n=""/><Label text="{n}"/></Row>
            </ScrollRow></Box>)");
    Set("rows", Rows(20));
    Step(2);
    // The window leaves 250 of height to fill, but the row's limit caps it at 120.
    for (int i : {0, 1})
        EXPECT_EQ(First<UIBasePopulator>()->GetItem(i)->GetComponent<RectTransform>()->GetRect().Size(),
                  Vector2(100, 120))
            << i;
}

TEST_F(PopulatorTest, EachTypeHasItsOwnTemplateAndAnUnknownOneLeavesNoStaleItem) {
    Load(R"(<Column items="{rows}">
              <Label name="plain" text="{n}"><Variables n=""/></Label>
              <Label name="title" text="#{n}"><Variables n=""/></Label>
            </Column>)");
    Set("rows", Rows(3));
    // An element without item_type uses the first template, so 9 appears without the "#". The type
    // "odd" has no template, and the item that showed 1 in that place must disappear instead of
    // staying.
    Set("rows",
        List{Dictionary{{"item_type", "title"}, {"n", 7}}, Dictionary{{"item_type", "odd"}}, Dictionary{{"n", 9}}});
    EXPECT_EQ(Labels(), "#7 9 ");
}

TEST_F(PopulatorTest, ChildrenSetByHandAreAllThatARecycledListCanShow) {
    Load(
        R"(<ScrollList><Modify path="Viewport/Content"><OffscreenIndicatorPopulator recycleScroll="ScrollList"/></Modify>
              <Label text="a" height="50"/><Label text="b" height="50"/></ScrollList>)");
    Step();
    // Five elements meet two labels placed by hand. The populator makes no more, so two remain.
    First<UIBasePopulator>()->Populate(Rows(5));
    EXPECT_EQ(m_root->GetComponentsInChildren<Text>().size(), 2u);
}

TEST_F(PopulatorTest, MarkersAreMadeOnWakingGrowOnDemandAndRegisterOnceUntilCleared) {
    using KW::Frontend::OffscreenIndicatorPopulator;
    Load(R"(<Box><OffscreenIndicatorPopulator itemPrefab="./Marker"/><Box name="Marker"><MarkerWitness/></Box></Box>)");
    Step();
    const auto markers = First<OffscreenIndicatorPopulator>();
    // Twenty markers, named "0" to "19", exist before any data comes, and they start out inactive.
    EXPECT_TRUE(markers->GetTransform()->Find("19"));
    EXPECT_FALSE(markers->GetTransform()->Find("20"));
    EXPECT_FALSE(markers->GetTransform()->Find("0")->GetSceneObject()->ActiveSelf());

    // 25 rows exceed the twenty ready markers, so five more are made. Populating again must leave
    // 25 indicators, not 50.
    markers->Populate(Rows(25));
    markers->Populate(Rows(25));
    EXPECT_EQ(markers->GetItemCount(), 25);
    EXPECT_EQ(markers->Indicators().size(), 25u);

    markers->Clear();
    EXPECT_TRUE(markers->Indicators().empty());
    // Clearing empties the register and hides the markers, but the objects stay: "24" can still be
    // found under the populator.
    EXPECT_FALSE(markers->GetTransform()->Find("24")->GetSceneObject()->ActiveSelf());
}

}  // namespace
}  // namespace Tests
